// random_drawing.h: drawings of every object type at random, with thin, wide and null pens,
// solid and hollow brushes, turned texts, arcs and splines, for the differential tests of the
// pick and band queries; and random views of them.
#ifndef KOVEC_TESTS_RANDOM_DRAWING_H
#define KOVEC_TESTS_RANDOM_DRAWING_H

#include <random>

#include "support/test_drawing.h"

namespace vectest {

// Adds `count` objects inside the drawing's size.
void addRandomObjects(ScreenDrawing& d, std::mt19937& random, int count);

// A random pan, camera, rotation, scale and view mode; a third of the views stay face on.
void setRandomView(VecHandle& handle, std::mt19937& random);

}  // namespace vectest

#endif
