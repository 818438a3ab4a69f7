#include "system/process-wait.hpp"

#include <thread>

namespace zam {

namespace {

// Short enough that the window answers at once, long enough to cost no processor time to speak of.
constexpr std::chrono::milliseconds pollPause{10};

}  // namespace

bool waitForProcessEnd(const std::function<bool()>& ended, const std::function<void()>& meanwhile,
                       std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ended()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        meanwhile();
        std::this_thread::sleep_for(pollPause);
    }
}

}  // namespace zam
