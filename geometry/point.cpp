// point.cpp: operations on VecPoint as a free vector. They write x, y and z only, so a point
// taken from a drawing's vertex array keeps its use count; each reads all of its inputs before
// it writes, so a result may be one of its inputs.
#include <cmath>

#include "kovec.h"

namespace vec {
namespace {

// Components are carried in double and rounded to float once, when stored.
struct Vector {
    double x;
    double y;
    double z;
};

Vector read(const VecPoint* p) {
    return Vector{p->x, p->y, p->z};
}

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
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecPointReset(VecPoint* point) {
    *point = VecPoint{0, 0, 0, 0};
}

int32_t VEC_STDCALL Ko_VecPointIsEqual(const VecPoint* a, const VecPoint* b) {
    return a->x == b->x && a->y == b->y && a->z == b->z ? 1 : 0;
}

void VEC_STDCALL Ko_VecPointCopy(VecPoint* destination, const VecPoint* source) {
    vec::store(destination, vec::read(source));
}

void VEC_STDCALL Ko_VecPointNormalize(VecPoint* point) {
    vec::Vector v = vec::read(point);
    auto length = static_cast<float>(vec::length(v));
    if (length == 0) return;
    vec::store(point, vec::Vector{v.x / length, v.y / length, v.z / length});
}

float VEC_STDCALL Ko_VecPointMagnitude(const VecPoint* point) {
    return static_cast<float>(vec::length(vec::read(point)));
}

void VEC_STDCALL Ko_VecPointCross(VecPoint* result, const VecPoint* a, const VecPoint* b) {
    vec::store(result, vec::cross(vec::read(a), vec::read(b)));
}

// (p3 - p1) x (p2 - p1), not normalised. The order fixes the direction: a triangle running
// counterclockwise in the x-y plane gets a normal along -z.
void VEC_STDCALL Ko_VecPointGetNormal(VecPoint* result, const VecPoint* p1, const VecPoint* p2,
                                      const VecPoint* p3) {
    vec::Vector origin = vec::read(p1);
    vec::Vector u = vec::minus(vec::read(p2), origin);
    vec::Vector v = vec::minus(vec::read(p3), origin);
    vec::store(result, vec::cross(v, u));
}

}  // extern "C"
