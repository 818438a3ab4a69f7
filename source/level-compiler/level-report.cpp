#include "level-report.hpp"

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace zam {

std::string inspectReport(const CompiledLevel& level) {
    std::array<std::uint64_t, paletteSize> counts{};
    for (const char cell : level.attributes) {
        const auto index = static_cast<unsigned char>(cell);
        if (index <= lastPaletteIndex) ++counts[index];
    }
    auto paletteCounts = nlohmann::json::object();
    for (const AttributeKind& kind : attributePalette())
        if (counts[kind.index] != 0) paletteCounts[std::string(kind.name)] = counts[kind.index];

    // The default json object type keeps keys sorted, which is the report's documented order.
    nlohmann::json report;
    report["mode"] = level.config.mode == LevelMode::Gg ? "gg" : "normal";
    report["dimensions"] = nlohmann::json::array({level.width, level.height});
    report["maker"] = level.config.maker;
    report["email"] = level.config.email;
    report["mainPayloadBytes"] = level.visualJpeg.size();
    report["parallaxBytes"] = level.parallaxJpeg.size();
    report["placements"] = level.placements.size();
    report["attributePixels"] = level.attributes.size();
    report["paletteCounts"] = std::move(paletteCounts);
    return report.dump(2);
}

}  // namespace zam
