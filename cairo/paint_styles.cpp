// paint_styles.cpp: pens and brushes as Cairo draws them (see paint_styles.h).
#include "cairo/paint_styles.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace vec::native {
namespace {

// The platform's cosmetic dash patterns in pixels: dash, dot, dash-dot, dash-dot-dot.
constexpr double kDash[] = {18, 6};
constexpr double kDot[] = {3, 3};
// As in the other patterns, the lengths alternate between drawn and skipped, beginning with drawn.
// Here 9 pixels are drawn, 6 skipped, 3 drawn and 6 skipped, and the pattern repeats after 24.
constexpr double kDashDot[] = {9, 6, 3, 6};
constexpr double kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The hatches of 8 by 8 pixels, a row a byte, the leftmost pixel the highest bit, laid from the
// device's origin.
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// The shift picks the part of the COLORREF: 0 for red, 8 for green, 16 for blue. The result runs
// from 0 to 1, as Cairo wants it.
double channel(COLORREF color, int shift) {
    return ((color >> shift) & 0xFF) / 255.0;
}

// The 128-bit type leaves room for a product of two 64-bit numbers. For a = 3 and b = 2 it gives 8
// / 4 = 2, and for a = -3 it gives -4 / 4 = -1, so halves go up on both sides of zero.
int64_t roundedQuotient(__int128 a, int64_t b) {
    // floor((2a + b) / 2b) for b > 0: a / b rounded half up.
    __int128 num = 2 * a + b, den = 2 * static_cast<__int128>(b);
    __int128 q = num / den;
    // C++ division cuts toward zero, which is one too high for a negative quotient with a
    // remainder. For a = -5 and b = 4, -6 / 8 gives 0 and is lowered to -1.
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return static_cast<int64_t>(q);
}

// Runs of set pixels along one line, added to Cairo's path as rectangles.
class PixelRuns {
  public:
    PixelRuns(cairo_t* cr, bool alongX) : cr_(cr), alongX_(alongX) {}
    // The last run is still pending when the walk ends, so the destructor adds it. The object must
    // be gone before the path is filled, which hardSegment ensures by keeping it local.
    ~PixelRuns() { flush(); }
    // x_ and y_ hold the low end of the run, whichever way the line goes. A run of 5 to 7 grows to
    // 8 at its far end, or to 4 by moving its start down; any other pixel ends it and starts a new
    // one.
    void set(int64_t x, int64_t y) {
        if (count_ > 0 &&
            (alongX_ ? (y == y_ && x == x_ + count_) : (x == x_ && y == y_ + count_))) {
            ++count_;
            return;
        }
        if (count_ > 0 && (alongX_ ? (y == y_ && x == x_ - 1) : (x == x_ && y == y_ - 1))) {
            // Going the other way along the axis.
            alongX_ ? --x_ : --y_;
            ++count_;
            return;
        }
        flush();
        x_ = x, y_ = y, count_ = 1;
    }
    void flush() {
        if (count_ == 0) return;
        if (alongX_) {
            // The rectangle lies on whole pixel edges, so the fill covers exactly the pixels of
            // the run.
            cairo_rectangle(cr_, static_cast<double>(x_), static_cast<double>(y_),
                            static_cast<double>(count_), 1);
        } else {
            cairo_rectangle(cr_, static_cast<double>(x_), static_cast<double>(y_), 1,
                            static_cast<double>(count_));
        }
        count_ = 0;
    }

  private:
    cairo_t* cr_;
    bool alongX_;
    int64_t x_ = 0, y_ = 0, count_ = 0;
};

// The pen's dash pattern as a position along it, in whole pixels.
struct DashWalk {
    // Borrowed from the pen, which has to outlive the walk.
    const double* dashes;
    int count;
    // The sum of the dash lengths. It must be above zero whenever count is, because `on` takes a
    // remainder by it.
    int64_t total;
    // How many steps of the outline lie before the current segment. hardSegment moves it on.
    int64_t position;

