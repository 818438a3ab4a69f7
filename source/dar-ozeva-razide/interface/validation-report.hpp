#pragma once

#include <string>
#include <string_view>

#include "level-model.hpp"

namespace zam {

inline constexpr std::string_view validationBoxTitle = "Level validation";

// What the validation box shows for a list of findings.
struct ValidationReport {
    // "No problems found." or one "ERROR: "/"WARNING: " line per finding; for an export with only
    // warnings, followed by "\nExport despite these warnings?".
    std::string text;
    bool hasError = false;
    // Ask "Cancel" / "Export anyway" (an export with warnings only) instead of a plain box.
    bool asksToExportAnyway = false;
    // With a plain box: whether export may go ahead (no errors).
    bool mayExport = true;
};

ValidationReport validationReport(const Diagnostics& findings, bool forExport);

}  // namespace zam
