#include "level-model.hpp"

namespace zam {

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