    // Finds the dash that holds the step by taking off one length after another; those with an
    // even index are drawn. With lengths 9, 6, 3, 6, step 10 leaves 1 in the second length and is
    // skipped, while step 16 leaves 1 in the third and is drawn.
    bool on(int64_t step) const {
        if (count == 0) return true;
        int64_t at = (position + step) % total;
        for (int i = 0; i < count; ++i) {
            if (at < static_cast<int64_t>(dashes[i])) return i % 2 == 0;
            at -= static_cast<int64_t>(dashes[i]);
        }
        return false;
    }
};

// The pixels of the line from a to b, its last one left out, as the platform's line draws
// them; only the steps that land in the image are walked.
void hardSegment(cairo_t* cr, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width,
                 int32_t height, DashWalk& dash) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // The line takes one pixel per step along its longer axis, the major one, and the minor
    // coordinate follows by rounding. Ties count as along x.
    const bool alongX = adx >= ady;
    const int64_t n = alongX ? adx : ady;
    // A segment within one pixel has no step, as its last pixel is left out, so it draws nothing
    // and doesn't move the dash on.
    if (n == 0) return;
    const int64_t major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const int64_t majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorDelta = alongX ? dy : dx;
    const int64_t majorSize = alongX ? width : height, minorSize = alongX ? height : width;
    // The steps whose major coordinate lies in the image.
    int64_t first = majorStep > 0 ? -major0 : major0 - (majorSize - 1);
    // Solves major0 + majorStep * i for the image's range. In an image 100 wide, a line from x =
    // -50 to 200 has its first step at 50 and its last at 149, which are pixels 0 and 99.
    int64_t last = majorStep > 0 ? majorSize - 1 - major0 : major0;
    if (first < 0) first = 0;
    if (last > n - 1) last = n - 1;
    // And those whose minor coordinate can (a pixel of margin for the rounding).
    if (minorDelta != 0) {
        // The steps at which the minor coordinate passes -1 and minorSize + 1. For a falling minor
        // coordinate they come out in reverse, hence the swap.
        const double perStep = static_cast<double>(minorDelta) / n;
        double lo = (-1.0 - minor0) / perStep, hi = (minorSize + 1.0 - minor0) / perStep;
        if (lo > hi) std::swap(lo, hi);
        // Limited before the cast, since a double too large for the integer has no defined
        // conversion. Starting at n leaves the loop empty, as does an end of -1 on the next line.
        if (lo > first) first = lo > static_cast<double>(n) ? n : static_cast<int64_t>(lo);
        if (hi < last) last = hi < -1.0 ? -1 : static_cast<int64_t>(hi) + 1;
        if (last > n - 1) last = n - 1;
    } else if (minor0 < 0 || minor0 >= minorSize) {
        // The line runs parallel to the major axis outside the image, so no step is walked.
        last = -1;
    }
    PixelRuns runs(cr, alongX);
    for (int64_t i = first; i <= last; ++i) {
        // The step counts from the segment's true start and not from the first visible one, so
        // skipping steps outside the image doesn't shift the dashes.
        if (!dash.on(i)) continue;
        const int64_t major = major0 + majorStep * i;
        const int64_t minor = minor0 + roundedQuotient(static_cast<__int128>(i) * minorDelta, n);
        const int64_t x = alongX ? major : minor, y = alongX ? minor : major;
        // The range above has a margin for rounding, so single pixels can still fall outside and
        // are dropped here.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        runs.set(x, y);
    }
    // The whole length counts, including steps outside the image, which keeps the pattern in place
    // on the next segment.
    dash.position += n;
}

// Turns an outline coordinate back into its pixel by removing the offset and rounding to the
// nearest. With the offset 0.49609375, the coordinate 10.49609375 gives 10.
int64_t deviceOf(double v, double offset) {
    return static_cast<int64_t>(std::floor(v - offset + 0.5));
}

