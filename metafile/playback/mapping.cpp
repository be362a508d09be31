// mapping.cpp: the mapping modes, window and viewport, and the world transform (see mapping.h).
#include "metafile/playback/mapping.h"

#include <cmath>
#include <cstdint>

namespace vec::playback {
namespace {

// Extents are whole numbers of at most 32 bits in either format.
bool usableExtent(double x, double y) {
    // Zero is refused because pageToDevice divides by the window extent and a zero viewport extent
    // would flatten the axis. Negative extents pass, since they mirror it.
    return x != 0 && y != 0 && std::isfinite(x) && std::isfinite(y);
}

// Multiplies before dividing, in 64 bits, so the fraction is lost only once. An extent of 7 scaled
// by 1/2 gives 3, or 4 when rounded. The denominator must not be zero, which the callers check
// with usableFactors.
double scaled(double extent, int32_t num, int32_t denom, bool rounded) {
    const int64_t product = static_cast<int64_t>(extent) * num;
    int64_t q = product / denom;
    if (rounded) {
        const int64_t r = product % denom;
        // Half away from zero, as MulDiv rounds.
        if (2 * (r < 0 ? -r : r) >= (denom < 0 ? -static_cast<int64_t>(denom) : denom)) {
            // The direction comes from the operands' signs because q may already be 0: -1 scaled
            // by 1/2 leaves q 0 and r -1, and must become -1.
            q += (product < 0) != (denom < 0) ? -1 : 1;
        }
    }
    // Extents are 32-bit on the platform.
    if (q > INT32_MAX) q = INT32_MAX;
    if (q < INT32_MIN) q = INT32_MIN;
    // A zero result becomes 1, as the extent setters would refuse zero.
    return q != 0 ? static_cast<double>(q) : 1;
}

bool usableFactors(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    return xNum != 0 && xDenom != 0 && yNum != 0 && yDenom != 0;
}

}  // namespace

// An unknown mode returns false and changes nothing. The origins are left alone in every mode.
bool PageMapping::setMode(int32_t mode) {
    if (mode < kMapText || mode > kMapAnisotropic) return false;
    // Setting the isotropic or anisotropic mode again keeps the extents.
    if (mode == mode_ && (mode == kMapIsotropic || mode == kMapAnisotropic)) return true;
    mode_ = mode;
    // Units per millimetre of each fixed mode; the isotropic mode starts as the metric one.
    double unitsPerMm = 0;
    switch (mode) {
        case kMapText:
            windowExt_ = viewportExt_ = Point{1, 1};
            return true;
        case kMapLoMetric:
        case kMapIsotropic:
            unitsPerMm = 10;
            break;
        case kMapHiMetric:
            unitsPerMm = 100;
            break;
        case kMapLoEnglish:
            unitsPerMm = 100 / 25.4;
            break;
        case kMapHiEnglish:
            unitsPerMm = 1000 / 25.4;
            break;
        case kMapTwips:
            unitsPerMm = 1440 / 25.4;
            break;
        default:
            return true;  // anisotropic keeps the extents it finds
    }
    // The window spans the device's size in logical units: 320 mm at 1000/25.4 units per mm gives
    // 12598.
    windowExt_ = Point{std::round(metrics_.millimetersX * unitsPerMm),
                       std::round(metrics_.millimetersY * unitsPerMm)};
    // The negative height makes y grow upwards in these modes, while text mode has it grow
    // downwards.
    viewportExt_ = Point{metrics_.pixelsX, -metrics_.pixelsY};
    return true;
}

bool PageMapping::setWindowOrigin(double x, double y) {
    windowOrg_ = Point{x, y};
    return true;
}

bool PageMapping::setViewportOrigin(double x, double y) {
    viewportOrg_ = Point{x, y};
    return true;
}

bool PageMapping::offsetWindowOrigin(double x, double y) {
    windowOrg_ = Point{windowOrg_.x + x, windowOrg_.y + y};
    return true;
}

bool PageMapping::offsetViewportOrigin(double x, double y) {
    viewportOrg_ = Point{viewportOrg_.x + x, viewportOrg_.y + y};
    return true;
}

bool PageMapping::setWindowExtent(double x, double y) {
    if (fixed() || !usableExtent(x, y)) return false;
    windowExt_ = Point{x, y};
    // The fit changes the viewport extent even though the window extent was set, so the order of
    // the two calls affects the result.
    if (mode_ == kMapIsotropic) fixIsotropic();
    return true;
}

bool PageMapping::setViewportExtent(double x, double y) {
    if (fixed() || !usableExtent(x, y)) return false;
    viewportExt_ = Point{x, y};
    if (mode_ == kMapIsotropic) fixIsotropic();
    return true;
}

bool PageMapping::scaleWindowExtent(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom,
                                    bool rounded) {
    if (fixed() || !usableFactors(xNum, xDenom, yNum, yDenom)) return false;
    // Going through the setter repeats the isotropic fit, and the scaling starts from the current
    // extents, which an earlier fit may have shrunk.
    return setWindowExtent(scaled(windowExt_.x, xNum, xDenom, rounded),
                           scaled(windowExt_.y, yNum, yDenom, rounded));
}

bool PageMapping::scaleViewportExtent(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom,
                                      bool rounded) {
    if (fixed() || !usableFactors(xNum, xDenom, yNum, yDenom)) return false;
    return setViewportExtent(scaled(viewportExt_.x, xNum, xDenom, rounded),
                             scaled(viewportExt_.y, yNum, yDenom, rounded));
}

// The axis that would come out larger is shrunk to the other's scale, measured in millimetres
// so that a device with oblong pixels still shows squares; its sign stays.
void PageMapping::fixIsotropic() {
    // With square pixels, a 100 by 100 window and a 200 by 100 viewport, xdim is twice ydim, so
    // the viewport's x becomes 100.
    const double mmPerPixelX = metrics_.millimetersX / metrics_.pixelsX;
    const double mmPerPixelY = metrics_.millimetersY / metrics_.pixelsY;
    const double xdim = std::fabs(viewportExt_.x * mmPerPixelX / windowExt_.x);
    const double ydim = std::fabs(viewportExt_.y * mmPerPixelY / windowExt_.y);
    // Written as negated comparisons so that NaN also leaves the extents as they are.
    if (!(xdim > 0) || !(ydim > 0)) return;
    if (xdim > ydim) {
        double x = std::floor(viewportExt_.x * ydim / xdim + 0.5);
        // An extent that rounds to zero is held at one pixel with its old sign, so the axis
        // neither collapses nor flips.
        viewportExt_.x = x != 0 ? x : (viewportExt_.x >= 0 ? 1 : -1);
    } else if (ydim > xdim) {
        double y = std::floor(viewportExt_.y * xdim / ydim + 0.5);
        viewportExt_.y = y != 0 ? y : (viewportExt_.y >= 0 ? 1 : -1);
    }
}

Affine PageMapping::pageToDevice() const {
    const double sx = viewportExt_.x / windowExt_.x;
    const double sy = viewportExt_.y / windowExt_.y;
    Affine a = Affine::scaling(sx, sy);
    // The offset makes the window origin land on the viewport origin: with origins 10 and 5 and a
    // scale of 2, dx is -15, and page x 10 maps to 5.
    a.dx = viewportOrg_.x - windowOrg_.x * sx;
    a.dy = viewportOrg_.y - windowOrg_.y * sy;
    return a;
}

bool Mapping::setWorld(const Affine& world) {
    // A refused transform leaves the previous one in force; modes 2 to 4 of modifyWorld rely on
    // this check too.
    if (!world.invertible()) return false;
    world_ = world;
    return true;
}

bool Mapping::modifyWorld(const Affine& by, int32_t mode) {
    switch (mode) {
        case 1:
            world_ = Affine();
            return true;
        case 2:
            // Here the new transform applies before the existing one, and in mode 3 after it. With
            // a world that doubles and a shift of 5, x 0 goes to 10 here and to 5 there.
            return setWorld(by.then(world_));
        case 3:
            return setWorld(world_.then(by));
        case 4:
            return setWorld(by);
        default:
            return false;
    }
}

}  // namespace vec::playback
