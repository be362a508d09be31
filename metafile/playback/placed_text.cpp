// placed_text.cpp: text calls as placed texts, for imports that keep the file's own kinds. The
// drawing gets the string as UTF-16 (the record's own, or read from the font's code page), its
// reference point, the alignment, the font's sizes and directions as the mapping makes them on
// the device, and the file's advances, all unrounded, so that the text is made again at the size
// it is shown at, as the platform makes it at the size it plays at. Without advances in the file
// the renderer uses the font's own, as the platform does. Sizes this device measures (the text's
// box for an opaque background, the current position after it) are the only ones taken from a
// font at this device's size.
#include <cmath>

#include "geometry/degrees.h"
#include "metafile/block_array.h"
#include "metafile/playback/playback.h"
#include "metafile/playback/text_encoding.h"
#include "metafile/playback/text_measure.h"
#include "metafile/playback/text_placement.h"

namespace vec::playback {
namespace {

constexpr uint8_t kSymbolCharSet = 2;

enum : uint32_t {
    kTextOpaque = 0x0002,
    kTextClipped = 0x0004,
};

// Tenths of a degree, 0 to 3599, of an angle in degrees.
int32_t tenthsOf(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    const double whole = std::fmod(std::floor(degrees * 10 + 0.5), 3600.0);
    return static_cast<int32_t>(whole < 0 ? whole + 3600 : whole);
}

// A length the drawing can keep in a float.
float keptLength(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 1e9) return 1e9f;
    if (v < -1e9) return -1e9f;
    return static_cast<float>(v);
}

// Only the values the platform tells apart: anything else reads as left or top.
int32_t alignOf(uint32_t textAlign) {
    const uint32_t across = textAlign & kAlignHorizontal;
    const uint32_t down = textAlign & kAlignVertical;
    const int32_t h = across == kAlignCenter  ? VEC_ALIGN_CENTER
                      : across == kAlignRight ? VEC_ALIGN_RIGHT
                                              : VEC_ALIGN_LEFT;
    const int32_t v = down == kAlignBaseline ? VEC_ALIGN_BASELINE
                      : down == kAlignBottom ? VEC_ALIGN_BOTTOM
                                             : VEC_ALIGN_TOP;
    return h | v;
}

Point plus(Point a, Point b) {
    return Point{a.x + b.x, a.y + b.y};
}

Point times(Point a, double k) {
    return Point{a.x * k, a.y * k};
}

// The box of a text `width` long on the baseline through `start` (its left end), from the top
// of its cell to the bottom, placed vertically by the alignment.
void cellOf(Point start, Point along, Point down, double width, const TextMetrics& metrics,
            int32_t align, Point (&cell)[4]) {
    double drop = 0;
    if ((align & VEC_ALIGN_BASELINE) == VEC_ALIGN_BASELINE) {
        drop = -metrics.ascent;
    } else if ((align & VEC_ALIGN_BOTTOM) != 0) {
        drop = -metrics.height;
    }
    const Point top = plus(start, times(down, drop));
    cell[0] = top;
    cell[1] = plus(top, times(along, width));
    cell[2] = plus(cell[1], times(down, metrics.height));
    cell[3] = plus(top, times(down, metrics.height));
}

// The cell grown by its height on every side: as far as the renderer's font, which may be
// another face than this device measured, can reach.
void reachOf(const Point (&cell)[4], Point along, Point down, double height, Point (&reach)[4]) {
    const Point a = times(along, height), d = times(down, height);
    reach[0] = plus(cell[0], times(plus(a, d), -1));
    reach[1] = plus(cell[1], Point{a.x - d.x, a.y - d.y});
    reach[2] = plus(cell[2], plus(a, d));
    reach[3] = plus(cell[3], Point{d.x - a.x, d.y - a.y});
}

}  // namespace

