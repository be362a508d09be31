// further_kinds_scenario.cpp: Ko_VecRealizeDC of a drawing of paths, images and clipped groups
// into a 1024 x 1024 DIB section, against its floor: the same GDI calls issued straight from a
// list made beforehand, holding the device points and the pens and brushes made in advance.
// Each group is clipped as a program clips with GDI itself: SaveDC, the clip's outline traced
// and SelectClipPath, then RestoreDC. The two must draw the same pixels, which the scenario
// checks.
#include <cmath>
#include <cstring>
#include <vector>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

// The counts that fix the size of a drawing. A group yields its save, its clip outline, its fills,
// strokes and images, and its restore, in that order; the loose fills follow after the last group.
struct Mix {
    int groups;           // each clipped by a save, an intersection with an outline and a restore
    int fillsPerGroup;    // filled and outlined closed paths of lines and curves
    int strokesPerGroup;  // open paths drawn with a geometric stroke
    int imagesPerGroup;   // upright copies of 32 x 32 pixels, stretched to some 40 units
    int looseFills;       // filled paths outside any group
    int layers;           // each with its own pen, brush and two strokes
};

// 250 groups of 16 fills and 4 strokes make 5000 paths, and the loose fills bring them to 6000,
// with 250 images. The tiny mix gives 4 * 6 + 10 = 34 paths and 4 images.
constexpr Mix kMix = {250, 16, 4, 1, 1000, 10};
constexpr Mix kTinyMix = {4, 4, 2, 1, 10, 2};

constexpr int kImageSide = 32;

// Layers take these colours by their number modulo 5, so layers 2 and 7 look alike but still own
// separate pens and brushes. Both sides index the tables with the same formulas; a change to one
// has to be made in the other.
constexpr COLORREF kPenColors[] = {RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 120, 0), RGB(0, 0, 200),
                                   RGB(120, 0, 140)};
constexpr COLORREF kFillColors[] = {RGB(255, 230, 190), RGB(190, 225, 255), RGB(210, 250, 200),
                                    RGB(250, 205, 225), RGB(235, 235, 235)};

// What the generator made of one object, in drawing coordinates, for both sides.
struct Item {
    int32_t type;  // VEC_PATH, VEC_CLIP or VEC_IMAGE (points: its top-left, top-right and
                   // bottom-left corners)
    int32_t operation;
    // In step with `types`, one type to a point, except for images, which leave `types` empty.
    // Saves and restores leave both empty.
    std::vector<VecPoint> points;
    std::vector<uint8_t> types;
    int32_t fillRule;
    int layer;
    int stroke;  // -1: the layer's cosmetic pen and brush; 0 or 1: the layer's stroke, no fill
};

// A stroke with room for its dash lengths directly behind it. The record's size counts those bytes
// when there are dashes, so the array has to stay right after the record.
struct StrokeRecord {
    VecStroke record;
    float dashes[2];
};

// Makes one of a layer's two strokes: 0 is solid with round caps, 1 is dashed with flat caps. It
// is called both for the drawing and for the floor's pens, which keeps the two sides on the same
// widths, colours and dashes.
StrokeRecord layerStroke(int layer, int which) {
    StrokeRecord s{};
    s.record.color = kPenColors[layer % 5];
    // Widths run from 2 to 6 units: layer 3 gets 5 and 6, layer 4 gets 6 and then 2 again.
    s.record.width = static_cast<float>(2 + (layer + which) % 5);
    s.record.miterLimit = 4;
    if (which == 0) {
        s.record.size = sizeof(VecStroke);
        s.record.style = PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_MITER;
    } else {
        // The 8 bytes are the two floats of `dashes`.
        s.record.size = sizeof(VecStroke) + 8;
        s.record.style = PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_BEVEL;
        s.record.dashCount = 2;
        s.dashes[0] = 12;
        s.dashes[1] = 6;
    }
    return s;
}

