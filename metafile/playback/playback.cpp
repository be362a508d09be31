// playback.cpp: the drawing calls, the state stack and the path bracket (see playback.h).
#include "metafile/playback/playback.h"

#include <cmath>

#include "geometry/degrees.h"
#include "metafile/painting/fill_pieces.h"
#include "metafile/painting/import_builder.h"

namespace vec::playback {
namespace {

// Curves are flattened for fills to within a quarter of a device pixel.
constexpr double kFlatness = 0.25;
// What a point of flattened figures holds: its coordinates and type, twice over for the
// blocks' doubling.
constexpr uint64_t kFlattenedPointCost = 2 * (sizeof(Point) + 1 + sizeof(uint32_t));
// Pens wider than this many device pixels are beyond any picture.
constexpr double kWidestPen = 100000;

// The raster operations a rectangle blit can paint without a source.
enum : uint32_t {
    kBlackness = 0x00000042,
    kPatCopy = 0x00F00021,
    kWhiteness = 0x00FF0062,
};

// The default palette, which the platform resolves palette indices against when it draws
// into a true-colour bitmap, whatever palette the metafile selects.
constexpr uint32_t kDefaultPalette[20] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
    0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// A colour as the drawing keeps it: an RGB value. A palette-relative colour keeps its RGB
// part; a palette index takes its entry of the default palette.
uint32_t rgbOf(uint32_t color, bool* approximated) {
    // The top byte tells the form of the colour. 0x01000003 is entry 3 of the palette, 0x008080,
    // and 0x0200FF00 is the plain colour 0x00FF00. An index of 20 or more gives black.
    switch (color >> 24) {
        case 0:
        case 2:
            return color & 0xFFFFFF;
        case 1:
            return (color & 0xFFFF) < 20 ? kDefaultPalette[color & 0xFFFF] : 0;
        default:
            *approximated = true;
            return color & 0xFFFFFF;
    }
}

// The colour a pen or brush of `color` draws under the raster operation: black and white
// whatever the colour; any operation but a copy mixes it with what is under it, which the
// drawing cannot, so it is drawn as a copy and approximated.
uint32_t drawnColor(int32_t rop, uint32_t color, bool* approximated) {
    // Black and white return before the flag is touched, since the colour drawn is then exact.
    // kRopNop does not come this far: stroke() and fill() return an invisible result for it.
    if (rop == kRopBlack) return 0;
    if (rop == kRopWhite) return 0xFFFFFF;
    if (rop != kRopCopyPen) *approximated = true;
    return color;
}

// A box's corners on the device, at the whole pixels the platform rounds them to.
Box deviceBox(const Affine& m, const Box& box) {
    // Two opposite corners are enough only while the map keeps the axes, which ellipse() and arc()
    // check before they use the box. Halves go up: 10.5 becomes 11 and -10.5 becomes -10. A
    // mirroring map leaves the sides swapped.
    const Point a = m.apply(Point{box.left, box.top});
    const Point b = m.apply(Point{box.right, box.bottom});
    return Box{std::floor(a.x + 0.5), std::floor(a.y + 0.5), std::floor(b.x + 0.5),
               std::floor(b.y + 0.5)};
}

Box normalised(const Box& b) {
    return Box{b.left < b.right ? b.left : b.right, b.top < b.bottom ? b.top : b.bottom,
               b.left < b.right ? b.right : b.left, b.top < b.bottom ? b.bottom : b.top};
}

}  // namespace

// The remake allowance grows with the input, half its bytes plus 65536: an input of 100000 bytes
// gives 115536. The first state takes the setup's page mapping and a stock font, so text played
// before a font is selected has one to use.
Playback::Playback(ImportBuilder& builder, const PlaybackSetup& setup)
    : builder_(builder),
      painter_(builder),
      budget_(setup.inputBytes),
      outer_(setup.outer),
      measure_(setup.measure),
      textScale_(setup.textScale),
      furtherKinds_(setup.furtherKinds),
      remakeAllowance_(setup.inputBytes / 2 + 65536) {
    states_.useBudget(&budget_);
    if (furtherKinds_) painter_.keepExact();
    DcState& s = states_.current();
    s.page = setup.page;
    GdiObject system;
    stockObject(13, &system);
    s.font = system.font;
}

// The order matters: world transform, then page mapping, then the outer map to the playback's own
// device. It is worked out from the current state at each call, so a change of mapping affects the
// next drawing call at once.
Affine Playback::toDevice() const {
    const DcState& s = state();
    return s.world.then(s.page.pageToDevice()).then(outer_);
}

// An object of another kind leaves the state as it was. The selection is part of the state, so
// save() and restore() carry it along with the mapping and the modes.
void Playback::select(const GdiObject& object) {
    DcState& s = state();
    switch (object.kind) {
        case ObjectKind::pen:
            s.pen = object.pen;
            break;
        case ObjectKind::brush:
            s.brush = object.brush;
            break;
        case ObjectKind::font:
            s.font = object.font;
            break;
        default:
            break;
    }
}

Outcome Playback::save() {
    const StateStack::Saved saved = states_.save();
    // An over-budget save is still passed on to the clip, so that the clip's levels keep step with
    // the state stack; a save that ran out of memory is not.
    if (saved != StateStack::Saved::noMemory) clipLevelSaved();
    switch (saved) {
        case StateStack::Saved::kept:
            return Outcome::exact;
        case StateStack::Saved::overBudget:
            return Outcome::overBudget;
        case StateStack::Saved::noMemory:
            break;
    }
    return Outcome::noMemory;
}

// A level the platform refuses changes nothing, as it changes nothing there.
Outcome Playback::restore(int32_t level) {
    const bool kept = states_.restore(level) != StateStack::Restored::overBudget;
    // The clip follows in either case, over budget or not. Running out of memory there outranks
    // the budget result.
    if (clipLevelsRestored() == Outcome::noMemory) return Outcome::noMemory;
    return kept ? Outcome::exact : Outcome::overBudget;
}

// Brings the budget's charge for the path in line with the bytes its blocks hold now. The old
// charge is given back before the new one is taken: a path grown from 4096 to 8192 bytes needs
// room for 8192, not for both. If the budget refuses, the path is released and pathDropped_ makes
// the next drawPath() report it. An outcome of noMemory is kept, as the graver one.
Outcome Playback::withinBudget(Outcome outcome) {
    const uint64_t held = path_.heldBytes();
    if (held == pathCharged_) return outcome;
    budget_.giveBack(pathCharged_);
    pathCharged_ = 0;
    if (budget_.take(held)) {
        pathCharged_ = held;
        return outcome;
    }
    path_.release();
    pathDropped_ = true;
    return outcome == Outcome::noMemory ? outcome : Outcome::overBudget;
}

// Anything drawn while the state is marked clipped counts as approximated, even if its pen and
// brush were exact.
Outcome Playback::outcome(bool approximated) const {
    return approximated || state().clipped ? Outcome::approximated : Outcome::exact;
}

// Turns the state's pen into a Stroke under the current mapping and raster operation. It sets
// `approximated` but does not clear it, so one flag can gather the losses of a stroke and a fill.
Stroke Playback::stroke(bool* approximated) const {
    const DcState& s = state();
    Stroke st;
    uint32_t style = s.pen.style & kPenStyleMask;
    if (style == kPenNull || s.rop2 == kRopNop) return st;
    if (s.pen.approximated) *approximated = true;
    // A cosmetic pen draws the platform's own dashes: its own, or alternate pixels, are lost.
    bool lostStyle = false;
    // These two styles are tested before the range check below, because the platform numbers them
    // above kPenInsideFrame and they would turn solid. The loss is only noted for now: a geometric
    // pen carries the user's dashes itself.
    if (style == kPenUserStyle) {
        style = kPenDash;
        lostStyle = true;
    } else if (style == kPenAlternate) {
        style = kPenDot;
        lostStyle = true;
    } else if (style > kPenInsideFrame) {
        style = kPenSolid;
    }
    st.visible = true;
    st.pen.lopnStyle = style;
    st.pen.lopnColor = drawnColor(s.rop2, rgbOf(s.pen.color, approximated), approximated);
    if (furtherKinds_) {
        // A pen that scales with the mapping keeps its width in drawing units, unrounded, as a
        // geometric pen, so that it widens as the platform's does when the picture is shown
        // larger. A cosmetic pen stays one pixel, and so does a pen of the old kind that maps
        // to a pixel or less, which the platform draws as a cosmetic one.
        const bool extended = (s.pen.style & kPenGeometric) != 0;
        double w = s.pen.cosmetic ? 0 : s.pen.width * toDevice().scaleX();
        // Written as a negated test so that a width that is not a number is caught as well as one
        // that is too large.
        if (!(w < kWidestPen)) w = kWidestPen;
        // A pen 20 units wide at a scale of 0.04 comes to 0.8 pixels: one of the old kind returns
        // here with the plain one-pixel pen, an extended one goes on and keeps 0.8.
        if (s.pen.cosmetic || (!extended && !(w > 1))) {
            if (lostStyle) *approximated = true;
            return st;
        }
        // Read from the pen again, because `style` may by now hold the plain dash or dot put in
        // its place.
        uint32_t line = s.pen.style & kPenStyleMask;
        GeometricPen& g = st.geometricPen;
        g.stroke.dashCount = 0;
        if (!extended || line == kPenInsideFrame || line == kPenAlternate || line > kPenUserStyle)
            line = kPenSolid;  // a wide pen of the old kind draws solid whatever its style
        if (line == kPenUserStyle) {
            const double scale = toDevice().scaleX();
            bool any = false;
            for (uint32_t i = 0; i < s.pen.dashCount; ++i) {
                // Dashes scale with the mapping as the width does: lengths 18 and 6 at a scale of
                // 0.5 become 9 and 3 pixels.
                const double d = s.pen.dashes[i] * scale;
                g.dashes[i] = static_cast<float>(d < kWidestPen ? d : kWidestPen);
                any = any || g.dashes[i] > 0;
            }
            // A pattern without one length above zero falls back to a solid line, and the dash
            // count stays 0.
            if (any) {
                g.stroke.dashCount = static_cast<int32_t>(s.pen.dashCount);
            } else {
                line = kPenSolid;
            }
        }
        // Covers the dashes in use only, 4 bytes each, so it has to come after the count is
        // settled: four dashes add 16 bytes to the structure's own.
        g.stroke.size = static_cast<int32_t>(sizeof(VecStroke) + 4 * g.stroke.dashCount);
        g.stroke.color = st.pen.lopnColor;
        g.stroke.width = static_cast<float>(w);
        // Only an extended pen has end caps (bits 0x0F00) and joins (bits 0xF000). For a pen of
        // the old kind both stay 0, the platform's round caps and joins.
        g.stroke.style = line | (extended ? s.pen.style & 0xFF00u : 0u);
        // The platform has caps 0, 0x100 and 0x200 and joins 0, 0x1000 and 0x2000. A value above
        // these is reset to 0, the round form.
        if ((g.stroke.style & 0x0F00u) > 0x200u) g.stroke.style &= ~0x0F00u;
        if ((g.stroke.style & 0xF000u) > 0x2000u) g.stroke.style &= ~0xF000u;
        g.stroke.miterLimit = static_cast<float>(s.miterLimit);
        st.geometric = true;
        return st;
    }
    if (lostStyle) *approximated = true;
    if (!s.pen.cosmetic && s.pen.width > 0) {
        // Without the further kinds the width is a whole number of pixels: 30 units at a scale of
        // 0.05 are 1.5 and become 2. A result of 1 or less is stored as 0, which the platform
        // draws one pixel wide.
        double w = std::floor(s.pen.width * toDevice().scaleX() + 0.5);
        if (!(w < kWidestPen)) w = kWidestPen;
        st.pen.lopnWidth.x = w > 1 ? static_cast<LONG>(w) : 0;
    }
    return st;
}

// The brush is a parameter so that patBlt() and fillRects() can paint with one that is not
// selected. The raster operation and the background still come from the state.
Fill Playback::fill(const Brush& brush, bool* approximated) const {
    const DcState& s = state();
    Fill f;
    if (brush.style == kBrushNull || s.rop2 == kRopNop) return f;
    if (brush.approximated) *approximated = true;
    f.visible = true;
    f.brush.lbColor = rgbOf(brush.color, approximated);
    // The platform has six hatches, 0 to 5; a brush with a higher number is painted solid in its
    // own colour. A hatch also takes the background colour, painted between its lines when the
    // background mode is opaque.
    if (brush.style == kBrushHatched && brush.hatch <= 5) {
        f.brush.lbStyle = kBrushHatched;
        f.brush.lbHatch = brush.hatch;
        f.opaqueBackground = s.backgroundMode == kOpaque;
        f.background = rgbOf(s.backgroundColor, approximated);
    } else {
        f.brush.lbStyle = kBrushSolid;
    }
    f.brush.lbColor = drawnColor(s.rop2, f.brush.lbColor, approximated);
    return f;
}

// Any direction but clockwise counts as counterclockwise, so an odd value in the state still gives
// the arcs a definite sense.
bool Playback::counterclockwise() const {
    return state().arcDirection != kClockwise;
}

Outcome Playback::drawFigures(const Figures& figures, bool filled, bool approximated) {
    // Within a path bracket the shape is only collected. `filled` is ignored here, and so are the
    // pen and brush; those selected when drawPath() runs decide how it looks.
    if (inPath_) return path_.append(figures) ? Outcome::exact : Outcome::noMemory;
    std::optional<Outcome> patterned;
    if (filled && patternFills()) {
        // An empty result means the pattern was not painted, and the plain fill below takes over.
        // With a result present the plain fill is left out, so that it does not cover the pattern.
        patterned = patternFill(figures, state().brush, state().polyFillMode == kWinding);
        if (patterned == Outcome::noMemory) return Outcome::noMemory;
    }
    if (furtherKinds_) {
        const Fill f = filled && !patterned ? fill(&approximated) : Fill();
        const Stroke st = stroke(&approximated);
        // Stroke and fill go to the painter as one path with its curves kept, where the other
        // branch flattens the fill and strokes it separately.
        if (!painter_.path(figures.points(), figures.types(), figures.size(), st, f,
                           state().polyFillMode == kWinding)) {
            return Outcome::noMemory;
        }
        return outcome(approximated);
    }
    if (filled && !patterned) {
        const Fill f = fill(&approximated);
        if (!figures.fill(painter_, f, state().polyFillMode == kWinding, kFlatness,
                          &approximated)) {
            return Outcome::noMemory;
        }
    }
    // Stroked after the fill, so that the outline lies on top of it.
    const Stroke st = stroke(&approximated);
    if (!figures.stroke(painter_, st)) return Outcome::noMemory;
    return outcome(approximated);
}

// Picks where a call's points go: the path inside a bracket, otherwise the caller's own figures.
// With fromPosition a figure is started at the current position, unless the path has one open,
// which the new points then continue. Null means memory ran out. A caller adds its points to the
// result and ends with finish().
Figures* Playback::target(Figures& local, bool fromPosition) {
    Figures* into = inPath_ ? &path_ : &local;
    if (fromPosition && !(inPath_ && path_.isOpen()) &&
        !into->moveTo(toDevice().apply(state().position))) {
        return nullptr;
    }
    return into;
}

Outcome Playback::finish(const Figures& local, bool filled) {
    // In a path the points went straight into path_ through target(), so nothing is left to do and
    // `local` is not looked at.
    return inPath_ ? Outcome::exact : drawFigures(local, filled);
}

Outcome Playback::setBackgroundMode(uint32_t mode) {
    // Any other value leaves the mode as it was.
    if (mode == kTransparent || mode == kOpaque)
        state().backgroundMode = static_cast<int32_t>(mode);
    return Outcome::exact;
}

Outcome Playback::setPolyFillMode(uint32_t mode) {
    if (mode == kAlternate || mode == kWinding) state().polyFillMode = static_cast<int32_t>(mode);
    return Outcome::exact;
}

Outcome Playback::setRop2(uint32_t rop) {
    DcState& s = state();
    // A value outside 1 to 16 keeps the old operation. The result is judged by the operation now
    // in force, so a refused value is still reported as passed over if the one before it cannot be
    // drawn exactly.
    if (rop >= 1 && rop <= 16) s.rop2 = static_cast<int32_t>(rop);
    const bool drawn =
        s.rop2 == kRopCopyPen || s.rop2 == kRopNop || s.rop2 == kRopBlack || s.rop2 == kRopWhite;
    return drawn ? Outcome::exact : Outcome::passedOver;
}

Outcome Playback::moveTo(Point p) {
    // The position is kept in logical coordinates, while the path gets device ones. A later change
    // of mapping therefore moves where the next line starts but not the path's points.
    state().position = p;
    if (inPath_ && !path_.moveTo(toDevice().apply(p))) return Outcome::noMemory;
    return Outcome::exact;
}

Outcome Playback::lineTo(Point p) {
    const Affine m = toDevice();
    // The old position is read before it is replaced: it is the line's start, needed by all three
    // ways of drawing below.
    const Point from = state().position;
    state().position = p;
    if (inPath_) {
        // An open figure is simply continued; a move here would split it and lose the join between
        // its lines.
        if (!path_.isOpen() && !path_.moveTo(m.apply(from))) return Outcome::noMemory;
        return path_.lineTo(m.apply(p)) ? Outcome::exact : Outcome::noMemory;
    }
    if (furtherKinds_) {
        Figures& figures = scratch();
        if (!figures.moveTo(m.apply(from)) || !figures.lineTo(m.apply(p))) return Outcome::noMemory;
        return drawFigures(figures, false);
    }
    bool approximated = false;
    const Stroke st = stroke(&approximated);
    if (!painter_.line(m.apply(from), m.apply(p), st)) return Outcome::noMemory;
    return outcome(approximated);
}

// Lines through the points, in the path or drawn; with moveFirst a new figure starts at the
// first point, otherwise the lines continue from the current position.
Outcome Playback::lineRun(const Point* points, uint32_t n, bool moveFirst, bool closed) {
    const Affine m = toDevice();
    Figures& local = scratch();
    // Without moveFirst the figure starts at the current position, so all n points become line
    // ends; with it the first point is the start and the position plays no part.
    Figures* into = target(local, !moveFirst);
    if (into == nullptr) return Outcome::noMemory;
    for (uint32_t i = 0; i < n; ++i) {
        const Point d = m.apply(points[i]);
        if (!(i == 0 && moveFirst ? into->moveTo(d) : into->lineTo(d))) return Outcome::noMemory;
    }
    if (closed) into->close();
    return finish(local, false);
}

Outcome Playback::polyline(const Point* points, uint32_t n) {
    // A single point makes no line. The current position stays where it was, as it does after a
    // longer polyline.
    if (n < 2) return Outcome::exact;
    return lineRun(points, n, true, false);
}

Outcome Playback::polylineTo(const Point* points, uint32_t n) {
    if (n == 0) return Outcome::exact;
    const Outcome r = lineRun(points, n, false, false);
    // Set after the run is drawn, because lineRun() starts from the old position.
    state().position = points[n - 1];
    return r;
}

Outcome Playback::polyBezier(const Point* points, uint32_t n) {
    // A start and three points for each curve make 4, 7, 10 and so on. Seven points give two
    // curves, the second starting at points[3], where the first ended.
    if (n < 4 || (n - 1) % 3 != 0) return Outcome::exact;  // the platform refuses the call
    const Affine m = toDevice();
    Figures& local = scratch();
    Figures* into = target(local, false);
    if (into == nullptr || !into->moveTo(m.apply(points[0]))) return Outcome::noMemory;
    for (uint32_t i = 1; i + 2 < n; i += 3) {
        if (!into->bezierTo(m.apply(points[i]), m.apply(points[i + 1]), m.apply(points[i + 2]))) {
            return Outcome::noMemory;
        }
    }
    return finish(local, false);
}

Outcome Playback::polyBezierTo(const Point* points, uint32_t n) {
    // Here the current position is the first curve's start, so the count is a plain multiple of
    // three.
    if (n < 3 || n % 3 != 0) return Outcome::exact;
    const Affine m = toDevice();
    Figures& local = scratch();
    Figures* into = target(local, true);
    if (into == nullptr) return Outcome::noMemory;
    for (uint32_t i = 0; i + 2 < n; i += 3) {
        if (!into->bezierTo(m.apply(points[i]), m.apply(points[i + 1]), m.apply(points[i + 2]))) {
            return Outcome::noMemory;
        }
    }
    state().position = points[n - 1];
    return finish(local, false);
}

Outcome Playback::polyDraw(const Point* points, const uint8_t* types, uint32_t n) {
    // The platform checks the whole call first: curves come in threes.
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t kind = types[i] & ~kPointClose;
        if (kind == kPointBezier) {
            // All three points have to be curve points, the closing flag aside. The check runs
            // over the whole call before target() is used, since that may already add a move to
            // the path.
            if (i + 2 >= n || (types[i + 1] & ~kPointClose) != kPointBezier ||
                (types[i + 2] & ~kPointClose) != kPointBezier) {
                return Outcome::exact;
            }
            i += 2;
        } else if (kind != kPointMove && kind != kPointLine) {
            return Outcome::exact;
        }
    }
    const Affine m = toDevice();
    Figures& local = scratch();
    Figures* into = target(local, true);
    if (into == nullptr) return Outcome::noMemory;
    Point figureStart = state().position;
    bool closed = false;  // the next point goes on from the closed figure's start
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t kind = types[i] & ~kPointClose;
        bool ok = true;
        // After a closed figure, drawing goes on from its start, but Figures would go on from its
        // last point. With (0,0), (10,0) and (10,10) closed, a line to (5,5) starts at (0,0)
        // thanks to this move.
        if (closed && kind != kPointMove && !into->moveTo(m.apply(figureStart))) {
            return Outcome::noMemory;
        }
        closed = false;
        if (kind == kPointMove) {
            ok = into->moveTo(m.apply(points[i]));
            figureStart = points[i];
        } else if (kind == kPointLine) {
            ok = into->lineTo(m.apply(points[i]));
        } else {
            ok = into->bezierTo(m.apply(points[i]), m.apply(points[i + 1]), m.apply(points[i + 2]));
            // Leaves i on the curve's end point, so that the position and the closing flag below
            // are taken from there.
            i += 2;
        }
        if (!ok) return Outcome::noMemory;
        state().position = points[i];
        if (types[i] & kPointClose) {
            into->close();
            state().position = figureStart;
            closed = true;
        }
    }
    return finish(local, false);
}

