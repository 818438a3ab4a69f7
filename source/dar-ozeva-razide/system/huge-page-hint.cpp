#include "system/huge-page-hint.hpp"

namespace zam {

namespace {

constexpr std::string_view hugePageTunable = "glibc.malloc.hugetlb";

}  // namespace

std::optional<std::string> tunablesWithHugePageHint(const std::optional<std::string>& current,
                                                    std::string_view hugePageSetting) {
    // The tunable is read once, as the process starts; a value the user set is theirs to keep.
    if (current && current->find(hugePageTunable) != std::string::npos) return std::nullopt;
    if (hugePageSetting.empty() || hugePageSetting.find("[never]") != std::string_view::npos) return std::nullopt;
    std::string tunables = std::string(hugePageTunable) + "=1";
    if (current && !current->empty()) tunables = *current + ":" + tunables;
    return tunables;
}

}  // namespace zam
