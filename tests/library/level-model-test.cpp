/*
 * Pins the attribute palette and the default-constructed level model to fixed values, so that a
 * changed colour or default fails here.
 */
#include <gtest/gtest.h>

#include "attribute-palette.hpp"
#include "level-model.hpp"

namespace zam {
namespace {

TEST(Palette, LooksUpEveryColourExactlyAndNothingNearby) {
    for (const auto& entry : attributePalette()) {
        EXPECT_EQ(paletteIndexOf(entry.colour), entry.index) << entry.name;
        EXPECT_NE(entry.colour.blue, 120);
        EXPECT_NE(entry.colour.blue, 140);
        EXPECT_NE(entry.colour.blue, 180);
        EXPECT_NE(entry.colour.blue, 190);
        EXPECT_NE(entry.colour.blue, 230);
    }
    // One step of green away from (0, 152, 0), so a lookup that settled for the nearest colour
    // would fail here.
    EXPECT_EQ(paletteIndexOf({0, 151, 0}), std::nullopt);
    EXPECT_EQ(paletteIndexOf({0, 0, 0}), 0);
    // Reads by position, so the order of the entries counts as well as their names.
    EXPECT_EQ(attributePalette()[33].name, "GG sign location");
}

TEST(LevelModel, DefaultsAreTheGameDefaults) {
    const LevelConfig config;
    EXPECT_EQ(config.maker, "Anonymous");
    EXPECT_EQ(config.rules.waterRgb, (std::array<std::uint8_t, 3>{80, 90, 170}));
    EXPECT_EQ(config.gg.theme, "the earth");
    EXPECT_EQ(config.gg.randomSeed, 12345u);
    EXPECT_EQ(config.mode, LevelMode::Normal);
    const CompiledLevel level;
    EXPECT_EQ(level.width, 0);
    EXPECT_TRUE(level.attributes.empty());
}

}  // namespace
}  // namespace zam