Outcome Playback::polygon(const Point* points, uint32_t n) {
    if (n < 2) return Outcome::exact;
    const Affine m = toDevice();
    if (!inPath_ && !furtherKinds_ && (n == 3 || n == 4) && !patternFills()) {
        Point corners[4];
        // A triangle repeats its last point as the fourth corner: points 0, 1, 2, 2.
        for (uint32_t i = 0; i < 4; ++i) corners[i] = m.apply(points[i < n ? i : n - 1]);
        // Corners that are not convex, such as those of a four-sided figure crossing itself, take
        // the general way below, where the filling mode applies.
        if (isConvex(corners, 4)) {
            bool approximated = false;
            const Stroke st = stroke(&approximated);
            const Fill f = fill(&approximated);
            if (!painter_.quad(corners, st, f)) return Outcome::noMemory;
            return outcome(approximated);
        }
    }
    const uint32_t count = n;
    return polyPolygon(points, &count, 1);
}

Outcome Playback::polyPolygon(const Point* points, const uint32_t* counts, uint32_t outlines) {
    const Affine m = toDevice();
    Figures& figures = scratch();
    uint32_t at = 0;
    for (uint32_t k = 0; k < outlines; ++k) {
        if (counts[k] < 2) {
            // A skipped outline's points still have to be stepped over. With counts of 1 and 3,
            // the second outline is points 1 to 3.
            at += counts[k];
            continue;
        }
        for (uint32_t i = 0; i < counts[k]; ++i, ++at) {
            const Point d = m.apply(points[at]);
            if (!(i == 0 ? figures.moveTo(d) : figures.lineTo(d))) return Outcome::noMemory;
        }
        figures.close();
    }
    // All outlines are drawn as one shape, so that the filling mode decides over them together and
    // one inside another can make a hole.
    return drawFigures(figures, true);
}

