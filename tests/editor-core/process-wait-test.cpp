/*
 * Tests a wait loop that asks whether a process has ended, pumps between questions and gives up at
 * a time limit.
 */
#include <gtest/gtest.h>

#include "system/process-wait.hpp"

namespace zam {
namespace {

using std::chrono::milliseconds;

TEST(ProcessWait, AsksUntilTheProcessHasEndedAndPumpsBetweenQuestions) {
    int asked = 0;
    int pumped = 0;
    EXPECT_TRUE(waitForProcessEnd([&] { return ++asked == 3; }, [&] { ++pumped; }, milliseconds(60000)));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(pumped, 2);
}

TEST(ProcessWait, GivesUpOnceTheLimitHasPassedHavingAskedAtLeastOnce) {
    int asked = 0;
    int pumped = 0;
    // The second question would be answered with yes, so false shows that a limit of 0 allows one
    // question only.
    EXPECT_FALSE(waitForProcessEnd([&] { return ++asked == 2; }, [&] { ++pumped; }, milliseconds(0)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pumped, 0);

    EXPECT_TRUE(waitForProcessEnd([] { return true; }, [&] { ++pumped; }, milliseconds(0)));
    EXPECT_EQ(pumped, 0);
}

}  // namespace
}  // namespace zam