// A closed figure of `corners` corners around (cx, cy), every other side a curve.
void blob(Random& random, float cx, float cy, float radius, Item* item) {
    // Appends to the item's points and types. With 4 corners the sides are line, curve, line,
    // curve, which makes 1 + 1 + 3 + 1 + 3 = 9 points.
    const int corners = random.range(4, 9);
    const double step = 6.283185307179586 / corners;
    auto around = [&](double angle, float r) {
        return VecPoint{cx + static_cast<float>(r * std::cos(angle)),
                        cy + static_cast<float>(r * std::sin(angle)), 0, 0};
    };
    item->points.push_back(around(0, radius));
    item->types.push_back(VEC_PT_MOVETO);
    for (int c = 1; c <= corners; ++c) {
        const float r = c == corners ? radius : radius * random.uniform(0.6f, 1.0f);
        // The last side ends on a copy of the first point rather than on one computed from a full
        // turn, which rounding could put slightly beside it.
        const VecPoint end = c == corners ? item->points[0] : around(c * step, r);
        if (c % 2 == 0) {
            // The control points stand about one third and two thirds of the way round from the
            // previous corner to this one, and outside the radius, so the curved sides bulge
            // outward.
            item->points.push_back(around((c - 0.66) * step, radius * 1.3f));
            item->points.push_back(around((c - 0.33) * step, radius * 1.3f));
            item->points.push_back(end);
            item->types.insert(item->types.end(), 3, VEC_PT_BEZIERTO);
        } else {
            item->points.push_back(end);
            item->types.push_back(VEC_PT_LINETO);
        }
    }
    // The close flag is added to the type of the last point, be it the end of a line or of a
    // curve, so the outline is joined at the start instead of getting two loose ends.
    item->types.back() |= VEC_PT_CLOSEFIGURE;
}

// Generates the objects once, from a fixed seed, as the list that both the drawing and the floor
// are made from. Their order is the drawing order, and every save has its restore, with no group
// inside another.
std::vector<Item> makeItems(const Mix& mix) {
    Random random(7);
    std::vector<Item> items;
    auto fill = [&](float cx, float cy, float radius, int layer) {
        Item item{VEC_PATH, 0, {}, {}, random.range(0, 1) ? VEC_FILL_WINDING : VEC_FILL_ALTERNATE,
                  layer,    -1};
        blob(random, cx, cy, radius, &item);
        items.push_back(item);
    };
    for (int g = 0; g < mix.groups; ++g) {
        const int layer = g % mix.layers;
        // The centre keeps at least 80 units from the edges of the 1000-unit square, so the
        // corners of a clip outline of radius 70 stay inside it.
        const float cx = random.uniform(80, 920), cy = random.uniform(80, 920);
        items.push_back(Item{VEC_CLIP, VEC_CLIP_SAVE, {}, {}, VEC_FILL_ALTERNATE, layer, -1});
        Item clip{VEC_CLIP, VEC_CLIP_INTERSECT, {}, {}, VEC_FILL_ALTERNATE, layer, -1};
        blob(random, cx, cy, 70, &clip);
        items.push_back(clip);
        // Fill centres lie up to 70 units from the group's centre on each axis and radii reach 30,
        // so fills can cross the clip outline and the clipping has pixels to remove.
        for (int i = 0; i < mix.fillsPerGroup; ++i) {
            fill(cx + random.uniform(-70, 70), cy + random.uniform(-70, 70), random.uniform(8, 30),
                 layer);
        }
        for (int i = 0; i < mix.strokesPerGroup; ++i) {
            // Strokes alternate between the layer's solid and dashed one. Each runs to the right
            // in six steps of 15 to 30 units, 90 to 180 in all, starting 70 units left of the
            // centre.
            Item stroke{VEC_PATH, 0, {}, {}, VEC_FILL_ALTERNATE, layer, i % 2};
            float x = cx - 70, y = cy + random.uniform(-60, 60);
            stroke.points.push_back(VecPoint{x, y, 0, 0});
            stroke.types.push_back(VEC_PT_MOVETO);
            for (int k = 0; k < 6; ++k) {
                x += random.uniform(15, 30);
                y += random.uniform(-25, 25);
                stroke.points.push_back(VecPoint{x, y, 0, 0});
                stroke.types.push_back(VEC_PT_LINETO);
            }
            items.push_back(stroke);
        }
        for (int i = 0; i < mix.imagesPerGroup; ++i) {
            // The y axis of the drawing points up, so the bottom-left corner has the smaller y: x
            // = 100, y = 200 and side = 40 give (100, 200), (140, 200) and (100, 160).
            const float x = cx + random.uniform(-60, 20), y = cy + random.uniform(-20, 60);
            const float side = random.uniform(30, 50);
            items.push_back(Item{
                VEC_IMAGE,
                0,
                {VecPoint{x, y, 0, 0}, VecPoint{x + side, y, 0, 0}, VecPoint{x, y - side, 0, 0}},
                {},
                VEC_FILL_ALTERNATE,
                layer,
                -1});
        }
        items.push_back(Item{VEC_CLIP, VEC_CLIP_RESTORE, {}, {}, VEC_FILL_ALTERNATE, layer, -1});
    }
    for (int i = 0; i < mix.looseFills; ++i) {
        fill(random.uniform(30, 970), random.uniform(30, 970), random.uniform(8, 30),
             i % mix.layers);
    }
    return items;
}

