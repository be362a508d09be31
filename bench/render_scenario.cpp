// render_scenario.cpp: Ko_VecRealizeDC of the layered drawing into a 1024 x 1024 DIB section,
// against its floor: the same GDI calls issued straight from a list made beforehand, holding
// the device points, the texts and GDI objects made in advance. The floor's list follows the
// renderer's own choices (which pen, brush and font is selected when), so both draw the same
// pixels, which the scenario checks; what the floor leaves out is the projection, the reading
// of the drawing and the making and comparing of GDI objects.
#include <cstring>
#include <vector>

#include "geometry/device_units.h"
#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

// One prepared GDI call; kind decides which other fields count. A select uses object, textColor
// uses color, and a pixel uses points[0] with color. A line or ellipse uses two points, a polygon
// all four, and text uses points[0], string and length.
struct FloorOp {
    enum Kind { select, textColor, line, pixel, polygon, ellipse, text } kind;
    HGDIOBJ object;
    POINT points[4];
    COLORREF color;
    const char* string;
    int length;
};

// GDI objects made once, before the floor's timed runs, one per description.
template <class Description>
class ObjectCache {
  public:
    // The cache owns its objects, so none of them may still be selected into a device context when
    // it is destroyed; GDI does not delete a selected pen or brush properly.
    ~ObjectCache() {
        for (auto& entry : entries_) DeleteObject(entry.object);
    }
    // Searches linearly and calls make only when no earlier description matches byte for byte, so
    // equal requests share one handle. The search costs nothing in the timed runs because it
    // happens while the list is built.
    template <class Make>
    HGDIOBJ get(const Description& wanted, Make&& make) {
        for (auto& entry : entries_) {
            if (std::memcmp(&entry.description, &wanted, sizeof wanted) == 0) return entry.object;
        }
        entries_.push_back(Entry{wanted, make(wanted)});
        return entries_.back().object;
    }

  private:
    struct Entry {
        Description description;
        HGDIOBJ object;
    };
    std::vector<Entry> entries_;
};

// The list of calls the renderer makes for a drawing, with its choices of GDI objects.
class Floor {
  public:
    // Projects every object up front, in array order, which is also the order of drawing. The
    // transform and projection must be set up before the loop because add reads both. The handle
    // is kept by pointer and must outlive the list.
    explicit Floor(VecHandle* handle) : handle_(handle) {
        Ko_VecTransformInit(&transform_, handle);
        Ko_VecProjectionInit(&projection_, handle);
        for (int32_t i = 0; i < handle->objects.count; ++i) {
            add(*static_cast<const VecObject*>(Ko_VecArrayGet(&handle->objects, i)));
        }
    }

    size_t size() const { return ops_.size(); }

    // Plays the list into dc. Each call starts from the same stock pen, font and brush, so
    // repeated runs draw alike and an object whose pen, brush or font record is null finds a known
    // one selected. The viewport and background colour are read from the handle here, not stored
    // in the list.
    void draw(HDC dc) const {
        SetBkMode(dc, TRANSPARENT);
        HRGN clip = CreateRectRgnIndirect(&handle_->viewport);
        if (clip != nullptr) SelectClipRgn(dc, clip);
        HGDIOBJ callersPen = SelectObject(dc, GetStockObject(WHITE_PEN));
        HGDIOBJ callersFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        HGDIOBJ callersBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        HBRUSH background = CreateSolidBrush(handle_->backgroundColor);
        FillRect(dc, &handle_->viewport, background);
        DeleteObject(background);
        for (const FloorOp& op : ops_) {
            switch (op.kind) {
                case FloorOp::select:
                    SelectObject(dc, op.object);
                    break;
                case FloorOp::textColor:
                    SetTextColor(dc, op.color);
                    break;
                case FloorOp::line:
                    MoveToEx(dc, op.points[0].x, op.points[0].y, nullptr);
                    LineTo(dc, op.points[1].x, op.points[1].y);
                    break;
                case FloorOp::pixel:
                    SetPixel(dc, op.points[0].x, op.points[0].y, op.color);
                    break;
                case FloorOp::polygon:
                    Polygon(dc, op.points, 4);
                    break;
                case FloorOp::ellipse:
                    Ellipse(dc, op.points[0].x, op.points[0].y, op.points[1].x, op.points[1].y);
                    break;
                case FloorOp::text:
                    TextOutA(dc, op.points[0].x, op.points[0].y, op.string, op.length);
                    break;
            }
        }
        // Takes the cached objects out of the device context again, which lets ObjectCache delete
        // them later. The flags tell whether the list selected any object of that kind.
        if (havePen_) SelectObject(dc, callersPen);
        if (haveFont_) SelectObject(dc, callersFont);
        if (haveBrush_) SelectObject(dc, callersBrush);
        if (clip != nullptr) {
            // SelectClipRgn works on a copy of the region, so the region itself is still ours to
            // delete; the null call takes the clipping off.
            SelectClipRgn(dc, nullptr);
            DeleteObject(clip);
        }
    }