// Draws a thin line pixel by pixel instead of letting Cairo stroke it. Cairo's path serves twice:
// first to cut and flatten the outline, then, once emptied, to collect the pixel runs that are
// filled in one go at the end.
void hardOutline(CairoPass& pass, const Outline& outline, const PenStyle& pen) {
    cairo_t* cr = pass.cr;
    if (!outline.toCairo(cr, false)) {
        pass.outOfMemory = true;
        return;
    }
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    if (flat == nullptr || flat->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(flat);
        return;
    }
    // One walk serves the whole outline, so the dashes run on around corners and into further
    // figures instead of starting anew at each segment.
    DashWalk dash{pen.dashes, pen.dashCount, 0, 0};
    for (int i = 0; i < pen.dashCount; ++i) dash.total += static_cast<int64_t>(pen.dashes[i]);
    int64_t sx = 0, sy = 0, cx = 0, cy = 0;
    // The length in a header counts the header and its points, so adding it leads to the next
    // element.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        switch (d.header.type) {
            case CAIRO_PATH_MOVE_TO:
                sx = cx = deviceOf(flat->data[i + 1].point.x, pass.offset);
                sy = cy = deviceOf(flat->data[i + 1].point.y, pass.offset);
                break;
            case CAIRO_PATH_LINE_TO: {
                const int64_t x = deviceOf(flat->data[i + 1].point.x, pass.offset);
                const int64_t y = deviceOf(flat->data[i + 1].point.y, pass.offset);
                hardSegment(cr, cx, cy, x, y, pass.width, pass.height, dash);
                cx = x, cy = y;
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                // The closing edge has no point of its own and runs to the start kept in sx and
                // sy.
                hardSegment(cr, cx, cy, sx, sy, pass.width, pass.height, dash);
                cx = sx, cy = sy;
                break;
            default:
                break;
        }
    }
    cairo_path_destroy(flat);
    setColor(cr, pen.color);
    // Runs may overlap where the outline crosses or retraces itself. The winding rule keeps such
    // pixels filled, where even-odd could leave holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

}  // namespace

// Without a pen, or with a null one that isn't selected, the returned style has draws false, and
// strokeOutline then does nothing.
PenStyle penStyle(const VecPen* pen, bool selected) {
    PenStyle style = {false, 0, 1, nullptr, 0};
    if (pen == nullptr) return style;
    const LOGPEN& p = pen->logPen;
    uint32_t line = p.lopnStyle & PS_STYLE_MASK;
    // Comes before the PS_NULL test, so a selected object shows a dotted line even if its pen is
    // invisible. The width is forced to 1 below, as wider pens would lose the dots.
    if (selected) line = PS_DOT;
    if (line == PS_NULL) return style;
    style.draws = true;
    style.color = p.lopnColor;
    const int32_t width = selected ? 1 : p.lopnWidth.x;
    if (width > 1) {
        // Wide cosmetic pens draw solid, with round ends and joins.
        style.width = width;
        return style;
    }
    switch (line) {
        case PS_DASH:
            // The dash tables have static lifetime, so a PenStyle can be copied and kept without
            // owning anything.
            style.dashes = kDash, style.dashCount = 2;
            break;
        case PS_DOT:
            style.dashes = kDot, style.dashCount = 2;
            break;
        case PS_DASHDOT:
            style.dashes = kDashDot, style.dashCount = 4;
            break;
        case PS_DASHDOTDOT:
            style.dashes = kDashDotDot, style.dashCount = 6;
            break;
        default:
            break;
    }
    return style;
}