Outcome Playback::polyPolyline(const Point* points, const uint32_t* counts, uint32_t lines) {
    if (furtherKinds_) {
        // One path of open figures, or figures added to the open path.
        const Affine m = toDevice();
        Figures& local = scratch();
        Figures& into = inPath_ ? path_ : local;
        uint32_t at = 0;
        for (uint32_t k = 0; k < lines; ++k) {
            for (uint32_t i = 0; i < counts[k]; ++i, ++at) {
                // Skips the point without leaving the loop, so that `at` still moves past it.
                if (counts[k] < 2) continue;
                const Point d = m.apply(points[at]);
                if (!(i == 0 ? into.moveTo(d) : into.lineTo(d))) return Outcome::noMemory;
            }
        }
        return finish(local, false);
    }
    Outcome worst = Outcome::exact;
    uint32_t at = 0;
    for (uint32_t k = 0; k < lines; ++k) {
        // Each line is drawn by itself and the worst outcome is reported; running out of memory
        // stops the rest.
        worst = worse(worst, polyline(points + at, counts[k]));
        if (worst == Outcome::noMemory) return worst;
        at += counts[k];
    }
    return worst;
}

Outcome Playback::rectangle(const Box& box) {
    const Affine m = toDevice();
    // In a path, or with a pattern brush, the rectangle has to be figures; otherwise it is one
    // quad, with the further kinds too.
    if (inPath_ || patternFills()) {
        Figures& figures = scratch();
        if (!addRectangle(figures, box, m)) return Outcome::noMemory;
        return drawFigures(figures, true);
    }
    // Puts the sides in order so that the corners run the same way round however the box was
    // given: left 10, top 20, right 0, bottom 5 becomes 0, 5, 10, 20.
    const Box b = normalised(box);
    const Point corners[4] = {m.apply(Point{b.left, b.top}), m.apply(Point{b.right, b.top}),
                              m.apply(Point{b.right, b.bottom}), m.apply(Point{b.left, b.bottom})};
    bool approximated = false;
    const Stroke st = stroke(&approximated);
    const Fill f = fill(&approximated);
    if (!painter_.quad(corners, st, f)) return Outcome::noMemory;
    return outcome(approximated);
}

