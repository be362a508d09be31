// fit.cpp: fitting a drawing's extents into a device size (see fit.h).
#include "geometry/fit.h"

namespace vec {

float vecFitScale(double width, double height, Extents extents) {
    double widthLimit = static_cast<float>(width);
    double heightLimit = static_cast<float>(height);
    if (height > width) {
        auto s = static_cast<float>(width / extents.dx);
        if (static_cast<double>(s) * extents.dy > heightLimit) {
            s = static_cast<float>(height / extents.dy);
        }
        return s;
    }
    auto s = static_cast<float>(height / extents.dy);
    if (static_cast<double>(s) * extents.dx > widthLimit) {
        s = static_cast<float>(width / extents.dx);
    }
    return s;
}

}  // namespace vec
