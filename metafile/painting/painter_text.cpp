// painter_text.cpp: placed texts and what goes with them (the background and the clip of a
// text), in the playback's device, kept at the points as they are: a placed text scales with the
// view, so rounding it to this device's pixels would only move it at any other size.
#include <cmath>

#include "metafile/gdi_objects.h"
#include "metafile/painting/import_builder.h"
#include "metafile/painting/painter.h"

namespace vec::playback {
namespace {

bool finite(const Point (&corners)[4]) {
    for (const Point& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
}

// The drawing's point, y turned upward, 0 staying +0.
VecPoint exactPoint(Point p) {
    return VecPoint{drawingCoordinate(p.x), drawingCoordinate(0.0 - p.y), 0.0f, 0};
}

// The closed figure of `n` points.
void outline(const Point* corners, uint32_t n, VecPoint* points, uint8_t* types) {
    for (uint32_t i = 0; i < n; ++i) {
        points[i] = exactPoint(corners[i]);
        types[i] = i == 0 ? VEC_PT_MOVETO : VEC_PT_LINETO;
    }
    types[n - 1] |= VEC_PT_CLOSEFIGURE;
}

}  // namespace

bool Painter::placedText(const PlacedRun& run, const Point (&reach)[4], const Point (&cell)[4]) {
    if (run.text == nullptr || run.length < 1 || !finite(reach) || !finite(cell) ||
        !std::isfinite(run.reference.x) || !std::isfinite(run.reference.y)) {
        return true;
    }
    const auto boxOf = [](const Point(&corners)[4], Point* low, Point* high) {
        *low = *high = corners[0];
        for (const Point& p : corners) {
            *low = Point{std::fmin(low->x, p.x), std::fmin(low->y, p.y)};
            *high = Point{std::fmax(high->x, p.x), std::fmax(high->y, p.y)};
        }
    };
    Point low, high;
    boxOf(reach, &low, &high);
    if (!shows(low, high)) return true;
    const auto height = static_cast<float>(run.height);
    const auto width = static_cast<float>(std::fabs(run.width));
    if (!std::isfinite(height) || height == 0 || !std::isfinite(width)) return true;
    // A text whose cell reaches well past the view is cut at its edge, as the platform's
    // device cuts it, under a clip of the view's box. Glyphs leave room in their cell: one
    // reaching past by less than a quarter of its height shows next to nothing there and is
    // left without a clip (a clip for each text along a formula's edge would double its SVG).
    boxOf(cell, &low, &high);
    const double slack = std::fabs(height) / 4;
    const ClipBox inner{clip_.left - slack, clip_.top - slack, clip_.right + slack,
                        clip_.bottom + slack};
    const bool reachesPast = clipping_ && !(inner.contains(low) && inner.contains(high));
    if (reachesPast) {
        const Point view[4] = {{clip_.left, clip_.top},
                               {clip_.right, clip_.top},
                               {clip_.right, clip_.bottom},
                               {clip_.left, clip_.bottom}};
        if (!openTextClip(view)) return false;
    }
    if (!builder_.addPlacedText(exactPoint(run.reference), run.text, run.length, run.advances,
                                run.color, run.font, height, width, run.align, run.escapement,
                                run.orientation)) {
        return false;
    }
    return !reachesPast || closeTextClip();
}

bool Painter::textBackground(const Point (&corners)[4], COLORREF color) {
    if (!finite(corners)) return true;
    // Cut to the view as every other fill is, so that a page-wide rectangle does not widen the
    // drawing past what shows.
    Point cut[8];
    uint32_t n = 4;
    if (clipping_) {
        n = clipConvex(clip_, corners, 4, cut);
        if (n < 3) return true;
    } else {
        for (int i = 0; i < 4; ++i) cut[i] = corners[i];
    }
    VecPoint points[8];
    uint8_t types[8];
    outline(cut, n, points, types);
    LOGBRUSH brush{};
    brush.lbStyle = kBrushSolid;
    brush.lbColor = color;
    return builder_.addPath(points, types, static_cast<int32_t>(n), nullPen(), &brush,
                            VEC_FILL_ALTERNATE, nullptr);
}

bool Painter::openTextClip(const Point (&corners)[4]) {
    if (!builder_.addClip(VEC_CLIP_SAVE, nullptr, nullptr, 0, VEC_FILL_ALTERNATE)) return false;
    if (!finite(corners)) return true;  // the clip as it was
    // Within the view, like the rest, when any of it is; else as it is, which shows nothing.
    Point cut[8];
    uint32_t n = clipping_ ? clipConvex(clip_, corners, 4, cut) : 0;
    if (n < 3) {
        n = 4;
        for (int i = 0; i < 4; ++i) cut[i] = corners[i];
    }
    VecPoint points[8];
    uint8_t types[8];
    outline(cut, n, points, types);
    return builder_.addClip(VEC_CLIP_INTERSECT, points, types, static_cast<int32_t>(n),
                            VEC_FILL_ALTERNATE);
}

bool Painter::closeTextClip() {
    return builder_.addClip(VEC_CLIP_RESTORE, nullptr, nullptr, 0, VEC_FILL_ALTERNATE);
}

}  // namespace vec::playback