Outcome Playback::roundRect(const Box& box, Point corner) {
    Figures& figures = scratch();
    // Has no shortcut of its own: the outline is built through the mapping as figures, and
    // drawFigures() collects or draws it.
    if (!addRoundRect(figures, box, corner, toDevice())) return Outcome::noMemory;
    return drawFigures(figures, true);
}

Outcome Playback::ellipse(const Box& box) {
    const Affine m = toDevice();
    // The painter's own ellipse has its radii along the device axes, so a map that turns or skews
    // goes by curves instead.
    if (!inPath_ && !furtherKinds_ && m.axisAligned() && !patternFills()) {
        bool approximated = false;
        const Stroke st = stroke(&approximated);
        const Fill f = fill(&approximated);
        // The corners are rounded to whole pixels before the centre and radii are taken: a box
        // from (0,0) to (9,5) at a scale of 0.5 reaches (5,3), not (4.5,2.5).
        const Box d = deviceBox(m, box);
        if (!painter_.ellipse(d.center(), d.radiusX(), d.radiusY(), st, f)) {
            return Outcome::noMemory;
        }
        return outcome(approximated);
    }
    Figures& figures = scratch();
    if (!addEllipse(figures, box, m)) return Outcome::noMemory;
    return drawFigures(figures, true);
}

