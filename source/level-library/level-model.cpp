#include "level-model.hpp"

namespace zam {

namespace {

constexpr std::array<AttributeKind, paletteSize> palette{{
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

// Open-addressed table keyed by the packed colour: a per-pixel lookup is a hash and
// usually one comparison instead of a walk over 34 entries.
constexpr std::size_t tableSize = 128;
constexpr std::uint8_t emptySlot = 0xFF;

constexpr std::uint32_t pack(Rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

constexpr std::size_t slotOf(std::uint32_t key) {
    return static_cast<std::size_t>((key * 2654435761u) >> 25) & (tableSize - 1);
}

constexpr std::array<std::uint8_t, tableSize> buildTable() {
    std::array<std::uint8_t, tableSize> table{};
    for (auto& slot : table) slot = emptySlot;
    for (const auto& entry : palette) {
        std::size_t slot = slotOf(pack(entry.colour));
        while (table[slot] != emptySlot) slot = (slot + 1) & (tableSize - 1);
        table[slot] = entry.index;
    }
    return table;
}

constexpr auto lookupTable = buildTable();

}  // namespace

const std::array<AttributeKind, paletteSize>& attributePalette() { return palette; }

std::optional<std::uint8_t> paletteIndexOf(Rgb colour) {
    const std::uint32_t key = pack(colour);
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (tableSize - 1)) {
        const std::uint8_t index = lookupTable[slot];
        if (index == emptySlot) return std::nullopt;
        if (pack(palette[index].colour) == key) return index;
    }
}

bool hasError(const Diagnostics& findings) {
    for (const auto& finding : findings)
        if (finding.severity == Severity::Error) return true;
    return false;
}

std::string firstErrorMessage(const Diagnostics& findings) {
    for (const auto& finding : findings)
        if (finding.severity == Severity::Error) return finding.message;
    return {};
}

}  // namespace zam
