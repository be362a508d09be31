// metafile_reading.cpp: what the two readers share (see metafile_reading.h).
#include "metafile/reader/metafile_reading.h"

#include <cmath>

#include "metafile/reader/record_tally.h"

namespace vec::playback {
namespace {

constexpr double kEdgeSlack = 0.49;

}  // namespace

// Whole and even numbers of pixels, so that the drawing's centre falls on a pixel and every
// whole-pixel point stays one through the fitted view.
Point fittedSize(const ReadSettings& settings, double width, double height) {
    const double w = std::fabs(width), h = std::fabs(height);
    const double scale = std::fmin(settings.viewWidth / w, settings.viewHeight / h);
    auto even = [](double v) { return std::fmax(2, 2 * std::floor(v / 2 + 0.5)); };
    return Point{even(w * scale), even(h * scale)};
}

Point pictureSize(const ReadSettings& settings, double width, double height) {
    const double w = std::fabs(width), h = std::fabs(height);
    const double scale = std::fmin(settings.viewWidth / w, settings.viewHeight / h);
    return Point{std::fmax(1, std::round(w * scale)), std::fmax(1, std::round(h * scale))};
}

Point frameAround(Point picture) {
    auto evenUp = [](double v) { return 2 * std::ceil(v / 2); };
    return Point{evenUp(picture.x), evenUp(picture.y)};
}

double platformTextScale(const ReadSettings& settings, double width, double height, Point fitted) {
    const double w = std::fabs(width), h = std::fabs(height);
    const double scale = std::fmin(settings.viewWidth / w, settings.viewHeight / h);
    const double platform = std::fmax(1, std::floor(h * scale + 0.5));
    return fitted.y > 0 && std::isfinite(platform) ? platform / fitted.y : 1;
}

ClipBox viewAround(const ReadSettings& settings, Point fitted) {
    // Just short of half a pixel more on each side: a stroke along the view's edge is kept, and
    // whatever the cut leaves there still rounds to the edge's pixel.
    // Unrounded paths are cut at the view's edge itself.
    const double slack = settings.furtherKinds ? 0 : kEdgeSlack;
    const double marginX = (settings.viewWidth - fitted.x) / 2 + slack;
    const double marginY = (settings.viewHeight - fitted.y) / 2 + slack;
    return ClipBox{-marginX, -marginY, fitted.x + marginX, fitted.y + marginY};
}

bool looksEnhanced(const Bytes& bytes) {
    return bytes.holds(0, 44) && bytes.u32(0) == 1 && bytes.u32(40) == 0x464D4520u;
}

bool prepareView(Playback& playback, const ReadSettings& settings, FrameKind frame, Point fitted) {
    if (frame == FrameKind::none) return true;
    if (settings.markFrame && !playback.markFrame(Point{0, 0}, fitted)) return false;
    if (settings.clipToView) {
        playback.painter().clipTo(viewAround(settings, fitted));
        playback.cutClipsTo(ClipBox{0, 0, fitted.x, fitted.y});
    }
    return true;
}

bool countRecord(RecordTally& tally, uint32_t type, Outcome outcome, bool malformed) {
    // A record whose contents do not fit inside it is passed over, never read past; the
    // platform plays the records around it.
    if (malformed) outcome = Outcome::malformed;
    return outcome != Outcome::noMemory && tally.count(type, outcome);
}

}  // namespace vec::playback
