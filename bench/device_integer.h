// device_integer.h: the renderer's conversion of a projected coordinate to a device integer
// (truncation toward zero through 64 bits), so that the comparisons draw at the same pixels.
#ifndef KOVEC_BENCH_DEVICE_INTEGER_H
#define KOVEC_BENCH_DEVICE_INTEGER_H

#include <cstdint>

namespace bench {

inline int32_t deviceInteger(double value) {
    if (!(value >= -0x1p63 && value < 0x1p63)) return 0;
    return static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

}  // namespace bench

#endif
