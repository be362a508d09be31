// sine_table.h: the library's only sines and cosines, of whole degrees, from a fixed table, so
// that every caller sees the same values on every machine. Any int32 angle is taken.
#ifndef KOVEC_GEOMETRY_SINE_TABLE_H
#define KOVEC_GEOMETRY_SINE_TABLE_H

#include <cstdint>

namespace vec {

float vecSin(int32_t degrees);
float vecCos(int32_t degrees);

}  // namespace vec

#endif