// Turns a stroke record into device units. False means there is nothing to draw, either for the
// null style or for a dash list that doesn't fit its record; `out` may be partly filled by then
// and must not be used.
bool strokeStyle(const VecStroke& stroke, double scale, StrokeStyle* out) {
    uint32_t line = stroke.style & 0x0F;
    if (line == PS_NULL) return false;
    // Inside-frame and styles beyond the user style are drawn solid, so only the numbered dash
    // styles and PS_USERSTYLE reach the dash code below.
    if (line == PS_INSIDEFRAME || line > PS_USERSTYLE) line = PS_SOLID;
    auto device = [](double length) {
        // The negated test sends NaN to 0 along with zero and negative lengths. Others are rounded
        // to whole pixels and capped at the largest 32-bit integer.
        if (!(length > 0)) return 0.0;
        if (length >= 2147483647.0) return 2147483647.0;
        return std::floor(length + 0.5);
    };
    double width = device(stroke.width * scale);
    // A width that rounds to nothing still draws one pixel.
    if (width < 1) width = 1;
    out->color = stroke.color;
    out->width = width;
    const uint32_t cap = stroke.style & PS_ENDCAP_MASK;
    out->cap = cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
               : cap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT
                                       : CAIRO_LINE_CAP_ROUND;
    const uint32_t join = stroke.style & PS_JOIN_MASK;
    out->join = join == PS_JOIN_BEVEL   ? CAIRO_LINE_JOIN_BEVEL
                : join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                        : CAIRO_LINE_JOIN_ROUND;
    // Cairo needs a limit of at least 1 to make sense of a mitre. Smaller values and NaN fall back
    // to 10.
    out->miterLimit = stroke.miterLimit >= 1 ? stroke.miterLimit : 10;
    out->dashCount = 0;
    // The platform's own styles are in multiples of the width.
    static const double kGeometric[4][6] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
    static const int kGeometricCount[4] = {2, 2, 4, 6};
    if (line >= PS_DASH && line <= PS_DASHDOTDOT) {
        out->dashCount = kGeometricCount[line - 1];
        for (int i = 0; i < out->dashCount; ++i) out->dashes[i] = kGeometric[line - 1][i] * width;
    } else if (line == PS_USERSTYLE) {
        const int32_t count = stroke.dashCount;
        // The count is held to 1 to 16 before it is multiplied, and the record's size must then
        // cover that many 4-byte floats, so the loop below doesn't read past its end.
        if (count < 1 || count > 16 ||
            stroke.size < static_cast<int32_t>(sizeof(VecStroke) + 4 * count)) {
            return false;
        }
        const float* dashes = VEC_STROKE_DASHES(&stroke);
        bool any = false;
        for (int32_t i = 0; i < count; ++i) {
            out->dashes[i] = device(dashes[i] * scale);
            // Cairo puts the context into an error state when given dashes that are all zero, so
            // it matters to know whether one is left after rounding.
            any = any || out->dashes[i] != 0;
        }
        // Dashes that all round to nothing draw solid. An odd count repeats, as the
        // platform's pattern does.
        out->dashCount = any ? count : 0;
    }
    return true;
}

// Replaces whatever source was set, patterns included, with an opaque colour.
void setColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, channel(color, 0), channel(color, 8), channel(color, 16));
}

// A null pen keeps the one in force, so an object without its own is drawn with the last pen set
// in the pass.
void usePen(CairoPass& pass, const VecPen* pen, bool selected) {
    if (pen != nullptr) pass.pen = penStyle(pen, selected);
}

// A null brush keeps the last one, even for a selected object. Selection replaces the style, hatch
// and colour of the pass's copy and leaves the stored brush as it is.
void useBrush(CairoPass& pass, const VecBrush* brush, bool selected, COLORREF hatchColor) {
    if (brush == nullptr) return;
    pass.brush = brush->logBrush;
    if (selected) {
        pass.brush.lbStyle = BS_HATCHED;
        pass.brush.lbHatch = HS_BDIAGONAL;
        pass.brush.lbColor = hatchColor;
    }
}