Outcome Playback::arc(ArcKind kind, const Box& box, Point start, Point end) {
    const Affine m = toDevice();
    // The span is measured in logical coordinates, before the mapping; the sense in which a
    // mirroring map turns it is settled further down.
    const ArcSpan span = arcSpan(box, start, end, counterclockwise());
    Figures& figures = scratch();
    if (!addArc(figures, box, span, kind, m)) return Outcome::noMemory;
    // An open arc has no area, so a pattern brush matters only for pies and chords.
    if (inPath_ || furtherKinds_ || !m.axisAligned() || (kind != ArcKind::open && patternFills())) {
        return drawFigures(figures, kind != ArcKind::open);
    }
    // With axes along the device's, the outline is the model's own arc and the straight sides.
    bool approximated = false;
    if (kind != ArcKind::open) {
        const Fill f = fill(&approximated);
        // The curved outline is flattened for the fill alone; the stroke below draws the arc as a
        // true curve over it.
        if (!figures.fill(painter_, f, false, kFlatness, &approximated)) return Outcome::noMemory;
    }
    const Stroke st = stroke(&approximated);
    const Box d = deviceBox(m, box);
    const Point c = d.center();
    const double rx = d.radiusX(), ry = d.radiusY();
    const Point from = m.apply(ellipsePoint(box, span.startAngle));
    const Point to = m.apply(ellipsePoint(box, span.startAngle + span.sweep));
    bool drawn;
    // For a full turn both ends are the same point, and an arc between them could not be told from
    // an empty one, so the whole ellipse is drawn. The small margin allows for rounding in the
    // sweep.
    if (std::fabs(span.sweep) >= 2 * kPi - 1e-9) {
        drawn = painter_.ellipse(c, rx, ry, st, Fill());
    } else {
        // The model's arc turns counterclockwise on the device; a map that mirrors turns the
        // span's sense over.
        const bool ccw = (span.sweep > 0) == (m.determinant() > 0);
        // The painter gets no sense of turning, only two ends. For a clockwise arc the ends are
        // exchanged, which covers the same piece of the ellipse.
        drawn = ccw ? painter_.arc(c, rx, ry, from, to, st) : painter_.arc(c, rx, ry, to, from, st);
    }
    if (!drawn) return Outcome::noMemory;
    // The straight sides use the same ends as the arc, so that the three strokes meet.
    if (kind == ArcKind::pie && (!painter_.line(c, from, st) || !painter_.line(to, c, st))) {
        return Outcome::noMemory;
    }
    if (kind == ArcKind::chord && !painter_.line(to, from, st)) return Outcome::noMemory;
    return outcome(approximated);
}

