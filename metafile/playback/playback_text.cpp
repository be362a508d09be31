// playback_text.cpp: text calls. The reference point is placed by the text alignment in force
// with the text's measured or estimated size, and the drawing gets the text at the top left
// corner of its cell, which is where the renderer puts a text. The font is the selected one
// with its sizes mapped to device pixels; an opaque background or an ETO_OPAQUE rectangle is
// painted first in the background colour.
#include <cmath>
#include <cstring>

#include "geometry/degrees.h"
#include "metafile/block_array.h"
#include "metafile/playback/playback.h"
#include "metafile/playback/text_measure.h"
#include "metafile/playback/text_placement.h"

namespace vec::playback {
namespace {

// How far a run of characters may stray from the places its advances give them, in pixels.
constexpr double kRunSlack = 1.5;

// A device length as a whole number of pixels, kept within what a LOGFONT holds.
LONG pixels(double v) {
    const double r = std::floor(v + 0.5);
    if (!(r > -1e6)) return -1000000;
    if (!(r < 1e6)) return 1000000;
    return static_cast<LONG>(r);
}

enum : uint32_t {
    kTextOpaque = 0x0002,
    kTextClipped = 0x0004,
};

// The baseline's angle on the device in whole degrees, 0 to 359; `approximated` is set when the
// exact angle is not a whole degree.
double baselineDegrees(const Font& f, const Affine& m, bool advanced, bool* approximated) {
    const double exact = deviceDegrees(f.escapement, m, advanced);
    // The drawing keeps whole degrees.
    double degrees = std::floor(exact + 0.5);
    if (!std::isfinite(degrees)) degrees = 0;
    if (std::fabs(exact - degrees) > 0.05) *approximated = true;
    return std::fmod(degrees + 360, 360);
}

// Where each character starts along the baseline, `length` + 1 of them (the last is the text's
// width): by the record's advances when it gives them, else one after the other.
bool characterStarts(const TextCall& call, const DcState& s, const Affine& m, const double* natural,
                     BlockArray<double>* starts) {
    if (!starts->reserve(static_cast<uint64_t>(call.length) + 1)) return false;
    double width = 0;
    for (uint32_t i = 0; i < call.length; ++i) {
        starts->push(width);
        if (call.dx != nullptr) {
            width += call.dx[i] * m.scaleX();
        } else {
            width += natural[i] + s.textCharExtra * m.scaleX();
        }
    }
    if (!std::isfinite(width)) width = 0;
    starts->push(width);
    return true;
}

// The text's cell on the device (y down): its top left corner, placed from the reference point
// by the alignment, and the directions along the baseline and down the glyphs.
struct Cell {
    Point corner;
    Point along;
    Point down;
    double width;
    double height;
};

Cell cellAt(Point origin, uint32_t textAlign, double degrees, double width,
            const TextMetrics& metrics) {
    Cell cell;
    cell.width = width;
    cell.height = std::floor(metrics.height + 0.5);
    const double a = degrees * kPi / 180;
    cell.along = Point{std::cos(a), -std::sin(a)};
    cell.down = Point{std::sin(a), std::cos(a)};
    double shift = 0;
    switch (textAlign & kAlignHorizontal) {
        case kAlignCenter:
            shift = -width / 2;
            break;
        case kAlignRight:
            shift = -width;
            break;
        default:
            break;
    }
    double drop = 0;
    switch (textAlign & kAlignVertical) {
        case kAlignBaseline:
            drop = -metrics.ascent;
            break;
        case kAlignBottom:
            drop = -cell.height;
            break;
        default:
            break;
    }
    // The platform draws from its reference point rounded to a whole pixel.
    const Point at{std::floor(origin.x + 0.5), std::floor(origin.y + 0.5)};
    cell.corner = Point{at.x + cell.along.x * shift + cell.down.x * drop,
                        at.y + cell.along.y * shift + cell.down.y * drop};
    return cell;
}

// The background: the ETO_OPAQUE rectangle, or in the opaque background mode the text's cell,
// painted in the background colour. False when memory ran out.
bool paintBackground(Painter& painter, const TextCall& call, const DcState& s, const Affine& m,
                     const Cell& c) {
    Fill back;
    back.visible = true;
    back.brush.lbStyle = kBrushSolid;
    back.brush.lbColor = s.backgroundColor & 0xFFFFFF;
    if ((call.options & kTextOpaque) != 0 && call.hasRect) {
        const Box& r = call.rect;
        const Point box[4] = {m.apply(Point{r.left, r.top}), m.apply(Point{r.right, r.top}),
                              m.apply(Point{r.right, r.bottom}), m.apply(Point{r.left, r.bottom})};
        return painter.quad(box, Stroke(), back);
    }
    if (s.backgroundMode == kOpaque && call.length > 0) {
        const Point& corner = c.corner;
        const Point box[4] = {corner,
                              {corner.x + c.along.x * c.width, corner.y + c.along.y * c.width},
                              {corner.x + c.along.x * c.width + c.down.x * c.height,
                               corner.y + c.along.y * c.width + c.down.y * c.height},
                              {corner.x + c.down.x * c.height, corner.y + c.down.y * c.height}};
        return painter.quad(box, Stroke(), back);
    }
    return true;
}

// The text in runs: a run goes on while its characters, drawn one after the other, stay within
// a pixel and a half of where the advances put them; where they would stray, a new run starts
// at its character's own place. False when memory ran out.
bool paintRuns(Painter& painter, const TextCall& call, COLORREF color, const LOGFONTA& font,
               double degrees, const Cell& c, const double* natural, const double* starts) {
    LOGFONTA kept = font;
    kept.lfHeight = static_cast<LONG>(c.height);
    BlockArray<char> run;
    if (!run.reserve(static_cast<uint64_t>(call.length) + 1)) return false;
    uint32_t from = 0;
    double drift = 0;
    for (uint32_t i = 1; i <= call.length; ++i) {
        drift += natural[i - 1];
        if (i < call.length && std::fabs(starts[from] + drift - starts[i]) <= kRunSlack) continue;
        run.clear();
        for (uint32_t k = from; k < i; ++k) run.push(call.text[k] != '\0' ? call.text[k] : ' ');
        run.push('\0');
        const double offset = starts[from];
        const Point place{std::floor(c.corner.x + c.along.x * offset + 0.5),
                          std::floor(c.corner.y + c.along.y * offset + 0.5)};
        if (!painter.text(place, Point{starts[i] - offset, c.height}, static_cast<int32_t>(degrees),
                          color, run.data(), kept)) {
            return false;
        }
        from = i;
        drift = 0;
    }
    return true;
}

}  // namespace

// In the compatible mode the glyphs keep the device's axes and only their sizes follow the
// mapping; in the advanced mode they turn with the transform as well.
LOGFONTA deviceFont(const Font& f, const Affine& m, uint8_t charSet) {
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = pixels(f.height * m.scaleY());
    if (f.height != 0 && font.lfHeight == 0) font.lfHeight = f.height < 0 ? -1 : 1;
    font.lfWidth = pixels(std::fabs(f.width * m.scaleX()));
    font.lfWeight = f.weight;
    font.lfItalic = f.italic;
    font.lfUnderline = f.underline;
    font.lfStrikeOut = f.strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = f.outPrecision;
    font.lfClipPrecision = f.clipPrecision;
    font.lfQuality = f.quality;
    font.lfPitchAndFamily = f.pitchAndFamily;
    std::memcpy(font.lfFaceName, f.face, sizeof font.lfFaceName);
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    return font;
}

// The escapement turns the baseline counterclockwise in logical space (y down). In the advanced
// mode the mapping turns that direction onto the device wholly; in the compatible mode the text
// still runs left to right on the device, turned the other way round when the mapping mirrors
// one axis and not the other.
double deviceDegrees(int32_t tenths, const Affine& m, bool advanced) {
    const double e = tenths * kPi / 1800;
    const Point logical{std::cos(e), -std::sin(e)};
    const bool mirrors = (m.m11 < 0) != (m.m22 < 0);
    const Point turned =
        advanced ? m.applyLinear(logical) : Point{logical.x, mirrors ? -logical.y : logical.y};
    return std::atan2(-turned.y, turned.x) * 180 / kPi;
}

// The current position past the text in the writing direction, back in logical units; the
// reference itself when the mapping cannot be inverted.
Point positionPast(Point reference, const Affine& m, uint32_t textAlign, Point along,
                   double width) {
    const double advance = (textAlign & kAlignHorizontal) == kAlignCenter  ? 0
                           : (textAlign & kAlignHorizontal) == kAlignRight ? -width
                                                                           : width;
    Affine inverse = m;
    const double det = m.determinant();
    if (!std::isfinite(det) || det == 0) return reference;
    inverse.m11 = m.m22 / det;
    inverse.m12 = -m.m12 / det;
    inverse.m21 = -m.m21 / det;
    inverse.m22 = m.m11 / det;
    const Point back = inverse.applyLinear(Point{along.x * advance, along.y * advance});
    return Point{reference.x + back.x, reference.y + back.y};
}

Outcome Playback::text(const TextCall& call) {
    if (furtherKinds_) return placedText(call);
    const DcState& s = state();
    const Affine m = toDevice();
    bool approximated = call.substituted || (call.options & kTextClipped) != 0;
    const bool fromPosition = (s.textAlign & kAlignUpdatePosition) != 0;
    const Point reference = fromPosition ? s.position : call.reference;

    LOGFONTA font = deviceFont(s.font, m, call.charSet);
    const double degrees = baselineDegrees(s.font, m, call.advanced, &approximated);
    font.lfEscapement = static_cast<LONG>(degrees * 10);
    font.lfOrientation = font.lfEscapement;

    TextMetrics metrics;
    BlockArray<double> natural;
    if (!natural.reserve(static_cast<uint64_t>(call.length) + 1)) return Outcome::noMemory;
    if (measure_ == nullptr ||
        !measure_->measure(font, call.text, call.length, &metrics, natural.data())) {
        estimateText(font, call.text, call.length, &metrics, natural.data());
    }
    BlockArray<double> starts;
    if (!characterStarts(call, s, m, natural.data(), &starts)) return Outcome::noMemory;
    const Cell cell =
        cellAt(m.apply(reference), s.textAlign, degrees, starts[call.length], metrics);

    if (!paintBackground(painter_, call, s, m, cell)) return Outcome::noMemory;
    if (!paintRuns(painter_, call, s.textColor & 0xFFFFFF, font, degrees, cell, natural.data(),
                   starts.data())) {
        return Outcome::noMemory;
    }
    if (fromPosition) {
        state().position = positionPast(reference, m, s.textAlign, cell.along, cell.width);
    }
    return outcome(approximated);
}

}  // namespace vec::playback
