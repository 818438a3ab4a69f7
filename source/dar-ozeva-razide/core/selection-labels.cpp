/*
 * Turns row indexes of the object, Rules and GG lists into labels kept in constexpr arrays sized
 * by the header's counts. An initializer longer than its count fails to compile, while a shorter
 * one leaves empty labels at the end.
 */
#include "selection-labels.hpp"

#include <array>

namespace zam {

namespace {

constexpr std::array<std::string_view, objectToolCount> objectToolNames{
    "Turret", "Gate", "Smoke generator", "Flame generator", "Mine",
    "Base building", "Water creator", "Starting place", "Teleport",
};

constexpr std::array<std::string_view, ruleRowCount> ruleRowLabels{
    "Maker",
    "Email",
    "Parallax image",
    "Parallax enabled",
    "Civilians",
    "Bombing",
    "Water red",
    "Water green",
    "Water blue",
    "Disable running water",
    "Gravity x0.1",
    "Resistance x0.1",
    "Collision damage x0.1",
    "Bouncing x0.1",
    "Ambient",
    "Parallax aftertouch",
};

constexpr std::array<std::string_view, ggFixedRowCount> ggFixedRowLabels{
    "Theme", "Generator shape", "Repair density", "Stuff density", "Sign density", "Random seed", "Sign records",
};

}  // namespace

std::size_t ggRowCount(std::size_t signCount) {
    return ggFixedRowCount + 2 * signCount;
}

std::string_view objectToolName(std::size_t row) {
    return row < objectToolNames.size() ? objectToolNames[row] : std::string_view{};
}

std::string_view ruleRowLabel(int row) {
    // The sign is tested before the cast, since a negative row would turn into a huge index.
    return row >= 0 && row < ruleRowCount ? ruleRowLabels[static_cast<std::size_t>(row)] : std::string_view{};
}

std::string ggRowLabel(std::size_t row) {
    if (row < ggFixedRowCount) return std::string(ggFixedRowLabels[row]);
    const std::size_t signRow = row - ggFixedRowCount;
    return "Sign " + std::to_string(signRow / 2 + 1) + (signRow % 2 == 0 ? " line 1" : " line 2");
}

}  // namespace zam
