/*
 * Checks how a hint for huge pages is added to the user's glibc tunables, given their present
 * value and the system's setting; no result means there is nothing to restart with.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "system/huge-page-hint.hpp"

namespace zam {
namespace {

TEST(HugePageHint, TheHintFollowsTheUsersTunablesUnlessTheyNameItOrTheSystemHasNoHugePages) {
    struct Case {
        std::optional<std::string> current;
        std::string setting;
        std::optional<std::string> restartWith;
    };
    // Brackets mark the choice in force, here madvise.
    const std::string madvise = "always [madvise] never";
    // An unset and an empty value both give the bare hint, without a leading colon. An existing
    // hugetlb entry wins whatever its value or position.
    for (const Case& c : {
             Case{std::nullopt, madvise, "glibc.malloc.hugetlb=1"},
             Case{"", madvise, "glibc.malloc.hugetlb=1"},
             Case{"glibc.malloc.tcache_count=7", madvise, "glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1"},
             Case{std::nullopt, "[always] madvise never", "glibc.malloc.hugetlb=1"},
             Case{"glibc.malloc.hugetlb=0", madvise, std::nullopt},
             Case{"glibc.malloc.check=0:glibc.malloc.hugetlb=2", madvise, std::nullopt},
             Case{std::nullopt, "always madvise [never]", std::nullopt},
             Case{std::nullopt, "", std::nullopt},
         }) {
        EXPECT_EQ(tunablesWithHugePageHint(c.current, c.setting), c.restartWith)
            << c.current.value_or("(unset)") << " / " << c.setting;
    }
}

}  // namespace
}  // namespace zam