Outcome Playback::placedText(const TextCall& call) {
    const DcState& s = state();
    const Affine m = toDevice();
    const uint32_t n = call.length;
    bool approximated = false;
    const bool fromPosition = (s.textAlign & kAlignUpdatePosition) != 0;
    const Point reference = fromPosition ? s.position : call.reference;

    // The font as this device makes it, for the sizes only this device can measure.
    const double degrees = deviceDegrees(s.font.escapement, m, call.advanced);
    LOGFONTA deviceSized = deviceFont(s.font, m, call.charSet);
    deviceSized.lfEscapement = tenthsOf(degrees);
    deviceSized.lfOrientation = deviceSized.lfEscapement;
    TextMetrics metrics;
    BlockArray<double> natural;
    if (!natural.reserve(static_cast<uint64_t>(n) + 1)) return Outcome::noMemory;
    if (measure_ == nullptr ||
        !measure_->measure(deviceSized, call.text, n, &metrics, natural.data())) {
        estimateText(deviceSized, call.text, n, &metrics, natural.data());
    }

    BlockArray<uint16_t> units;
    if (!units.reserve(static_cast<uint64_t>(n) + 1)) return Outcome::noMemory;
    if (call.wide != nullptr) {
        for (uint32_t i = 0; i < n; ++i) units.push(call.wide[i] != 0 ? call.wide[i] : ' ');
    } else if (metrics.charSet == kSymbolCharSet) {
        // The face the platform takes is a symbol face, whatever set the font asks for: it
        // reads each byte as the symbol character U+F000 + byte, and draws the face's glyph
        // for it, or its missing glyph where the face has none (a symbol face mapped by
        // Unicode).
        for (uint32_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(call.text[i]);
            units.push(byte != 0 ? static_cast<uint16_t>(0xF000 | byte) : ' ');
        }
    } else {
        // A symbol font drawn with a face of another set reads its bytes in that set's page.
        int32_t page = codePageOf(call.charSet);
        if (call.charSet == kSymbolCharSet && metrics.charSet >= 0 &&
            codePageOf(static_cast<uint8_t>(metrics.charSet)) > 0) {
            page = codePageOf(static_cast<uint8_t>(metrics.charSet));
        }
        if (fromCodePage(call.text, n, page, units.data()) > 0) {
            approximated = true;  // a double-byte set, read as single bytes
        }
    }

    PlacedRun run;
    run.font = deviceFont(s.font, m, s.font.charSet);
    run.font.lfHeight = run.font.lfWidth = 0;  // one font for every size
    run.height = s.font.height * m.scaleY() * textScale_;
    // No height asks the platform for its default one, a cell in device pixels.
    if (s.font.height == 0 || !std::isfinite(run.height)) run.height = metrics.height;
    run.width = std::fabs(s.font.width * m.scaleX());
    run.color = s.textColor & 0xFFFFFF;
    run.escapement = tenthsOf(degrees);
    run.orientation = run.escapement;
    if (call.advanced) {
        // The glyphs turn with the transform too; a mirroring one would mirror them as well.
        run.orientation = tenthsOf(deviceDegrees(s.font.orientation, m, true));
        if (m.determinant() < 0) approximated = true;
    }

    // Each character's advance along the baseline and step across it, in pixels.
    const double a = run.escapement * kPi / 1800;
    const Point along{std::cos(a), -std::sin(a)};
    const Point down{std::sin(a), std::cos(a)};
    const bool ownAdvances = call.dx == nullptr && s.textCharExtra == 0;
    BlockArray<float> advances;
    if (!advances.reserve(static_cast<uint64_t>(n) + 1)) return Outcome::noMemory;
    double width = 0;
    Point total{0, 0};
    bool steps = false;
    for (uint32_t i = 0; i < n; ++i) {
        const float advance =
            keptLength(call.dx != nullptr ? call.dx[i] * m.scaleX()
                                          : natural[i] + s.textCharExtra * m.scaleX());
        const double across = call.dy != nullptr ? call.dy[i] * m.scaleY() : 0;
        advances.push(advance);
        width += advance;
        total = plus(total, plus(times(along, advance), times(down, across)));
        steps = steps || (across != 0 && i + 1 < n);
    }
    if (ownAdvances) width = metrics.width;

    const Point origin = m.apply(reference);
    const int32_t align = alignOf(s.textAlign);
    const int32_t horizontal = align & VEC_ALIGN_CENTER;
    const Point shift =
        horizontal == VEC_ALIGN_CENTER  ? times(ownAdvances ? times(along, width) : total, -0.5)
        : horizontal == VEC_ALIGN_RIGHT ? times(ownAdvances ? times(along, width) : total, -1)
                                        : Point{0, 0};
    Point cell[4];
    cellOf(plus(origin, shift), along, down, width, metrics, align, cell);

    // The clip holds the background box as well as the glyphs; the opaque rectangle is the
    // clip's own.
    const bool clipped = (call.options & kTextClipped) != 0 && call.hasRect && n > 0;
    if (clipped) {
        const Box& r = call.rect;
        const Point box[4] = {m.apply(Point{r.left, r.top}), m.apply(Point{r.right, r.top}),
                              m.apply(Point{r.right, r.bottom}), m.apply(Point{r.left, r.bottom})};
        if (!painter_.openTextClip(box)) return Outcome::noMemory;
    }
    if ((call.options & kTextOpaque) != 0 && call.hasRect) {
        const Box& r = call.rect;
        if (r.left != r.right && r.top != r.bottom) {
            const Point box[4] = {m.apply(Point{r.left, r.top}), m.apply(Point{r.right, r.top}),
                                  m.apply(Point{r.right, r.bottom}),
                                  m.apply(Point{r.left, r.bottom})};
            if (!painter_.textBackground(box, s.backgroundColor & 0xFFFFFF)) {
                return Outcome::noMemory;
            }
        }
    } else if (s.backgroundMode == kOpaque && n > 0) {
        if (!painter_.textBackground(cell, s.backgroundColor & 0xFFFFFF)) return Outcome::noMemory;
    }

    if (n > 0) {
        Point reach[4];
        reachOf(cell, along, down, metrics.height, reach);
        if (!steps) {
            // One run through the reference point, placed by the renderer as the platform
            // places it.
            run.reference = origin;
            run.text = units.data();
            run.length = static_cast<int32_t>(n);
            run.advances = ownAdvances ? nullptr : advances.data();
            run.align = align;
            if (!painter_.placedText(run, reach, cell)) return Outcome::noMemory;
        } else {
            // The file moves the baseline between characters (ETO_PDY): a run from each
            // character after a step, at its own place, the whole placed by the alignment here.
            run.align = align & VEC_ALIGN_BASELINE;
            Point at = plus(origin, shift);
            uint32_t from = 0;
            for (uint32_t i = 0; i < n; ++i) {
                const double across = call.dy[i] * m.scaleY();
                if (across == 0 && i + 1 < n) continue;
                run.reference = at;
                run.text = units.data() + from;
                run.length = static_cast<int32_t>(i + 1 - from);
                run.advances = advances.data() + from;
                if (!painter_.placedText(run, reach, cell)) return Outcome::noMemory;
                for (uint32_t k = from; k <= i; ++k) at = plus(at, times(along, advances[k]));
                at = plus(at, times(down, across));
                from = i + 1;
            }
        }
        if (clipped && !painter_.closeTextClip()) return Outcome::noMemory;
    }

    if (fromPosition) state().position = positionPast(reference, m, s.textAlign, along, width);
    return outcome(approximated);
}

}  // namespace vec::playback
