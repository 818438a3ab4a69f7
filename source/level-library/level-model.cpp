/*
 * Small read-only checks on placements and findings; an empty list of findings holds no error and
 * gives an empty message.
 */
#include "level-model.hpp"

namespace zam {

bool isOnMap(const Placement& placement, std::uint16_t width, std::uint16_t height) {
    return placement.x >= 0 && placement.y >= 0 && placement.x < width && placement.y < height;
}

bool hasKnownKind(const Placement& placement) {
    // Codes run without gaps from 0 to Teleport's 4, so one upper bound is enough.
    return placement.kind <= static_cast<std::uint8_t>(PlacementKind::Teleport);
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
