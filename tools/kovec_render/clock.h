// clock.h: elapsed time from the system's steady clock.
#ifndef KOVEC_TOOLS_RENDER_CLOCK_H
#define KOVEC_TOOLS_RENDER_CLOCK_H

#include <chrono>

using Instant = std::chrono::steady_clock::time_point;

inline Instant now() {
    return std::chrono::steady_clock::now();
}

inline double milliseconds(Instant from, Instant to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

#endif
