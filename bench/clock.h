// The one clock every measurement reads: monotonic, in milliseconds.
#pragma once

#include <chrono>
#include <ctime>
#include <thread>

namespace bench {

inline double now_ms() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

inline void sleep_until_ms(double deadline_ms) {
    const double left = deadline_ms - now_ms();
    if (left > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
}

} // namespace bench
