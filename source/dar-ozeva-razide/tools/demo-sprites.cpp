// zam-demo-sprites <all3.gfx>: writes a graphics archive of our own simple drawings, in the layout the
// editor reads, so the editor can be tried out with team-coloured turrets and gates without the game.
// Turrets are drawn in the three source channels the tint recolours: red becomes the team colour,
// green and blue the style's greys.
#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <numbers>
#include <stdexcept>

#include "file-bytes.hpp"
#include "sprite-archive.hpp"

namespace zam {
namespace {

constexpr int turretSide = 32;
constexpr int gateWidth = 64;
constexpr int gateHeight = 12;
constexpr std::uint8_t turretEntryType = 9;

struct Bgr {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};

struct Canvas {
    int width;
    int height;
    Bytes bgr;

    Canvas(int w, int h) : width(w), height(h), bgr(static_cast<std::size_t>(w * h * 3), '\0') {}

    void put(int x, int y, Bgr colour) {
        const auto at = static_cast<std::size_t>((y * width + x) * 3);
        bgr[at] = static_cast<char>(colour.blue);
        bgr[at + 1] = static_cast<char>(colour.green);
        bgr[at + 2] = static_cast<char>(colour.red);
    }
};

// Distance from p to the segment a-b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A round base in the team colour, a grey hub and the style's barrels pointing at frame x 11.25 degrees
// (clockwise from the right, as the screen's y grows downwards).
Bytes drawTurret(int style, int frame) {
    Canvas canvas(turretSide, turretSide);
    const double centre = turretSide / 2.0;
    const double angle = frame * 2.0 * std::numbers::pi / turretFrameCount;
    const double along[2] = {std::cos(angle), std::sin(angle)};
    const double across[2] = {-along[1], along[0]};
    const bool twin = style == 4 || style == 5;
    const double barrelHalfWidth = style == 6 ? 0.8 : 1.2 + 0.4 * (style % 3);
    const double barrelLength = 11.0 + style;
    for (int y = 0; y < turretSide; ++y) {
        for (int x = 0; x < turretSide; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double radius = std::hypot(px - centre, py - centre);
            bool barrel = false;
            for (int barrelIndex = 0; barrelIndex < (twin ? 2 : 1); ++barrelIndex) {
                const double offset = twin ? (barrelIndex == 0 ? -3.0 : 3.0) : 0.0;
                const double ox = centre + offset * across[0];
                const double oy = centre + offset * across[1];
                barrel = barrel || segmentDistance(px, py, ox, oy, ox + barrelLength * along[0],
                                                   oy + barrelLength * along[1]) <= barrelHalfWidth;
            }
            if (barrel && radius > 3.5) {
                canvas.put(x, y, {0, 210, 0});
            } else if (radius <= 3.5) {
                canvas.put(x, y, {200, 0, 0});
            } else if (radius <= 8.5) {
                canvas.put(x, y, {0, 0, 176});
            } else if (radius <= 10.0) {
                canvas.put(x, y, {0, 0, 112});
            }
        }
    }
    return canvas.bgr;
}

// A striped wall segment with a hinge block at one end; the mirrored graphic has it at the other.
Bytes drawGate(bool mirrored) {
    Canvas canvas(gateWidth, gateHeight);
    for (int y = 0; y < gateHeight; ++y) {
        for (int x = 0; x < gateWidth; ++x) {
            const int u = mirrored ? gateWidth - 1 - x : x;
            if (u < 8) {
                canvas.put(x, y, {90, 90, 110});
            } else if (y == 0 || y == gateHeight - 1) {
                canvas.put(x, y, {60, 60, 60});
            } else if ((u + y) / 4 % 2 == 0) {
                canvas.put(x, y, {30, 200, 235});
            } else {
                canvas.put(x, y, {40, 40, 40});
            }
        }
    }
    return canvas.bgr;
}

Bytes demoArchive() {
    Bytes archive;
    appendGraphicEntry(archive, 0, unmirroredGateGraphic, gateWidth, gateHeight, drawGate(false));
    appendGraphicEntry(archive, 0, mirroredGateGraphic, gateWidth, gateHeight, drawGate(true));
    for (int style = 0; style < turretStyleCount; ++style) {
        for (int frame = 0; frame < turretFrameCount; ++frame) {
            appendGraphicEntry(archive, turretEntryType, static_cast<std::uint16_t>(turretGraphicBase(style) + frame),
                               turretSide, turretSide, drawTurret(style, frame));
        }
    }
    return archive;
}

// The editor must find every sprite in what we wrote.
void checkComplete(const Bytes& archive) {
    const SpriteArchive sprites = readSpriteArchive(archive);
    for (const auto& style : sprites.turrets)
        for (const auto& team : style)
            for (const PixelBlock& frame : team)
                if (frame.empty()) throw std::runtime_error("A turret frame is missing from the archive");
    if (sprites.gates[0].empty() || sprites.gates[1].empty()) {
        throw std::runtime_error("A gate graphic is missing from the archive");
    }
}

}  // namespace
}  // namespace zam

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zam-demo-sprites <all3.gfx>\n";
        return 2;
    }
    try {
        const zam::Bytes archive = zam::demoArchive();
        zam::checkComplete(archive);
        zam::writeFileBytes(argv[1], archive);
        std::cout << "wrote " << argv[1] << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << "\n";
        return 1;
    }
}
