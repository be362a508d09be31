// matrix.cpp: VecMatrix operations (see matrix.h).
#include "geometry/matrix.h"

#include <cmath>

#include "geometry/degrees.h"
#include "geometry/sine_table.h"

namespace vec {
namespace {

// Rotation angles above a full turn fold into 1 to 360 and negative ones into 0 to 359; 0 to
// 360 stay, so 360 and 720 build the same matrix.
int32_t rotationDegrees(int32_t degrees) {
    if (degrees < 0) return vecNormalDegrees(degrees);
    if (degrees > 360) return (degrees - 1) % 360 + 1;
    return degrees;
}

}  // namespace

void vecMatrixIdentity(VecMatrix* matrix) {
    for (int i = 0; i < 16; ++i) matrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void vecMatrixMultiply(VecMatrix* result, const VecMatrix* a, const VecMatrix* b) {
    VecMatrix product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(b->m[4 * i + k]) * a->m[4 * k + j];
            product.m[4 * i + j] = static_cast<float>(sum);
        }
    }
    *result = product;
}

void vecMatrixMulByVector(VecPoint* result, const VecMatrix* matrix, const VecPoint* vector) {
    const float* m = matrix->m;
    double x = vector->x;
    double y = vector->y;
    double z = vector->z;
    double tx = x * m[0] + y * m[4] + z * m[8] + m[12];
    double ty = x * m[1] + y * m[5] + z * m[9] + m[13];
    double tz = x * m[2] + y * m[6] + z * m[10] + m[14];
    // The fourth column is summed as it stands, not weighted by the point: matrices built here
    // always have (0, 0, 0, 1) there, and a caller's column that sums to 0 must not divide by 0.
    double w = static_cast<double>(m[3]) + m[7] + m[11] + m[15];
    if (w == 0) w = 1;
    // Dividing by 1 changes no value, and every matrix built here has w = 1: the three divisions
    // would be most of the cost of a point.
    if (w != 1) {
        tx /= w;
        ty /= w;
        tz /= w;
    }
    result->x = static_cast<float>(tx);
    result->y = static_cast<float>(ty);
    result->z = static_cast<float>(tz);
}

// Gauss-Jordan elimination in row order without row exchanges: a matrix that would need one
// (a zero pivot, as for any matrix with m[0] = 0) gets no inverse, and what it gets instead is
// whatever the division by that pivot makes of it.
void vecMatrixInverse(VecMatrix* result, const VecMatrix* matrix) {
    double work[4][4];
    double inverse[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            work[r][c] = matrix->m[4 * r + c];
            inverse[r][c] = r == c ? 1 : 0;
        }
    }
    for (int i = 0; i < 4; ++i) {
        double pivot = work[i][i];
        for (int c = 0; c < 4; ++c) {
            work[i][c] /= pivot;
            inverse[i][c] /= pivot;
        }
        for (int j = 0; j < 4; ++j) {
            double factor = work[j][i];
            if (j == i || factor == 0) continue;
            for (int c = 0; c < 4; ++c) {
                work[j][c] -= factor * work[i][c];
                inverse[j][c] -= factor * inverse[i][c];
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) result->m[4 * r + c] = static_cast<float>(inverse[r][c]);
    }
}

// Turns points clockwise about the axis, seen from its tip, with the row-vector product.
void vecRotationTransform(VecMatrix* matrix, const VecPoint* axis, int32_t degrees) {
    int32_t angle = rotationDegrees(degrees);
    float c = vecCos(angle);
    float s = vecSin(angle);
    float t = 1.0f - c;
    double x = axis->x;
    double y = axis->y;
    double z = axis->z;
    double length = std::sqrt(x * x + y * y + z * z);
    if (length != 0) {
        x /= length;
        y /= length;
        z /= length;
    }
    float* m = matrix->m;
    m[0] = static_cast<float>(c + x * x * t);
    m[1] = static_cast<float>(x * y * t - z * s);
    m[2] = static_cast<float>(x * z * t + y * s);
    m[3] = 0;
    m[4] = static_cast<float>(x * y * t + z * s);
    m[5] = static_cast<float>(c + y * y * t);
    m[6] = static_cast<float>(y * z * t - x * s);
    m[7] = 0;
    m[8] = static_cast<float>(x * z * t - y * s);
    m[9] = static_cast<float>(y * z * t + x * s);
    m[10] = static_cast<float>(c + z * z * t);
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}

}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecMatrixReset(VecMatrix* matrix) {
    for (float& element : matrix->m) element = 0;
}

void VEC_STDCALL Ko_VecMatrixSet(VecMatrix* matrix, float m0, float m1, float m2, float m3,
                                 float m4, float m5, float m6, float m7, float m8, float m9,
                                 float m10, float m11, float m12, float m13, float m14, float m15) {
    *matrix = VecMatrix{{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}};
}

void VEC_STDCALL Ko_VecMatrixCopy(VecMatrix* destination, const VecMatrix* source) {
    *destination = *source;
}

void VEC_STDCALL Ko_VecMatrixIdentity(VecMatrix* matrix) {
    vec::vecMatrixIdentity(matrix);
}

void VEC_STDCALL Ko_VecMatrixRotateZ(VecMatrix* matrix, int32_t degrees) {
    VecPoint axis{0, 0, 1, 0};
    vec::vecRotationTransform(matrix, &axis, degrees);
}

void VEC_STDCALL Ko_VecMatrixScale(VecMatrix* matrix, const VecPoint* scale) {
    float x = scale->x;
    float y = scale->y;
    float z = scale->z;
    vec::vecMatrixIdentity(matrix);
    matrix->m[0] = x;
    matrix->m[5] = y;
    matrix->m[10] = z;
}

void VEC_STDCALL Ko_VecMatrixMultiply(VecMatrix* result, const VecMatrix* a, const VecMatrix* b) {
    vec::vecMatrixMultiply(result, a, b);
}

void VEC_STDCALL Ko_VecMatrixMulByVector(VecPoint* result, const VecMatrix* matrix,
                                         const VecPoint* vector) {
    vec::vecMatrixMulByVector(result, matrix, vector);
}

void VEC_STDCALL Ko_VecMatrixInverse(VecMatrix* result, const VecMatrix* matrix) {
    vec::vecMatrixInverse(result, matrix);
}

void VEC_STDCALL Ko_VecRotationTransform(VecMatrix* matrix, const VecPoint* axis, int32_t degrees) {
    vec::vecRotationTransform(matrix, axis, degrees);
}

}  // extern "C"
