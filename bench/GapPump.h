#pragma once
// A message pump for the benchmarks that records the longest interval between
// two messages handled (Start before the work, Mark after it).
#include <algorithm>
#include <chrono>

#include "platform/MessagePump.h"

namespace pellucor::bench {

struct GapPump final : platform::MessagePump {
    std::chrono::steady_clock::time_point last;
    double worst = 0.0;
    void Start() { last = std::chrono::steady_clock::now(); }
    void ProcessOneMessage() override { Mark(); }
    void Mark() {
        const auto now = std::chrono::steady_clock::now();
        worst = std::max(worst, std::chrono::duration<double>(now - last).count());
        last = now;
    }
};

}  // namespace pellucor::bench
