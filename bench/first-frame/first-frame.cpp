// A helper of bench/big-maps rather than a benchmark: waits until a top-level window whose title starts
// with a prefix shows a given colour at a given pixel, then prints the window's id and ends. It asks the
// X server for that one pixel every few milliseconds, which costs the machine next to nothing, so the
// editor it watches keeps both cores while it starts (a screenshot program started per poll does not).
//
//   zam-bench-first-frame <title prefix> <x> <y> <red> <green> <blue> <timeout seconds>
//
// Exits 0 once the pixel shows the colour, 1 when the time runs out, 2 on a usage error.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Windows vanish and unmap while they are searched and read; such errors only mean "not yet".
int ignoreError(Display*, XErrorEvent*) { return 0; }

bool titleStartsWith(Display* display, Window window, std::string_view prefix) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool matches = std::string_view(name).substr(0, prefix.size()) == prefix;
    XFree(name);
    return matches;
}

Window findWindow(Display* display, Window parent, std::string_view prefix) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        if (titleStartsWith(display, children[i], prefix)) {
            found = children[i];
        } else {
            found = findWindow(display, children[i], prefix);
        }
    }
    if (children) XFree(children);
    return found;
}

bool showsColour(Display* display, Window window, int x, int y, unsigned long rgb) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const unsigned long red = (pixel & attributes.visual->red_mask) >> __builtin_ctzl(attributes.visual->red_mask);
    const unsigned long green =
        (pixel & attributes.visual->green_mask) >> __builtin_ctzl(attributes.visual->green_mask);
    const unsigned long blue = (pixel & attributes.visual->blue_mask) >> __builtin_ctzl(attributes.visual->blue_mask);
    return ((red << 16) | (green << 8) | blue) == rgb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s <title prefix> <x> <y> <red> <green> <blue> <timeout seconds>\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[1];
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const unsigned long rgb = (std::strtoul(argv[4], nullptr, 10) << 16) | (std::strtoul(argv[5], nullptr, 10) << 8) |
                              std::strtoul(argv[6], nullptr, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(argv[7]));

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    Window window = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (window == 0) window = findWindow(display, DefaultRootWindow(display), prefix);
        if (window != 0 && showsColour(display, window, x, y, rgb)) {
            std::printf("%lu\n", window);
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XCloseDisplay(display);
    return 1;
}