// Makes the brush the Cairo source. On false the source is still the earlier one, so the caller
// must skip the fill or set a colour itself, as drawImage does with white.
bool setBrush(CairoPass& pass) {
    const uint32_t style = pass.brush.lbStyle;
    ULONG_PTR hatch = pass.brush.lbHatch;
    const COLORREF color = pass.brush.lbColor;
    if (style == BS_SOLID) {
        setColor(pass.cr, color);
        return true;
    }
    if (style != BS_HATCHED) return false;  // hollow, and the patterns the drawing cannot hold
    // The hatch becomes an index into the six rows of kHatches, so a value beyond the last is
    // replaced.
    if (hatch > HS_DIAGCROSS) hatch = HS_HORIZONTAL;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tile);
        return false;
    }
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    // A COLORREF has red in its lowest byte and the Cairo pixel has blue there, so the two change
    // places: 0x0000FF becomes 0xFFFF0000.
    const uint32_t argb =
        0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        // Pixel x = 0 tests bit 7 and x = 7 tests bit 0. Clear bits become fully transparent
        // pixels, so what lies below shows between the hatch lines.
        for (int x = 0; x < 8; ++x) row[x] = (kHatches[hatch][y] >> (7 - x)) & 1 ? argb : 0;
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference to the tile, and the context later holds one to the
    // pattern, so both can be released here as soon as they are handed on.
    cairo_surface_destroy(tile);
    // Repeating the tile across the surface, rather than from each shape's corner, makes the
    // hatches of neighbouring shapes line up.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(pass.cr, pattern);
    cairo_pattern_destroy(pattern);
    return true;
}

// Fills with the source already set on the context, so setBrush or setColor has to come first. The
// fill uses up the path.
void fillOutline(CairoPass& pass, const Outline& outline, cairo_fill_rule_t rule) {
    if (!outline.toCairo(pass.cr, true)) {
        pass.outOfMemory = true;
        return;
    }
    cairo_set_fill_rule(pass.cr, rule);
    cairo_fill(pass.cr);
}

void strokeOutline(CairoPass& pass, const Outline& outline, const PenStyle& pen) {
    if (!pen.draws || outline.empty()) return;
    // Thin lines in an image without antialiasing are drawn as pixel runs. PDF pages, antialiased
    // images and wider pens go on to Cairo's own stroke.
    if (pass.raster && !pass.antialias && pen.width <= 1) {
        hardOutline(pass, outline, pen);
        return;
    }
    cairo_t* cr = pass.cr;
    if (!outline.toCairo(cr, false)) {
        pass.outOfMemory = true;
        return;
    }
    setColor(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    const bool wide = pen.width > 1;
    // Thin lines get flat ends because round ones would lengthen each dash and close the gaps.
    cairo_set_line_cap(cr, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    cairo_set_dash(cr, pen.dashes, pen.dashCount, 0);
    cairo_stroke(cr);
    // The dash setting stays on the context, so it is cleared to keep later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void strokeGeometric(CairoPass& pass, const Outline& outline, const StrokeStyle& stroke) {
    if (outline.empty()) return;
    // strokeStyle gives a width of at least 1, so this catches exactly the thinnest lines. Their
    // cap, join and mitre limit are not used. The pen borrows the stroke's dash array for the
    // length of the call.
    if (stroke.width <= 1) {
        // One pixel wide: as a cosmetic pen draws it.
        PenStyle pen = {true, stroke.color, 1, stroke.dashes, stroke.dashCount};
        strokeOutline(pass, outline, pen);
        return;
    }
    cairo_t* cr = pass.cr;
    if (!outline.toCairo(cr, false)) {
        pass.outOfMemory = true;
        return;
    }
    setColor(cr, stroke.color);
    cairo_set_line_width(cr, stroke.width);
    cairo_set_line_cap(cr, stroke.cap);
    cairo_set_line_join(cr, stroke.join);
    cairo_set_miter_limit(cr, stroke.miterLimit);
    cairo_set_dash(cr, stroke.dashes, stroke.dashCount, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Paints one pixel and ignores positions outside the image. It replaces the current path and the
// Cairo source, so a brush set earlier has to be set again before the next fill.
void setPixel(CairoPass& pass, int32_t x, int32_t y, COLORREF color) {
    if (x < 0 || y < 0 || x >= pass.width || y >= pass.height) return;
    cairo_new_path(pass.cr);
    cairo_rectangle(pass.cr, x, y, 1, 1);
    setColor(pass.cr, color);
    cairo_fill(pass.cr);
}

}  // namespace vec::native
