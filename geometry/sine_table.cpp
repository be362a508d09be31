// sine_table.cpp: the library's only sines and cosines. Angles are whole degrees; each value is
// an entry of a fixed 91-entry table of sin(k degrees) rounded to six decimals, folded into the
// four quadrants, so every caller sees the same values on every machine.
#include "geometry/sine_table.h"

#include "geometry/degrees.h"
#include "kovec.h"

namespace vec {
namespace {

// sin(k degrees) for k = 0 to 90, rounded to six decimals.
constexpr float kSineTable[91] = {
    /*  0 */ 0.000000f, 0.017452f, 0.034899f, 0.052336f, 0.069756f,
    /*  5 */ 0.087156f, 0.104528f, 0.121869f, 0.139173f, 0.156434f,
    /* 10 */ 0.173648f, 0.190809f, 0.207912f, 0.224951f, 0.241922f,
    /* 15 */ 0.258819f, 0.275637f, 0.292372f, 0.309017f, 0.325568f,
    /* 20 */ 0.342020f, 0.358368f, 0.374607f, 0.390731f, 0.406737f,
    /* 25 */ 0.422618f, 0.438371f, 0.453990f, 0.469472f, 0.484810f,
    /* 30 */ 0.500000f, 0.515038f, 0.529919f, 0.544639f, 0.559193f,
    /* 35 */ 0.573576f, 0.587785f, 0.601815f, 0.615661f, 0.629320f,
    /* 40 */ 0.642788f, 0.656059f, 0.669131f, 0.681998f, 0.694658f,
    /* 45 */ 0.707107f, 0.719340f, 0.731354f, 0.743145f, 0.754710f,
    /* 50 */ 0.766044f, 0.777146f, 0.788011f, 0.798636f, 0.809017f,
    /* 55 */ 0.819152f, 0.829038f, 0.838671f, 0.848048f, 0.857167f,
    /* 60 */ 0.866025f, 0.874620f, 0.882948f, 0.891007f, 0.898794f,
    /* 65 */ 0.906308f, 0.913545f, 0.920505f, 0.927184f, 0.933580f,
    /* 70 */ 0.939693f, 0.945519f, 0.951057f, 0.956305f, 0.961262f,
    /* 75 */ 0.965926f, 0.970296f, 0.974370f, 0.978148f, 0.981627f,
    /* 80 */ 0.984808f, 0.987688f, 0.990268f, 0.992546f, 0.994522f,
    /* 85 */ 0.996195f, 0.997564f, 0.998630f, 0.999391f, 0.999848f,
    /* 90 */ 1.000000f,
};

// A quadrant (0 to 3) and the degrees into it (0 to 89). A negative angle is taken as the
// non-negative angle it equals, so the table is never read outside its 91 entries.
struct Folded {
    int32_t quadrant;
    int32_t rest;
};

constexpr Folded fold(int32_t degrees) {
    int32_t angle = vecNormalDegrees(degrees);
    return Folded{angle / 90, angle % 90};
}

}  // namespace

float vecSin(int32_t degrees) {
    Folded f = fold(degrees);
    bool mirrored = f.quadrant == 1 || f.quadrant == 3;
    float value = kSineTable[mirrored ? 90 - f.rest : f.rest];
    return f.quadrant >= 2 ? -value : value;
}

float vecCos(int32_t degrees) {
    Folded f = fold(degrees);
    bool mirrored = f.quadrant == 1 || f.quadrant == 3;
    float value = kSineTable[mirrored ? f.rest : 90 - f.rest];
    return f.quadrant == 1 || f.quadrant == 2 ? -value : value;
}

}  // namespace vec

extern "C" {

float VEC_STDCALL Ko_VecSin(int32_t degrees) {
    return vec::vecSin(degrees);
}

float VEC_STDCALL Ko_VecCos(int32_t degrees) {
    return vec::vecCos(degrees);
}

}  // extern "C"
