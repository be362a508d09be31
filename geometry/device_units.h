// device_units.h: the one way a drawing-space value becomes a device integer. The projection,
// the renderer, hit testing and the extents all convert through here, so what is drawn is
// exactly what is hit.
#ifndef KOVEC_GEOMETRY_DEVICE_UNITS_H
#define KOVEC_GEOMETRY_DEVICE_UNITS_H

#include <cstdint>

namespace vec {

// Truncation toward zero through a 64-bit integer, keeping its low 32 bits: a coordinate far
// off the device wraps instead of saturating, and is never rounded. A value that is not finite
// or lies outside the 64-bit range gives 0 (the comparisons are false for NaN).
constexpr int32_t vecToDevice(double value) {
    // Inside the 32-bit range the plain truncation gives the same integer in one SSE2
    // instruction; the 64-bit one goes through the x87 unit and its control word, which is
    // slow enough to show in every drawing pass.
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    if (!(value >= -0x1p63 && value < 0x1p63)) return 0;
    auto whole = static_cast<uint64_t>(static_cast<int64_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(whole));
}

// Sums and differences of device integers wrap in 32 bits, as the conversion above does.
constexpr int32_t vecDeviceAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t vecDeviceSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace vec

#endif
