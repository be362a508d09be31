// playback_text.cpp: text calls. The reference point is placed by the text alignment in force
// with the text's measured or estimated size, and the drawing gets the text at the top left
// corner of its cell, which is where the renderer puts a text. The font is the selected one
// with its sizes mapped to device pixels; an opaque background or an ETO_OPAQUE rectangle is
// painted first in the background colour.
#include <cmath>
#include <cstring>

#include "metafile/block_array.h"
#include "metafile/playback.h"
#include "metafile/text_measure.h"

namespace vec::playback {
namespace {

constexpr double kPi = 3.14159265358979323846;

// How far a run of characters may stray from the places its advances give them, in pixels.
constexpr double kRunSlack = 1.5;

enum : uint32_t {
    kTextOpaque = 0x0002,
    kTextClipped = 0x0004,
};

// A device length as a whole number of pixels, kept within what a LOGFONT holds.
LONG pixels(double v) {
    const double r = std::floor(v + 0.5);
    if (!(r > -1e6)) return -1000000;
    if (!(r < 1e6)) return 1000000;
    return static_cast<LONG>(r);
}

}  // namespace

Outcome Playback::text(const TextCall& call) {
    const DcState& s = state();
    const Affine m = toDevice();
    bool approximated = call.substituted || (call.options & kTextClipped) != 0;
    const bool fromPosition = (s.textAlign & kAlignUpdatePosition) != 0;
    const Point reference = fromPosition ? s.position : call.reference;
    const Point origin = m.apply(reference);

    // The font as the platform asks for it in device pixels. In the compatible mode the glyphs
    // keep the device's axes and only their sizes follow the mapping; in the advanced mode they
    // turn with the transform as well.
    const Font& f = s.font;
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = pixels(f.height * m.scaleY());
    if (f.height != 0 && font.lfHeight == 0) font.lfHeight = f.height < 0 ? -1 : 1;
    font.lfWidth = pixels(std::fabs(f.width * m.scaleX()));
    font.lfWeight = f.weight;
    font.lfItalic = f.italic;
    font.lfUnderline = f.underline;
    font.lfStrikeOut = f.strikeOut;
    font.lfCharSet = call.charSet;
    font.lfOutPrecision = f.outPrecision;
    font.lfClipPrecision = f.clipPrecision;
    font.lfQuality = f.quality;
    font.lfPitchAndFamily = f.pitchAndFamily;
    std::memcpy(font.lfFaceName, f.face, sizeof font.lfFaceName);
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';

    // The escapement turns the baseline counterclockwise in logical space (y down). In the
    // advanced mode the mapping turns that direction onto the device wholly; in the compatible
    // mode the text still runs left to right on the device, turned the other way round when
    // the mapping mirrors one axis and not the other.
    const double e = f.escapement * kPi / 1800;
    const Point logical{std::cos(e), -std::sin(e)};
    const bool mirrors = (m.m11 < 0) != (m.m22 < 0);
    const Point turned =
        call.advanced ? m.applyLinear(logical) : Point{logical.x, mirrors ? -logical.y : logical.y};
    const double exact = std::atan2(-turned.y, turned.x) * 180 / kPi;
    // The drawing keeps whole degrees.
    double degrees = std::floor(exact + 0.5);
    if (!std::isfinite(degrees)) degrees = 0;
    if (std::fabs(exact - degrees) > 0.05) approximated = true;
    degrees = std::fmod(degrees + 360, 360);
    font.lfEscapement = static_cast<LONG>(degrees * 10);
    font.lfOrientation = font.lfEscapement;

    TextMetrics metrics;
    BlockArray<double> natural;
    if (!natural.reserve(static_cast<uint64_t>(call.length) + 1)) return Outcome::noMemory;
    if (measure_ == nullptr ||
        !measure_->measure(font, call.text, call.length, &metrics, natural.data())) {
        estimateText(font, call.text, call.length, &metrics, natural.data());
    }
    // Where each character starts along the baseline: by the record's advances when it gives
    // them, else one after the other.
    BlockArray<double> starts;
    if (!starts.reserve(static_cast<uint64_t>(call.length) + 1)) return Outcome::noMemory;
    double width = 0;
    for (uint32_t i = 0; i < call.length; ++i) {
        starts.push(width);
        if (call.dx != nullptr) {
            width += call.dx[i] * m.scaleX();
        } else {
            width += natural.data()[i] + s.textCharExtra * m.scaleX();
        }
    }
    if (!std::isfinite(width)) width = 0;
    starts.push(width);
    const double height = std::floor(metrics.height + 0.5);

    // Along the baseline and down the glyphs, on the device (y down).
    const double a = degrees * kPi / 180;
    const Point along{std::cos(a), -std::sin(a)};
    const Point down{std::sin(a), std::cos(a)};
    double shift = 0;
    switch (s.textAlign & kAlignHorizontal) {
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
    switch (s.textAlign & kAlignVertical) {
        case kAlignBaseline:
            drop = -metrics.ascent;
            break;
        case kAlignBottom:
            drop = -height;
            break;
        default:
            break;
    }
    // The platform draws from its reference point rounded to a whole pixel.
    const Point at{std::floor(origin.x + 0.5), std::floor(origin.y + 0.5)};
    const Point corner{at.x + along.x * shift + down.x * drop,
                       at.y + along.y * shift + down.y * drop};

    bool drawn = true;
    if ((call.options & kTextOpaque) != 0 && call.hasRect) {
        const Box& r = call.rect;
        const Point box[4] = {m.apply(Point{r.left, r.top}), m.apply(Point{r.right, r.top}),
                              m.apply(Point{r.right, r.bottom}), m.apply(Point{r.left, r.bottom})};
        Fill back;
        back.visible = true;
        back.brush.lbStyle = kBrushSolid;
        back.brush.lbColor = s.backgroundColor & 0xFFFFFF;
        drawn = painter_.quad(box, Stroke(), back);
    } else if (s.backgroundMode == kOpaque && call.length > 0) {
        const Point box[4] = {corner,
                              {corner.x + along.x * width, corner.y + along.y * width},
                              {corner.x + along.x * width + down.x * height,
                               corner.y + along.y * width + down.y * height},
                              {corner.x + down.x * height, corner.y + down.y * height}};
        Fill back;
        back.visible = true;
        back.brush.lbStyle = kBrushSolid;
        back.brush.lbColor = s.backgroundColor & 0xFFFFFF;
        drawn = painter_.quad(box, Stroke(), back);
    }
    if (!drawn) return Outcome::noMemory;

    // The text in runs: a run goes on while its characters, drawn one after the other, stay
    // within a pixel and a half of where the advances put them; where they would stray, a new
    // run starts at its character's own place.
    LOGFONTA kept = font;
    kept.lfHeight = static_cast<LONG>(height);
    BlockArray<char> run;
    if (!run.reserve(static_cast<uint64_t>(call.length) + 1)) return Outcome::noMemory;
    uint32_t from = 0;
    double drift = 0;
    for (uint32_t i = 1; i <= call.length; ++i) {
        drift += natural.data()[i - 1];
        if (i < call.length && std::fabs(starts[from] + drift - starts[i]) <= kRunSlack) continue;
        run.clear();
        for (uint32_t k = from; k < i; ++k) run.push(call.text[k] != '\0' ? call.text[k] : ' ');
        run.push('\0');
        const double offset = starts[from];
        const Point place{std::floor(corner.x + along.x * offset + 0.5),
                          std::floor(corner.y + along.y * offset + 0.5)};
        if (!painter_.text(place, Point{starts[i] - offset, height}, static_cast<int32_t>(degrees),
                           s.textColor & 0xFFFFFF, run.data(), kept)) {
            return Outcome::noMemory;
        }
        from = i;
        drift = 0;
    }

    if (fromPosition) {
        // The position moves past the text in the writing direction, back in logical units.
        const double advance = (s.textAlign & kAlignHorizontal) == kAlignCenter  ? 0
                               : (s.textAlign & kAlignHorizontal) == kAlignRight ? -width
                                                                                 : width;
        Affine inverse = m;
        const double det = m.determinant();
        if (std::isfinite(det) && det != 0) {
            inverse.m11 = m.m22 / det;
            inverse.m12 = -m.m12 / det;
            inverse.m21 = -m.m21 / det;
            inverse.m22 = m.m11 / det;
            const Point back = inverse.applyLinear(Point{along.x * advance, along.y * advance});
            state().position = Point{reference.x + back.x, reference.y + back.y};
        }
    }
    return outcome(approximated);
}

}  // namespace vec::playback
