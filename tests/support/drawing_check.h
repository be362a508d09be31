// drawing_check.h: the one consistency check of a drawing's model, for every test that builds,
// edits or fails to edit a drawing. It reads the public records only and knows the references
// of each object type on its own, so that it does not share the library's mistakes.
#ifndef KOVEC_TESTS_DRAWING_CHECK_H
#define KOVEC_TESTS_DRAWING_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kovec.h"

namespace vectest {

enum class Uses {
    // Every vertex's use count and every resource's refCount equal the references to it.
    exact,
    // They may be higher: vertices an addition that failed part-way inserted and did not take
    // back, or resources the caller added for an object that was never stored.
    atLeastReferences,
    // Vertex use counts equal the references; a resource's refCount is at least the number of
    // objects that name it (a metafile import counts each object's use of its pen, brush and
    // font, and one more for the record that made the pen or brush).
    exactVertices,
};

// Checks that the five arrays keep their invariants; that every object has a known type and
// that type's size, a text its string and a spline its index block; that every vertex reference
// names a vertex (a whole ellipse's start and end hold -1) and every pen, font and brush
// reference a resource; and that use counts and refCounts match the references as `uses` says.
::testing::AssertionResult drawingIsConsistent(const VecHandle& handle, Uses uses = Uses::exact);

// Every vertex reference of the drawing, objects in order and each object's in field order.
std::vector<int32_t> vertexReferences(const VecHandle& handle);

}  // namespace vectest

#endif