  private:
    static POINT device(const VecPoint& p) {
        return POINT{vec::vecToDevice(p.x), vec::vecToDevice(p.y)};
    }

    // Record is not checked against the array, so the caller must pair them correctly. A null
    // result is passed on, and the use functions and penColor accept it.
    template <class Record>
    const Record* resource(const VecArray& array, int32_t index) const {
        return static_cast<const Record*>(Ko_VecArrayGet(&array, index));
    }

    void select(HGDIOBJ object) {
        FloorOp op = {};
        op.kind = FloorOp::select;
        op.object = object;
        ops_.push_back(op);
    }

    // Adds a selection only when the wanted pen differs from the last one listed, since pen_
    // mirrors what the device context will hold at this point of the playback. A null record
    // leaves the current pen in place. A selected object keeps its pen's width and colour but is
    // drawn dotted.
    void usePen(const VecPen* record, bool selected) {
        if (record == nullptr) return;
        LOGPEN wanted = record->logPen;
        if (selected) wanted.lopnStyle = PS_DOT;
        if (havePen_ && std::memcmp(&pen_, &wanted, sizeof wanted) == 0) return;
        select(pens_.get(wanted, [](const LOGPEN& d) { return CreatePenIndirect(&d); }));
        pen_ = wanted;
        havePen_ = true;
    }

    // Works as usePen does, except that for a selected object the whole brush is replaced by a
    // diagonal hatch in the colour given.
    void useBrush(const VecBrush* record, bool selected, COLORREF hatch) {
        if (record == nullptr) return;
        LOGBRUSH wanted = record->logBrush;
        if (selected) wanted = LOGBRUSH{BS_HATCHED, hatch, HS_BDIAGONAL};
        if (haveBrush_ && std::memcmp(&brush_, &wanted, sizeof wanted) == 0) return;
        select(brushes_.get(wanted, [](const LOGBRUSH& d) { return CreateBrushIndirect(&d); }));
        brush_ = wanted;
        haveBrush_ = true;
    }

    // The comparison covers the whole LOGFONTA, so a change of height or angle alone already needs
    // another font.
    void useFont(const LOGFONTA& wanted) {
        if (haveFont_ && std::memcmp(&font_, &wanted, sizeof wanted) == 0) return;
        select(fonts_.get(wanted, [](const LOGFONTA& d) { return CreateFontIndirectA(&d); }));
        font_ = wanted;
        haveFont_ = true;
    }

    static COLORREF penColor(const VecPen* pen) {
        return pen != nullptr ? pen->logPen.lopnColor : 0;
    }