Outcome Playback::arcTo(const Box& box, Point start, Point end) {
    const ArcSpan span = arcSpan(box, start, end, counterclockwise());
    Figures& local = scratch();
    Figures* into = target(local, true);
    if (into == nullptr || !addArc(*into, box, span, ArcKind::open, toDevice(), true)) {
        return Outcome::noMemory;
    }
    // The new position is the point on the ellipse where the arc stops, not `end`, which only
    // gives a direction from the centre and need not lie on the curve.
    state().position = ellipsePoint(box, span.startAngle + span.sweep);
    return finish(local, false);
}

Outcome Playback::angleArc(Point center, double radius, double startDegrees, double sweepDegrees) {
    const Box box{center.x - radius, center.y - radius, center.x + radius, center.y + radius};
    const double a = startDegrees * kPi / 180, sweep = sweepDegrees * kPi / 180;
    // Tested before target(), so that an angle that is not finite adds nothing to the path and
    // leaves the position alone.
    if (!std::isfinite(a) || !std::isfinite(sweep)) return Outcome::exact;
    // The sweep is held to one full turn either way: 450 degrees become 360. The position set
    // below follows from the sweep as limited here.
    const ArcSpan span{a, sweep > 2 * kPi ? 2 * kPi : sweep < -2 * kPi ? -2 * kPi : sweep};
    Figures& local = scratch();
    Figures* into = target(local, true);
    if (into == nullptr || !addArc(*into, box, span, ArcKind::open, toDevice(), true)) {
        return Outcome::noMemory;
    }
    state().position = ellipsePoint(box, span.startAngle + span.sweep);
    return finish(local, false);
}

