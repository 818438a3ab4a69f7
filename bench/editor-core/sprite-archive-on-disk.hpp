#pragma once

// A full graphics archive on disk for the sprite benchmarks: seven turret styles x 32 frames of 32 x 32
// pixels and both gates, under a game installation directory of its own.
#include <cstdint>
#include <filesystem>

#include "file-bytes.hpp"
#include "sprite-archive.hpp"

namespace zam::bench {

constexpr std::uint16_t side = 32;
constexpr std::size_t pixelBytes = std::size_t{side} * side * 3;

// A round turret on a transparent background, its barrel turning with the frame.
inline Bytes turretPixels(int style, int frame) {
    Bytes bgr(pixelBytes, '\0');
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2;
            const int dy = y - side / 2;
            if (dx * dx + dy * dy > 15 * 15) continue;
            const auto at = static_cast<std::size_t>((y * side + x) * 3);
            bgr[at] = static_cast<char>((x * 7 + frame) % 256);
            bgr[at + 1] = static_cast<char>((y * 5 + style * 30) % 256);
            bgr[at + 2] = static_cast<char>(96 + (dx * dx + dy * dy) / 2);
        }
    }
    return bgr;
}

inline std::size_t u16At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | std::size_t{static_cast<std::uint8_t>(bytes[at + 1])} << 8;
}

struct ArchiveOnDisk {
    std::filesystem::path root;

    ArchiveOnDisk() : root(std::filesystem::temp_directory_path() / "zam-bench-sprite-archive") {
        Bytes archive;
        appendGraphicEntry(archive, 0, unmirroredGateGraphic, side, side / 2,
                           turretPixels(0, 0).substr(0, pixelBytes / 2));
        appendGraphicEntry(archive, 1, mirroredGateGraphic, side, side / 2,
                           turretPixels(1, 0).substr(0, pixelBytes / 2));
        for (int style = 0; style < turretStyleCount; ++style) {
            for (int frame = 0; frame < turretFrameCount; ++frame) {
                appendGraphicEntry(archive, 9, static_cast<std::uint16_t>(turretGraphicBase(style) + frame), side, side,
                                   turretPixels(style, frame));
            }
        }
        writeFileBytes(root / spriteArchiveName, archive);
    }
    ~ArchiveOnDisk() { std::filesystem::remove_all(root); }
};

inline const ArchiveOnDisk& archiveOnDisk() {
    static const ArchiveOnDisk archive;
    return archive;
}

}  // namespace zam::bench
