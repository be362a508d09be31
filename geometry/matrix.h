// matrix.h: VecMatrix arithmetic. Points are row vectors (x, y, z, 1) multiplied from the left,
// so translations sit in the fourth row. Products, the inverse and rotations work in double and
// round each element to float once, when stored; a result may be one of the inputs.
#ifndef KOVEC_GEOMETRY_MATRIX_H
#define KOVEC_GEOMETRY_MATRIX_H

#include <cstdint>

#include "kovec.h"

namespace vec {

void vecMatrixIdentity(VecMatrix* matrix);

// result = b x a row by row: a point times the result moves by b first, then by a.
void vecMatrixMultiply(VecMatrix* result, const VecMatrix* a, const VecMatrix* b);

// The point (x, y, z, 1) times the matrix; only x, y and z of the result are written.
void vecMatrixMulByVector(VecPoint* result, const VecMatrix* matrix, const VecPoint* vector);

// Gauss-Jordan elimination without row exchanges (see matrix.cpp for what a zero pivot gives).
void vecMatrixInverse(VecMatrix* result, const VecMatrix* matrix);

// A turn of whole degrees about the axis (normalised here), clockwise seen from its tip.
void vecRotationTransform(VecMatrix* matrix, const VecPoint* axis, int32_t degrees);

}  // namespace vec

#endif
