/*
 * Turns a list of findings into the text and the answers the validation box needs, without showing
 * anything itself.
 */
#include "interface/validation-report.hpp"

namespace zam {

ValidationReport validationReport(const Diagnostics& findings, bool forExport) {
    ValidationReport report;
    report.hasError = hasError(findings);
    if (findings.empty()) {
        report.text = "No problems found.";
    }
    for (const Diagnostic& finding : findings) {
        report.text += finding.severity == Severity::Error ? "ERROR: " : "WARNING: ";
        report.text += finding.message;
        report.text += '\n';
    }
    // Errors rule the question out: one error among five warnings gives no offer to export and
    // mayExport false.
    report.asksToExportAnyway = forExport && !report.hasError && !findings.empty();
    if (report.asksToExportAnyway) report.text += "\nExport despite these warnings?";
    report.mayExport = !report.hasError;
    return report;
}

}  // namespace zam
