// playback_image.cpp: bitmap blits as images (see playback.h). The source rectangle is
// turned the right way round (a negative extent mirrors it onto the destination) and cut to
// the bitmap, the destination's parallelogram with it; pixels a run-length stream or a mask
// leaves alone become transparent, so that what is under them shows as the platform shows it.
#include <algorithm>
#include <cmath>

#include "metafile/block_array.h"
#include "metafile/painting/import_builder.h"
#include "metafile/playback/playback.h"

namespace vec::playback {
namespace {

enum : uint32_t {
    kBlackness = 0x00000042,
    kPatCopy = 0x00F00021,
    kWhiteness = 0x00FF0062,
    kSrcCopy = 0x00CC0020,
    kDestination = 0x00AA0029,  // leaves what is there
};
constexpr int32_t kPixelAlpha = VEC_IMAGE_PIXEL_ALPHA;
// Raster operations are known by their middle byte, the result of every source, destination
// and pattern bit; the low word is how the platform computes it.
constexpr uint32_t operation(uint32_t rop) {
    return rop >> 16 & 0xFF;
}

bool readsSource(uint32_t rop) {
    return ((operation(rop) >> 2 ^ operation(rop)) & 0x33) != 0;
}
bool readsPattern(uint32_t rop) {
    return ((operation(rop) >> 4 ^ operation(rop)) & 0x0F) != 0;
}

Point plus(Point a, Point b) {
    return Point{a.x + b.x, a.y + b.y};
}
Point times(Point a, double f) {
    return Point{a.x * f, a.y * f};
}

}  // namespace

Outcome Playback::image(const ImageCall& call) {
    const Affine m = toDevice();
    Point origin = m.apply(call.corners[0]), across, down;
    if (call.deviceExtent) {
        across = Point{call.corners[1].x, 0};
        down = Point{0, call.corners[1].y};
    } else {
        const Point tr = m.apply(call.corners[1]), bl = m.apply(call.corners[2]);
        across = Point{tr.x - origin.x, tr.y - origin.y};
        down = Point{bl.x - origin.x, bl.y - origin.y};
    }
    bool approximated = false;
    const uint32_t rop = call.rop & 0x00FFFFFF;
    // An operation that keeps the destination draws nothing.
    if (operation(rop) == operation(kDestination)) return outcome(false);
    Fill pattern;
    if (readsPattern(rop)) {
        // A blit paints with its brush whatever the pen's mixing mode.
        DcState& s = state();
        const int32_t rop2 = s.rop2;
        s.rop2 = kRopCopyPen;
        pattern = fill(state().brush, &approximated);
        s.rop2 = rop2;
    }

    if (!readsSource(rop) || call.pixels == nullptr) {
        if (readsSource(rop)) return Outcome::passedOver;  // a source operation without one
        const Point corners[4] = {origin, plus(origin, across), plus(plus(origin, across), down),
                                  plus(origin, down)};
        if (rop == kPatCopy && drawsPattern(state().brush)) {
            Figures box;
            if (!box.moveTo(corners[0]) || !box.lineTo(corners[1]) || !box.lineTo(corners[2]) ||
                !box.lineTo(corners[3])) {
                return Outcome::noMemory;
            }
            box.close();
            if (std::optional<Outcome> o = patternFill(box, state().brush, false)) {
                return *o == Outcome::noMemory ? *o : outcome(approximated);
            }
        }
        if (rop == kBlackness || rop == kWhiteness || rop == kPatCopy) {
            Fill f = pattern;
            if (rop != kPatCopy) {
                Brush plain;
                plain.color = rop == kBlackness ? 0 : 0xFFFFFF;
                f = fill(plain, &approximated);
            }
            if (!painter_.quad(corners, Stroke(), f)) return Outcome::noMemory;
            return outcome(approximated);
        }
        if (!furtherKinds_) return Outcome::passedOver;
        // Any other operation without a source: one pixel it never reads, stretched over the
        // destination.
        const uint32_t white = 0xFFFFFFFFu;
        ImageSpec blit;
        blit.pixels = &white;
        blit.width = blit.height = blit.sourceWidth = blit.sourceHeight = 1;
        blit.rop = rop;
        const Point placed[3] = {origin, plus(origin, across), plus(origin, down)};
        if (!painter_.image(placed, blit, readsPattern(rop) ? &pattern : nullptr)) {
            return Outcome::noMemory;
        }
        return outcome(approximated);
    }
    if (!furtherKinds_) return Outcome::passedOver;

    // The source rectangle the right way round, then cut to the bitmap.
    const DibImage& pixels = *call.pixels;
    double sx = std::round(call.sourceX), sy = std::round(call.sourceY);
    double sw = std::round(call.sourceWidth), sh = std::round(call.sourceHeight);
    if (!std::isfinite(sx + sy + sw + sh) || sw == 0 || sh == 0) return Outcome::exact;
    if (sw < 0) {
        origin = plus(origin, across);
        across = times(across, -1);
        sx += sw;
        sw = -sw;
    }
    if (sh < 0) {
        origin = plus(origin, down);
        down = times(down, -1);
        sy += sh;
        sh = -sh;
    }
    const double x0 = std::max(sx, 0.0), x1 = std::min(sx + sw, double(pixels.width()));
    const double y0 = std::max(sy, 0.0), y1 = std::min(sy + sh, double(pixels.height()));
    if (!(x0 < x1 && y0 < y1)) return outcome(approximated);
    const Point start =
        plus(origin, plus(times(across, (x0 - sx) / sw), times(down, (y0 - sy) / sh)));
    across = times(across, (x1 - x0) / sw);
    down = times(down, (y1 - y0) / sh);

    ImageSpec blit;
    blit.pixels = pixels.pixels();
    blit.width = pixels.width();
    blit.height = pixels.height();
    blit.sourceX = static_cast<int32_t>(x0);
    blit.sourceY = static_cast<int32_t>(y0);
    blit.sourceWidth = static_cast<int32_t>(x1 - x0);
    blit.sourceHeight = static_cast<int32_t>(y1 - y0);
    blit.rop = rop;
    blit.transparentColor = call.transparentColor;
    bool holes = pixels.unsetPixels();

    // A mask that leaves the destination where it is 0 makes those pixels holes; any other
    // background operation is drawn as the foreground one.
    BlockArray<uint32_t> masked;
    if (call.mask != nullptr) {
        if ((call.maskRop & 0x00FF0000) != (kDestination & 0x00FF0000)) {
            approximated = true;
        } else {
            const uint64_t count = uint64_t(pixels.width()) * uint64_t(pixels.height());
            if (!masked.resize(static_cast<uint32_t>(count))) return Outcome::noMemory;
            const DibImage& mask = *call.mask;
            const double dx = call.maskX - sx, dy = call.maskY - sy;
            for (int32_t y = 0; y < pixels.height(); ++y) {
                const double my = y + dy;
                for (int32_t x = 0; x < pixels.width(); ++x) {
                    const double mx = x + dx;
                    const bool inside =
                        mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height();
                    const uint32_t p = pixels.at(x, y);
                    const bool drawn = inside &&
                                       (mask.at(int32_t(mx), int32_t(my)) & 0xFFFFFF) != 0 &&
                                       (!holes || p >> 24 != 0);
                    masked.data()[uint64_t(y) * pixels.width() + x] = drawn ? p | 0xFF000000u : 0;
                }
            }
            blit.pixels = masked.data();
            holes = true;
        }
    }

    if (call.alpha >= 0) {
        blit.alpha = call.alpha;
        // Only 32-bit pixels carry alpha of their own.
        if ((call.alpha & kPixelAlpha) != 0 && !pixels.fourthByte()) blit.alpha &= 0xFF;
        blit.pixelAlpha = (blit.alpha & kPixelAlpha) != 0;
        if (holes) approximated = true;
    } else if (holes) {
        if (rop == kSrcCopy) {
            // A copy with holes is a blend of opaque pixels and transparent ones.
            blit.alpha = 0xFF | kPixelAlpha;
            blit.pixelAlpha = true;
        } else {
            approximated = true;
        }
    }
    const Point placed[3] = {start, plus(start, across), plus(start, down)};
    if (!painter_.image(placed, blit, readsPattern(rop) ? &pattern : nullptr)) {
        return Outcome::noMemory;
    }
    return outcome(approximated);
}

}  // namespace vec::playback
