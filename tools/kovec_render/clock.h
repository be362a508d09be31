// clock.h: elapsed time from the performance counter.
#ifndef KOVEC_TOOLS_RENDER_CLOCK_H
#define KOVEC_TOOLS_RENDER_CLOCK_H

#include <windows.h>

inline LARGE_INTEGER now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// Ticks over ticks per second, times 1000: 50,000 ticks at 10,000,000 a second give 5 ms. Swapped
// arguments give a negative time.
inline double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

#endif