// The pixels every image shows: a gradient of blue and green under a red diagonal.
std::vector<uint32_t> imagePixels() {
    std::vector<uint32_t> bits(kImageSide * kImageSide);
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            // Blue is the low byte and green the next one: x = 3, y = 5 gives 24 | 40 << 8 =
            // 0x00002818. The largest value is 31 * 8 = 248, so blue does not spill into green.
            bits[y * kImageSide + x] = x == y ? 0x00FF0000u : (x * 8u) | (y * 8u) << 8;
        }
    }
    return bits;
}

BITMAPINFO imageInfo() {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kImageSide;
    // A negative height marks the rows as stored from the top down, the order in which
    // imagePixels() writes them; a positive one would turn the picture upside down.
    info.bmiHeader.biHeight = -kImageSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// What a layer's paths refer to: the indices of its pen and brush in the drawing, and its two
// strokes.
struct Layer {
    int32_t pen, brush;
    StrokeRecord strokes[2];
};

// Turns the items into a drawing through the library's own calls, in list order. It returns false
// at the first object that is refused; the handle is initialized by then, so the caller frees it
// either way.
bool buildDrawing(VecHandle* handle, const std::vector<Item>& items, const Mix& mix) {
    Ko_VecInit(handle);
    Ko_VecSetBindVerticesMode(handle, 1);
    std::vector<Layer> layers(mix.layers);
    for (int l = 0; l < mix.layers; ++l) {
        VecPen pen;
        std::memset(&pen, 0, sizeof pen);
        pen.size = sizeof pen;
        pen.logPen.lopnStyle = PS_SOLID;
        pen.logPen.lopnWidth.x = 1;
        pen.logPen.lopnColor = kPenColors[l % 5];
        VecBrush brush;
        std::memset(&brush, 0, sizeof brush);
        brush.size = sizeof brush;
        brush.logBrush.lbStyle = BS_SOLID;
        // As l runs from 0 to 4 the index goes 0, 3, 1, 4, 2, so pens and fills are paired
        // differently from table order while all five fill colours are still used.
        brush.logBrush.lbColor = kFillColors[(l * 3) % 5];
        layers[l].pen = Ko_VecAddPen(handle, &pen);
        layers[l].brush = Ko_VecAddBrush(handle, &brush);
        layers[l].strokes[0] = layerStroke(l, 0);
        layers[l].strokes[1] = layerStroke(l, 1);
    }
    const std::vector<uint32_t> pixels = imagePixels();
    for (const Item& item : items) {
        int32_t result;
        // Each kind of item has its own input record, cleared first so that fields not named here
        // are zero, and then given its size and type.
        if (item.type == VEC_IMAGE) {
            VecImageInput image;
            std::memset(&image, 0, sizeof image);
            image.size = sizeof image;
            image.type = VEC_IMAGE;
            for (int c = 0; c < 3; ++c) image.corners[c] = item.points[c];
            image.bits = pixels.data();
            image.width = image.height = kImageSide;
            image.sourceWidth = image.sourceHeight = kImageSide;
            image.rop = SRCCOPY;
            image.brush = -1;
            image.alpha = -1;
            image.transparentColor = -1;
            result = Ko_VecAddImage(handle, &image);
        } else if (item.type == VEC_CLIP) {
            VecClipInput clip;
            std::memset(&clip, 0, sizeof clip);
            clip.size = sizeof clip;
            clip.type = VEC_CLIP;
            clip.operation = item.operation;
            clip.pointCount = static_cast<int32_t>(item.points.size());
            // A save or a restore has no outline, so it passes null pointers with a count of 0.
            clip.points = item.points.empty() ? nullptr : item.points.data();
            clip.pointTypes = item.types.empty() ? nullptr : item.types.data();
            clip.fillRule = item.fillRule;
            result = Ko_VecAddClip(handle, &clip);
        } else {
            const Layer& layer = layers[item.layer];
            VecPathInput path;
            std::memset(&path, 0, sizeof path);
            path.size = sizeof path;
            path.type = VEC_PATH;
            path.pointCount = static_cast<int32_t>(item.points.size());
            path.points = item.points.data();
            path.pointTypes = item.types.data();
            path.fillRule = item.fillRule;
            // A path has either the layer's pen and brush or a stroke alone: with a stroke both
            // indices are -1, which matches the floor's StrokePath without a fill.
            path.pen = item.stroke < 0 ? layer.pen : -1;
            path.brush = item.stroke < 0 ? layer.brush : -1;
            path.stroke = item.stroke < 0 ? nullptr : &layer.strokes[item.stroke].record;
            result = Ko_VecAddPath(handle, &path);
        }
        if (result != VEC_OK) return false;
    }
    Ko_VecCreateObjects(handle);
    // The 1000-unit square whatever the shapes span, shown in the whole target.
    handle->minPoint = VecPoint{0, 0, 0, 0};
    handle->maxPoint = VecPoint{1000, 1000, 0, 0};
    handle->center = VecPoint{500, 500, 0, 0};
    // The floor reads this viewport and the background colour when it draws, and takes its
    // projection from the handle, so all of this has to be set before a Floor is made.
    handle->viewport = RECT{0, 0, kTargetSize, kTargetSize};
    Ko_VecSetBackgroundColor(handle, RGB(255, 255, 255));
    return true;
}

// The GDI calls the renderer makes, from a list of device points and objects made beforehand.
class Floor {
  public:
    // Does everything that can be done ahead of the timing: projects each point and creates each
    // pen and brush, so that draw() is left with GDI calls alone. It keeps pointers to the handle
    // and to the items, which must outlive it and stay in place.
    Floor(VecHandle* handle, const std::vector<Item>& items, const Mix& mix)
        : handle_(handle), pixels_(imagePixels()), info_(imageInfo()) {
        VecProjectionInfo projection;
        Ko_VecProjectionInit(&projection, handle);
        const double scale = projection.scaleX;  // one scale in view mode 0
        for (int l = 0; l < mix.layers; ++l) {
            pens_.push_back(CreatePen(PS_SOLID, 1, kPenColors[l % 5]));
            brushes_.push_back(CreateSolidBrush(kFillColors[(l * 3) % 5]));
            for (int which = 0; which < 2; ++which) {
                const StrokeRecord s = layerStroke(l, which);
                LOGBRUSH brush{BS_SOLID, s.record.color, 0};
                DWORD dashes[2];
                for (int d = 0; d < s.record.dashCount; ++d) {
                    // Lengths are rounded to the nearest device unit: at a scale of 1.5 a dash of
                    // 6 becomes 9, and a width of 3 gives 4.5 and so 5.
                    dashes[d] = static_cast<DWORD>(std::floor(s.dashes[d] * scale + 0.5));
                }
                // Pushed two to a layer, solid first, so stroke 1 of layer 3 is found at 2 * 3 + 1
                // = 7. GDI takes dash lengths only with PS_USERSTYLE; the solid pen passes a count
                // of 0 and no array.
                strokes_.push_back(ExtCreatePen(
                    PS_GEOMETRIC | s.record.style,
                    static_cast<DWORD>(std::floor(s.record.width * scale + 0.5)), &brush,
                    s.record.dashCount, s.record.dashCount != 0 ? dashes : nullptr));
            }
        }
        for (const Item& item : items) {
            Op op;
            op.item = &item;
            for (const VecPoint& p : item.points) {
                POINT d;
                // The library's own projection gives the points, so a differing pixel cannot come
                // from a second way of rounding them.
                Ko_VecLogicalToPhysical(handle, &d, &p);
                op.points.push_back(d);
            }
            ops_.push_back(op);
        }
    }
    // GDI does not delete a pen or brush that is still selected into a device context. draw() puts
    // the caller's objects back before it returns, so these are free by now.
    ~Floor() {
        for (HGDIOBJ o : pens_) DeleteObject(o);
        for (HGDIOBJ o : brushes_) DeleteObject(o);
        for (HGDIOBJ o : strokes_) DeleteObject(o);
    }

    // Plays the list into the device context. The last pen and brush chosen are remembered, so
    // that SelectObject is called only on a change, as long runs of items share a layer.
    void draw(HDC dc) const {
        SetBkMode(dc, TRANSPARENT);
        HRGN clip = CreateRectRgnIndirect(&handle_->viewport);
        // The device context takes a copy of the region, so the handle still belongs to this
        // method and is deleted at the end.
        SelectClipRgn(dc, clip);
        HGDIOBJ callersPen = SelectObject(dc, GetStockObject(WHITE_PEN));
        HGDIOBJ callersBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        HBRUSH background = CreateSolidBrush(handle_->backgroundColor);
        FillRect(dc, &handle_->viewport, background);
        DeleteObject(background);
        // The mode to go back to after each fill that needs the other one; fills that already
        // agree with it make no mode calls.
        const int callersMode = GetPolyFillMode(dc);
        HGDIOBJ pen = nullptr, brush = nullptr;
        for (const Op& op : ops_) {
            const Item& item = *op.item;
            const int count = static_cast<int>(op.points.size());
            if (item.type == VEC_IMAGE) {
                // COLORONCOLOR drops or repeats pixels without blending them. The mode decides the
                // stretched pixels, so it is set for each image and the former one put back.
                const int kept = SetStretchBltMode(dc, COLORONCOLOR);
                StretchDIBits(dc, op.points[0].x, op.points[0].y, op.points[1].x - op.points[0].x,
                              op.points[2].y - op.points[0].y, 0, 0, kImageSide, kImageSide,
                              pixels_.data(), &info_, DIB_RGB_COLORS, SRCCOPY);
                SetStretchBltMode(dc, kept);
                continue;
            }
            if (item.type == VEC_CLIP) {
                if (item.operation == VEC_CLIP_SAVE) {
                    SaveDC(dc);
                } else if (item.operation == VEC_CLIP_RESTORE) {
                    // -1 undoes the most recent SaveDC. That brings back the clip from before the
                    // group, but also the pen and brush selected at that time, which `pen` and
                    // `brush` no longer describe.
                    RestoreDC(dc, -1);
                    // The renderer never restores its objects: it goes on with what it chose.
                    if (pen != nullptr) SelectObject(dc, pen);
                    if (brush != nullptr) SelectObject(dc, brush);
                } else {
                    BeginPath(dc);
                    PolyDraw(dc, op.points.data(), item.types.data(), count);
                    EndPath(dc);
                    // RGN_AND narrows the current clip, so the viewport's limit stays in force.
                    // The inside of the path is decided by the polygon fill mode, which is the
                    // caller's here because each fill puts it back.
                    SelectClipPath(dc, RGN_AND);
                }
                continue;
            }
            if (item.stroke >= 0) {
                HGDIOBJ stroke = strokes_[2 * item.layer + item.stroke];
                // StrokePath uses only the pen, so the selected brush stays as it is and the next
                // fill of the same layer need not choose it again.
                if (pen != stroke) SelectObject(dc, pen = stroke);
                BeginPath(dc);
                PolyDraw(dc, op.points.data(), item.types.data(), count);
                EndPath(dc);
                StrokePath(dc);
                continue;
            }
            if (pen != pens_[item.layer]) SelectObject(dc, pen = pens_[item.layer]);
            if (brush != brushes_[item.layer]) SelectObject(dc, brush = brushes_[item.layer]);
            const int mode = item.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE;
            if (mode != callersMode) SetPolyFillMode(dc, mode);
            BeginPath(dc);
            PolyDraw(dc, op.points.data(), item.types.data(), count);
            EndPath(dc);
            // Fills and outlines the path in one call and uses it up, which is why every item
            // opens a path of its own.
            StrokeAndFillPath(dc);
            if (mode != callersMode) SetPolyFillMode(dc, callersMode);
        }
        // Releases the pens and brushes of this object from the device context, so that they can
        // be deleted later.
        SelectObject(dc, callersPen);
        SelectObject(dc, callersBrush);
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }

  private:
    // One step of the list: the item it comes from, for its kind and point types, and the item's
    // points in device coordinates.
    struct Op {
        const Item* item;
        std::vector<POINT> points;
    };
    VecHandle* handle_;
    std::vector<uint32_t> pixels_;
    BITMAPINFO info_;
    std::vector<Op> ops_;
    std::vector<HGDIOBJ> pens_, brushes_, strokes_;
};

}  // namespace

