#pragma once

// The fixed attribute palette: 34 terrain attributes, each with its exact colour in attribute images.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "level-model.hpp"

namespace zam {

struct AttributeKind {
    std::uint8_t index;
    std::string_view name;
    Rgb colour;
};

inline constexpr std::size_t paletteSize = 34;
inline constexpr std::uint8_t lastPaletteIndex = 33;
// "GG sign location": in a GG level's constraint map, where its signs stand.
inline constexpr std::uint8_t signMarkerIndex = 33;

namespace detail {

inline constexpr std::array<AttributeKind, paletteSize> paletteEntries{{
    {0, "Transparent", {0, 0, 0}},
    {1, "Normal land", {0, 152, 0}},
    {2, "Brick wall", {126, 48, 59}},
    {3, "Indestructible", {77, 77, 77}},
    {4, "Repair place", {168, 168, 168}},
    {5, "Exploding wall", {160, 0, 0}},
    {6, "Huge exploding wall", {227, 0, 0}},
    {7, "Snow", {255, 255, 255}},
    {8, "Burning", {189, 120, 65}},
    {9, "Burning (ashes remain)", {133, 84, 45}},
    {10, "Flesh/meat", {255, 169, 96}},
    {11, "Water up, power 1", {0, 0, 200}},
    {12, "Water up, power 2", {0, 0, 255}},
    {13, "Water down, power 1", {50, 50, 200}},
    {14, "Water down, power 2", {50, 50, 255}},
    {15, "Water left, power 1", {100, 100, 200}},
    {16, "Water left, power 2", {100, 100, 255}},
    {17, "Water right, power 1", {150, 150, 200}},
    {18, "Water right, power 2", {150, 150, 255}},
    {19, "Air (transparent)", {50, 50, 0}},
    {20, "Air (non-transparent)", {100, 100, 0}},
    {21, "Air stream up", {150, 150, 0}},
    {22, "Air stream down", {200, 200, 0}},
    {23, "Air stream left", {250, 250, 0}},
    {24, "Air stream right", {0, 152, 100}},
    {25, "Normal land under water", {126, 48, 159}},
    {26, "Brick wall under water", {160, 0, 100}},
    {27, "Exploding wall under water", {168, 168, 255}},
    {28, "Repair for team 1", {168, 255, 156}},
    {29, "Repair for team 2", {124, 178, 117}},
    {30, "Repair for team 3", {86, 122, 81}},
    {31, "Repair for team 4", {58, 78, 55}},
    {32, "GG land without objects", {0, 100, 0}},
    {33, "GG sign location", {0, 255, 255}},
}};

// A collision-free hash of the 34 palette colours, found at compile time: a lookup is one multiply,
// one load and one comparison, cheap enough for every pixel of a large attribute image.
constexpr std::uint32_t pack(Rgb c) { return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue; }

struct ColourTable {
    static constexpr std::uint32_t noColour = 0xFFFFFFFF;  // no packed 24-bit colour equals it

    std::uint32_t multiplier = 0;
    std::array<std::uint32_t, 256> colours{};
    std::array<std::uint8_t, 256> indices{};

    constexpr std::size_t slotOf(std::uint32_t colour) const { return (colour * multiplier) >> 24; }
};

constexpr ColourTable perfectColourTable() {
    ColourTable table;
    for (table.multiplier = 0x9E3779B1u;; table.multiplier += 2) {
        table.colours.fill(ColourTable::noColour);
        bool collided = false;
        for (const AttributeKind& entry : paletteEntries) {
            const std::uint32_t colour = pack(entry.colour);
            const std::size_t slot = table.slotOf(colour);
            if (table.colours[slot] != ColourTable::noColour) {
                collided = true;
                break;
            }
            table.colours[slot] = colour;
            table.indices[slot] = entry.index;
        }
        if (!collided) return table;
    }
}

inline constexpr ColourTable colourTable = perfectColourTable();

}  // namespace detail

// The whole palette in index order.
inline const std::array<AttributeKind, paletteSize>& attributePalette() { return detail::paletteEntries; }

// Exact-match lookup; no nearest colour. Empty for colours outside the palette. Inline, because it
// runs once for every terrain pixel of an attribute image.
inline std::optional<std::uint8_t> paletteIndexOf(Rgb colour) {
    const std::uint32_t key = detail::pack(colour);
    const std::size_t slot = detail::colourTable.slotOf(key);
    if (detail::colourTable.colours[slot] != key) return std::nullopt;
    return detail::colourTable.indices[slot];
}

// Whether every cell holds a palette index. Only the largest is looked for: a loop the compiler turns
// into wide compares over the whole map.
inline bool cellsInPalette(std::string_view cells) {
    unsigned char largest = 0;
    for (const char cell : cells) largest = std::max(largest, static_cast<unsigned char>(cell));
    return largest <= lastPaletteIndex;
}

}  // namespace zam
