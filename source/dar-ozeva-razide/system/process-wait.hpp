#pragma once

#include <chrono>
#include <functional>

namespace zam {

// Waits for a child process by asking `ended` whether it has ended, calling `meanwhile` (the window's
// event pump) and pausing briefly between two questions, until it has or `limit` has passed. Returns
// whether it ended; it is asked at least once, however short the limit.
bool waitForProcessEnd(const std::function<bool()>& ended, const std::function<void()>& meanwhile,
                       std::chrono::milliseconds limit);

}  // namespace zam