// Builds the drawing, times the library against the floor on two targets of equal size, then
// compares the pictures. Without a drawing or targets it adds no row, and the failed checks tell
// why.
void furtherKindsScenario(Report& report) {
    const Mix mix = report.options().tiny ? kTinyMix : kMix;
    const std::vector<Item> items = makeItems(mix);
    VecHandle handle;
    const bool built = buildDrawing(&handle, items, mix);
    report.check(built, "render-paths", "the drawing was built");
    DibTarget ours(kTargetSize, kTargetSize), floor(kTargetSize, kTargetSize);
    report.check(ours.valid() && floor.valid(), "render-paths", "DIB sections made");
    if (built && ours.valid() && floor.valid()) {
        // Made before the timing starts, and gone at the end of this block, before the handle it
        // points to is freed.
        Floor list(&handle, items, mix);
        Row row;
        row.scenario = "render-paths";
        int paths = 0, images = 0;
        for (const Item& item : items) {
            paths += item.type == VEC_PATH ? 1 : 0;
            images += item.type == VEC_IMAGE ? 1 : 0;
        }
        row.size = std::to_string(paths) + " paths, " + std::to_string(images) + " images, " +
                   std::to_string(mix.groups) + " groups";
        row.goal = 1.15;
        row.timing = measurePair(
            report.options(), [&] { return timeRealize(ours, &handle); },
            [&] {
                // Clearing is left out of the time. GdiFlush is part of it, because GDI may hold
                // calls back in a batch and the clock would otherwise stop before they are carried
                // out.
                floor.clear(0);
                Stopwatch watch;
                list.draw(floor.dc());
                GdiFlush();
                return watch.elapsedMs();
            });
        // Compares what the last runs left in the two targets. Two empty pictures would agree as
        // well, so the check after it asks for at least one pixel that is not the white
        // background.
        const int differing = differingPixels(ours, floor);
        report.check(differing == 0, "render-paths",
                     "the floor draws what Ko_VecRealizeDC draws (" + std::to_string(differing) +
                         " pixels differ)");
        report.check(pixelsOtherThan(ours, 0x00FFFFFF) > 0, "render-paths", "something was drawn");
        report.add(row);
    }
    // Reached on failure too, since main compares the imaging kernel's live blocks once the
    // scenario returns.
    Ko_VecFree(&handle);
}

}  // namespace bench