Outcome Playback::setPixel(Point p, uint32_t color) {
    bool approximated = false;
    const uint32_t rgb = rgbOf(color, &approximated);
    // Drawn at once even inside a path bracket, since a pixel is not part of a path. The raster
    // operation is not applied to it.
    if (!painter_.pixel(toDevice().apply(p), rgb)) return Outcome::noMemory;
    return outcome(approximated);
}

Outcome Playback::patBlt(const Box& box, uint32_t rop) {
    // A copy, so that the black or white brush put in its place below does not change the one
    // selected.
    Brush brush = state().brush;
    if (rop == kBlackness || rop == kWhiteness) {
        brush = Brush();
        brush.color = rop == kBlackness ? 0 : 0xFFFFFF;
    } else if (rop != kPatCopy || drawsPattern(brush)) {
        // Any other operation is an image's, and so is a pattern brush's.
        ImageCall call;
        call.corners[0] = Point{box.left, box.top};
        call.corners[1] = Point{box.right, box.top};
        // The third corner is the bottom left one: the image call takes the origin and the ends of
        // its two sides, not the corners in turn.
        call.corners[2] = Point{box.left, box.bottom};
        call.rop = rop;
        return image(call);
    }
    const Affine m = toDevice();
    const Point corners[4] = {m.apply(Point{box.left, box.top}), m.apply(Point{box.right, box.top}),
                              m.apply(Point{box.right, box.bottom}),
                              m.apply(Point{box.left, box.bottom})};
    bool approximated = false;
    // A blit is painted whatever the pen's mixing mode.
    DcState& s = state();
    const int32_t rop2 = s.rop2;
    // Without this a state set to kRopNop would make the fill invisible and lose the blit. Nothing
    // returns before the old operation is put back, so the state leaves here unchanged.
    s.rop2 = kRopCopyPen;
    const Fill f = fill(brush, &approximated);
    s.rop2 = rop2;
    if (!painter_.quad(corners, Stroke(), f)) return Outcome::noMemory;
    return outcome(approximated);
}

Outcome Playback::fillRects(const Box* rects, uint32_t n, const Brush& brush) {
    const Affine m = toDevice();
    bool approximated = false;
    // One fill serves all the rectangles, since the state does not change between them. The empty
    // Stroke leaves them without an outline, whatever pen is selected.
    const Fill f = fill(brush, &approximated);
    for (uint32_t i = 0; i < n; ++i) {
        const Box& b = rects[i];
        const Point corners[4] = {m.apply(Point{b.left, b.top}), m.apply(Point{b.right, b.top}),
                                  m.apply(Point{b.right, b.bottom}),
                                  m.apply(Point{b.left, b.bottom})};
        if (!painter_.quad(corners, Stroke(), f)) return Outcome::noMemory;
    }
    return outcome(approximated);
}

Outcome Playback::gradient(int32_t mode, const GradientVertex* vertices, uint32_t vertexCount,
                           const uint32_t* meshes, uint32_t meshCount) {
    if (!furtherKinds_) return Outcome::passedOver;
    BlockArray<Point> points;
    BlockArray<VecGradientColor> colors;
    // Room for all vertices is made first, so that the pushes below cannot fail halfway. Points
    // and colours stay in the same order, so one vertex index finds both.
    if (!points.reserve(vertexCount) || !colors.reserve(vertexCount)) return Outcome::noMemory;
    const Affine m = toDevice();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const GradientVertex& v = vertices[i];
        points.push(m.apply(v.at));
        colors.push(VecGradientColor{v.red, v.green, v.blue, v.alpha});
    }
    if (!painter_.gradient(mode, points.data(), colors.data(), vertexCount, meshes, meshCount))
        return Outcome::noMemory;
    return outcome(false);
}

