/*
 * Checks how a list of findings and the wish to export turn into the text and the flags of a
 * validation report. One table runs an empty list, a warning alone and a warning with an error
 * through validationReport.
 */
#include <gtest/gtest.h>

#include "interface/validation-report.hpp"

namespace zam {
namespace {

TEST(ValidationReport, TextAndDecisionForEachKindOfList) {
    const Diagnostics none;
    const Diagnostics warnings{{Severity::Warning, "Level contains no authored starting places"}};
    // The error stands second, so the report has to look past the first finding to set hasError
    // and withhold mayExport.
    const Diagnostics mixed{{Severity::Warning, "Parallax asset is set but parallax is disabled"},
                            {Severity::Error, "Level dimensions must be non-zero"}};
    struct Case {
        const Diagnostics* findings;
        bool forExport;
        std::string text;
        bool hasError;
        bool asks;
        bool mayExport;
    };
    for (const Case& c : {
             Case{&none, false, "No problems found.", false, false, true},
             Case{&none, true, "No problems found.", false, false, true},
             Case{&warnings, false, "WARNING: Level contains no authored starting places\n", false, false, true},
             Case{&warnings, true,
                  "WARNING: Level contains no authored starting places\n\nExport despite these warnings?", false, true,
                  true},
             Case{&mixed, true,
                  "WARNING: Parallax asset is set but parallax is disabled\nERROR: Level dimensions must be non-zero\n",
                  true, false, false},
         }) {
        // A warning brings the question only when an export is wanted, and an error beside it
        // removes the question again.
        const ValidationReport report = validationReport(*c.findings, c.forExport);
        EXPECT_EQ(report.text, c.text);
        EXPECT_EQ(report.hasError, c.hasError);
        EXPECT_EQ(report.asksToExportAnyway, c.asks);
        EXPECT_EQ(report.mayExport, c.mayExport);
    }
}

}  // namespace
}  // namespace zam