    // Turns one object into list entries. Pens, brushes and fonts are chosen before the projection
    // is tried, so an object that the projection rejects adds no drawing call but can still leave
    // a selection behind for the objects after it. The type field decides which record layout the
    // reference is cast to.
    void add(const VecObject& object) {
        const VecHandle& h = *handle_;
        FloorOp op = {};
        bool selected = object.selected != 0;
        switch (object.type) {
            case VEC_LINE: {
                const auto& line = reinterpret_cast<const VecLineObject&>(object);
                const VecPen* pen = resource<VecPen>(h.pens, line.pen);
                usePen(pen, selected);
                VecLineInput p;
                if (!Ko_VecProjectionLine(handle_, &projection_, &transform_, &line, &p)) return;
                op.points[0] = device(p.startPoint);
                op.points[1] = device(p.endPoint);
                // LineTo leaves out its end point, so a line from (5, 5) to (5, 5) would draw
                // nothing. Such a line becomes a single pixel in the pen's colour instead.
                bool dot = op.points[0].x == op.points[1].x && op.points[0].y == op.points[1].y;
                op.kind = dot ? FloorOp::pixel : FloorOp::line;
                op.color = penColor(pen);
                break;
            }
            case VEC_POLYGON: {
                const auto& polygon = reinterpret_cast<const VecPolygonObject&>(object);
                const VecPen* pen = resource<VecPen>(h.pens, polygon.pen);
                usePen(pen, selected);
                // The hatch takes its colour from the pen record, or black when there is none.
                useBrush(resource<VecBrush>(h.brushes, polygon.brush), selected, penColor(pen));
                VecPolygonInput p;
                if (!Ko_VecProjectionPolygon(handle_, &projection_, &transform_, &polygon, &p,
                                             nullptr)) {
                    return;
                }
                for (int i = 0; i < 4; ++i) op.points[i] = device(p.cornerPoints[i]);
                op.kind = FloorOp::polygon;
                break;
            }
            case VEC_ELLIPTICAL: {
                const auto& ellipse = reinterpret_cast<const VecEllipticalObject&>(object);
                const VecPen* pen = resource<VecPen>(h.pens, ellipse.pen);
                usePen(pen, selected);
                useBrush(resource<VecBrush>(h.brushes, ellipse.brush), selected, penColor(pen));
                VecEllipticalInput p;
                if (!Ko_VecProjectionElliptical(handle_, &projection_, &transform_, &ellipse, &p)) {
                    return;
                }
                POINT c = device(p.centerPoint);
                int32_t rx = vec::vecToDevice(p.radii.x), ry = vec::vecToDevice(p.radii.y);
                // Ellipse wants a bounding box: centre (100, 50) with radii 20 and 10 gives the
                // corners (80, 40) and (120, 60).
                op.points[0] = POINT{c.x - rx, c.y - ry};
                op.points[1] = POINT{c.x + rx, c.y + ry};
                op.kind = FloorOp::ellipse;
                break;
            }
            case VEC_TEXT: {
                const auto& text = reinterpret_cast<const VecTextObject&>(object);
                const VecFont* font = resource<VecFont>(h.fonts, text.font);
                if (font != nullptr) {
                    // The product is worked out in double and then narrowed to float before the
                    // conversion; changing either step could move a height that lies on a rounding
                    // edge. With scale 1, extent 12 and projection scale 2, height is 24, negated
                    // is -24 and lfHeight becomes 24.
                    float height = static_cast<float>(static_cast<double>(h.scale.y) *
                                                      text.extent.y * projection_.scaleY);
                    int32_t negated = vec::vecToDevice(-static_cast<double>(height));
                    // A height that converts to zero or is negative drops the text before any font
                    // is selected. Zero must not reach lfHeight, where GDI takes it as a request
                    // for a default size.
                    if (negated >= 0) return;
                    LOGFONTA wanted = font->logFont;
                    wanted.lfHeight = -negated;
                    // Unsigned arithmetic lets negative angles wrap without undefined behaviour.
                    // GDI counts tenths of a degree, so 30 plus 15 gives 450, and -10 plus 0 wraps
                    // round to -100 once cast to LONG.
                    uint32_t angle = static_cast<uint32_t>(vec::vecToDevice(h.rotation.z)) +
                                     static_cast<uint32_t>(text.angle);
                    wanted.lfEscapement = static_cast<LONG>(angle * 10u);
                    wanted.lfOrientation = wanted.lfEscapement;
                    useFont(wanted);
                }
                VecTextInput p;
                if (!Ko_VecProjectionText(handle_, &projection_, &transform_, &text, &p)) return;
                // The colour goes in as an entry of its own just ahead of the text, even if the
                // previous text had the same one.
                FloorOp color = {};
                color.kind = FloorOp::textColor;
                color.color = text.color;
                ops_.push_back(color);
                op.kind = FloorOp::text;
                op.points[0] = device(p.position);
                // Points into the drawing's own text object instead of copying it, so the drawing
                // must stay unchanged while the list is in use.
                op.string = text.text;
                op.length = static_cast<int>(std::strlen(text.text));
                break;
            }
            default:
                return;  // the drawing holds no splines
        }
        ops_.push_back(op);
    }

    VecHandle* handle_;
    VecTransformInfo transform_;
    VecProjectionInfo projection_;
    std::vector<FloorOp> ops_;
    ObjectCache<LOGPEN> pens_;
    ObjectCache<LOGBRUSH> brushes_;
    ObjectCache<LOGFONTA> fonts_;
    // The last pen, brush and font put in the list. Each value means something only once its flag
    // below is true; until then the stock object chosen by draw is current.
    LOGPEN pen_ = {};
    LOGBRUSH brush_ = {};
    LOGFONTA font_ = {};
    bool havePen_ = false;
    bool haveBrush_ = false;
    bool haveFont_ = false;
};

}  // namespace

void renderScenario(Report& report) {
    const bool tiny = report.options().tiny;
    const DrawingMix mix = tiny ? kTinyRenderMix : kRenderMix;
    VecHandle handle;
    buildLayeredDrawing(&handle, mix, 1);
    DibTarget ours(kTargetSize, kTargetSize), floor(kTargetSize, kTargetSize);
    report.check(ours.valid() && floor.valid(), "render", "DIB sections made");
    if (!ours.valid() || !floor.valid()) {
        Ko_VecFree(&handle);
        return;
    }
    {
        // Built outside the timed lambdas, so its projection and object making are not measured.
        // The inner block destroys it before the bitmap targets go and before the drawing it
        // points into is freed.
        Floor list(&handle);
        Row row;
        row.scenario = "render";
        row.size = std::to_string(handle.objects.count) + " objects";
        row.goal = 1.15;
        row.timing = measurePair(
            report.options(), [&] { return timeRealize(ours, &handle); },
            [&] {
                // Clearing comes before the stopwatch starts, so it is not counted.
                floor.clear(0);
                Stopwatch watch;
                list.draw(floor.dc());
                // GDI may batch calls; flushing makes the pending drawing part of the measured
                // time and finishes it before the pixels are compared.
                GdiFlush();
                return watch.elapsedMs();
            });
        int differing = differingPixels(ours, floor);
        report.check(differing == 0, "render",
                     "the floor draws what Ko_VecRealizeDC draws (" + std::to_string(differing) +
                         " pixels differ)");
        // Two blank bitmaps would pass the comparison above, so this asks for at least one pixel
        // that is not white.
        report.check(pixelsOtherThan(ours, 0x00FFFFFF) > 0, "render", "something was drawn");
        report.add(row);
    }
    Ko_VecFree(&handle);
}

}  // namespace bench