Outcome Playback::beginPath() {
    // A path left from before is discarded, finished or not, and its flags with it, so that an
    // earlier widening or a drop over budget is not counted against the new one.
    path_.clear();
    inPath_ = true;
    widened_ = false;
    pathDropped_ = false;
    return Outcome::exact;
}

Outcome Playback::endPath() {
    // The figures stay in path_. Drawing, flattening and widening wait for this flag to be false.
    inPath_ = false;
    return Outcome::exact;
}

Outcome Playback::closeFigure() {
    if (inPath_) path_.close();
    return Outcome::exact;
}

Outcome Playback::abortPath() {
    // Works inside the bracket as well as after it: the figures are discarded without being drawn.
    path_.clear();
    inPath_ = false;
    widened_ = false;
    pathDropped_ = false;
    return Outcome::exact;
}

Outcome Playback::fillPath() {
    return drawPath(true, false);
}

Outcome Playback::strokePath() {
    return drawPath(false, true);
}

Outcome Playback::strokeAndFillPath() {
    return drawPath(true, true);
}

// Draws the finished path with the pen, brush and mapping scale of this moment, while its points
// keep the mapping they were recorded with. Past the first check the path is used up on each way
// out, failures included, so a second call finds it empty.
Outcome Playback::drawPath(bool filled, bool stroked) {
    if (inPath_) return Outcome::exact;  // the platform draws only a finished path
    // The figures were released when the budget refused them. That is reported here in place of a
    // drawing, and the flag is cleared so that it is reported once.
    if (pathDropped_) {
        path_.clear();
        widened_ = false;
        pathDropped_ = false;
        return Outcome::overBudget;
    }
    bool approximated = widened_;
    // A widened path filled alone stands for its stroke's outline: the stroke drawn in the
    // brush's colour.
    const bool outline = filled && !stroked && widened_;
    const Fill f = filled ? fill(&approximated) : Fill();
    Stroke st = stroked || outline ? stroke(&approximated) : Stroke();
    bool ok = true;
    if (outline) {
        // The outline needs both tools: the pen gives its width and the brush its colour, so a
        // null pen or a null brush leaves nothing to see. The colour goes into both forms of the
        // pen, as either may be the one drawn.
        st.visible = st.visible && f.visible;
        st.pen.lopnColor = f.brush.lbColor;
        st.geometricPen.stroke.color = f.brush.lbColor;
    }
    if (furtherKinds_) {
        // A path reaching past the view is flattened where it is cut: no more than a fill's.
        if (!budget_.fits(kFlattenedPointCost * path_.flattenedSize(kFlatness))) {
            path_.clear();
            widened_ = false;
            return Outcome::overBudget;
        }
        if (stroked && filled) path_.closeAll();  // the outline drawn is the filled one's, closed
        // For an outline the brush has already given its colour to the stroke, so the inside is
        // left unfilled.
        ok = painter_.path(path_.points(), path_.types(), path_.size(), st, outline ? Fill() : f,
                           state().polyFillMode == kWinding);
        path_.clear();
        widened_ = false;
        return ok ? outcome(approximated) : Outcome::noMemory;
    }
    if (!outline && filled) {
        // The flattened outlines are the fill's to hold for a moment.
        if (!budget_.fits(kFlattenedPointCost * path_.flattenedSize(kFlatness))) {
            path_.clear();
            widened_ = false;
            return Outcome::overBudget;
        }
        if (stroked) path_.closeAll();  // the outline drawn is the filled one's, closed
        ok = path_.fill(painter_, f, state().polyFillMode == kWinding, kFlatness, &approximated);
    }
    // After the fill, so that the line lies over its edge. If the fill ran out of memory the
    // stroke is not tried.
    if (ok && (stroked || outline)) ok = path_.stroke(painter_, st);
    path_.clear();
    widened_ = false;
    return ok ? outcome(approximated) : Outcome::noMemory;
}

// The budget is asked before any copy is made, so a refusal leaves the path curved but whole,
// ready to be drawn. With a Point of 16 bytes the cost is 2 * (16 + 1 + 4) = 42 bytes a point, so
// 1000 flattened points need 42000.
Outcome Playback::flattenPath() {
    if (inPath_) return Outcome::exact;
    // The path's points and their flattened copy, held at once.
    if (!budget_.fits(kFlattenedPointCost * path_.flattenedSize(kFlatness))) {
        return Outcome::overBudget;
    }
    return path_.flatten(kFlatness) ? Outcome::exact : Outcome::noMemory;
}

Outcome Playback::widenPath() {
    if (inPath_) return Outcome::exact;
    // Only a flag is set and the points are left as they are. drawPath() reads it, so that a fill
    // without a stroke draws the path's line in the brush's colour.
    widened_ = true;
    return Outcome::approximated;
}

bool Playback::markFrame(Point topLeft, Point bottomRight) {
    // The corners are handed on as given, without toDevice(). The second is not tried once the
    // first has failed.
    return painter_.frameCorner(topLeft) && painter_.frameCorner(bottomRight);
}

}  // namespace vec::playback
