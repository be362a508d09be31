// point.cpp: operations on VecPoint as a free vector (see point.h).
#include "geometry/point.h"

#include <cmath>

namespace vec {
namespace {

// Components are carried in double and rounded to float once, when stored.
struct Vector {
    // Does vector arithmetic on the x, y and z of points: an operation reads its inputs into local
    // doubles, computes there and stores floats at the end. Because reading is finished before
    // storing, the result of a cross product or a normal may be one of its inputs.
    double x;
    double y;
    double z;
};

Vector read(const VecPoint* p) {
    return Vector{p->x, p->y, p->z};
}

// The point's fourth member keeps whatever value it had.
void store(VecPoint* p, const Vector& v) {
    p->x = static_cast<float>(v.x);
    p->y = static_cast<float>(v.y);
    p->z = static_cast<float>(v.z);
}

Vector minus(const Vector& a, const Vector& b) {
    return Vector{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector cross(const Vector& a, const Vector& b) {
    return Vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Vector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

void vecPointGetNormal(VecPoint* result, const VecPoint* p1, const VecPoint* p2,
                       const VecPoint* p3) {
    Vector origin = read(p1);
    Vector u = minus(read(p2), origin);
    Vector v = minus(read(p3), origin);
    // The second edge comes first, which sets the side the normal points to: (0, 0, 0), (1, 0, 0),
    // (0, 1, 0) give (0, 0, -1). The length is twice the triangle's area, not 1, and points on one
    // line give zero.
    store(result, cross(v, u));
}

}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecPointReset(VecPoint* point) {
    *point = VecPoint{0, 0, 0, 0};
}

int32_t VEC_STDCALL Ko_VecPointIsEqual(const VecPoint* a, const VecPoint* b) {
    // Exact comparison without tolerance: 0 equals -0, a NaN equals nothing, and the fourth member
    // is ignored.
    return a->x == b->x && a->y == b->y && a->z == b->z ? 1 : 0;
}

void VEC_STDCALL Ko_VecPointCopy(VecPoint* destination, const VecPoint* source) {
    vec::vecPointCopy(destination, source);
}

void VEC_STDCALL Ko_VecPointNormalize(VecPoint* point) {
    vec::Vector v = vec::read(point);
    auto length = static_cast<float>(vec::length(v));
    // A zero vector has no direction and stays as it is instead of being divided by 0; (3, 0, 4)
    // becomes (0.6, 0, 0.8).
    if (length == 0) return;
    vec::store(point, vec::Vector{v.x / length, v.y / length, v.z / length});
}

float VEC_STDCALL Ko_VecPointMagnitude(const VecPoint* point) {
    return static_cast<float>(vec::length(vec::read(point)));
}

void VEC_STDCALL Ko_VecPointCross(VecPoint* result, const VecPoint* a, const VecPoint* b) {
    // Operand order matters: swapping a and b negates the result.
    vec::store(result, vec::cross(vec::read(a), vec::read(b)));
}

void VEC_STDCALL Ko_VecPointGetNormal(VecPoint* result, const VecPoint* p1, const VecPoint* p2,
                                      const VecPoint* p3) {
    vec::vecPointGetNormal(result, p1, p2, p3);
}

}  // extern "C"
