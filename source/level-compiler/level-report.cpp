/*
 * Turns a level summary into indented JSON text; a whole level is summarised first, so both
 * overloads give the same report.
 */
#include "level-report.hpp"

#include <nlohmann/json.hpp>

#include "attribute-palette.hpp"

namespace zam {

std::string inspectReport(const LevelSummary& summary) {
    // Starting from an explicit object makes a summary whose counts are all zero print {} here
    // instead of null.
    auto paletteCounts = nlohmann::json::object();
    for (const AttributeKind& kind : attributePalette())
        if (summary.paletteCounts[kind.index] != 0)
            paletteCounts[std::string(kind.name)] = summary.paletteCounts[kind.index];

    // The default json object type keeps keys sorted, which is the report's documented order.
    nlohmann::json report;
    report["mode"] = summary.config.mode == LevelMode::Gg ? "gg" : "normal";
    report["dimensions"] = nlohmann::json::array({summary.width, summary.height});
    report["maker"] = summary.config.maker;
    report["email"] = summary.config.email;
    report["mainPayloadBytes"] = summary.visualJpegBytes;
    report["parallaxBytes"] = summary.parallaxJpegBytes;
    report["placements"] = summary.placementCount;
    report["attributePixels"] = summary.cellCount;
    report["paletteCounts"] = std::move(paletteCounts);
    // With its default error handler, dump throws a type_error if a string in the report is not
    // valid UTF-8.
    return report.dump(2);
}

std::string inspectReport(const CompiledLevel& level) { return inspectReport(summariseLevel(level)); }

}  // namespace zam
