#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level-model.hpp"

namespace zam {

// What opening a level takes at its peak, in bytes, reckoned from its files' headers before any of
// them is read.
struct OpeningMemory {
    int width = 0;  // the level's size in cells
    int height = 0;
    std::uint64_t cells = 0;           // one byte a cell
    std::uint64_t overlayTexels = 0;   // four bytes a cell, in the overlay's textures
    std::uint64_t decodedPicture = 0;  // four bytes a pixel of the visual, while its textures are made
    std::uint64_t pictureWork = 0;     // the larger of the decoder's work and the picture's textures
    std::uint64_t fileBytes = 0;       // the JPEG files, held as read
    std::uint64_t history = 0;         // the history's marks of touched tiles

    std::uint64_t total() const { return cells + overlayTexels + decodedPicture + pictureWork + fileBytes + history; }
};

// The memory opening the project takes, from the attribute TGA's header and the visual JPEG's; none
// when a header cannot be read, so that loading the project tells what is wrong with it.
std::optional<OpeningMemory> reckonOpening(const LevelProject& project);

// "Cannot open this level of 60000 x 60000 cells: opening it needs about 47.4 GiB of memory, and the
// system has 21.8 GiB available".
std::string openingRefusal(const OpeningMemory& needs, std::uint64_t available);

// Raises openingRefusal when the level needs more than `available` (none: the system did not tell).
void refuseBeyondMemory(const OpeningMemory& needs, std::optional<std::uint64_t> available);

}  // namespace zam
