// Pixel tests of paths, geometric strokes, clips and gradients: each figure is rendered by the
// library and drawn by the platform directly with the same GDI calls at the same device points
// (Ko_VecLogicalToPhysical of each vertex), at two view sizes and two turns of the drawing, and
// the two bitmaps must be identical. Beside them: the device context as the pass leaves it, a
// selected path, and rendering while memory runs out.
//
// KOVEC_RENDER_IMAGES=<folder> writes each comparison's two bitmaps there as BMP files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render/render_helpers.h"
#include "support/failure_sweep.h"

namespace {

using vectest::kDefault;
using vectest::pt;

// An outline in drawing coordinates with its point types, built a segment at a time.
struct Outline {
    std::vector<VecPoint> points;
    std::vector<uint8_t> types;

    Outline& move(float x, float y) { return add(x, y, VEC_PT_MOVETO); }
    Outline& line(float x, float y) { return add(x, y, VEC_PT_LINETO); }
    Outline& bezier(float x1, float y1, float x2, float y2, float x3, float y3) {
        add(x1, y1, VEC_PT_BEZIERTO);
        add(x2, y2, VEC_PT_BEZIERTO);
        return add(x3, y3, VEC_PT_BEZIERTO);
    }
    Outline& close() {
        types.back() |= VEC_PT_CLOSEFIGURE;
        return *this;
    }
    Outline& rectangle(float x1, float y1, float x2, float y2) {
        return move(x1, y1).line(x2, y1).line(x2, y2).line(x1, y2).close();
    }
    int32_t count() const { return static_cast<int32_t>(points.size()); }

  private:
    Outline& add(float x, float y, uint8_t type) {
        points.push_back(pt(x, y));
        types.push_back(type);
        return *this;
    }
};

// A stroke record with its dashes after it.
struct Stroke {
    VecStroke record;
    float dashes[16];
};

Stroke stroke(COLORREF color, float width, uint32_t style, std::vector<float> dashes = {},
              float miterLimit = 10) {
    Stroke s{};
    s.record.size = static_cast<int32_t>(sizeof(VecStroke) + 4 * dashes.size());
    s.record.color = color;
    s.record.width = width;
    s.record.style = style;
    s.record.miterLimit = miterLimit;
    s.record.dashCount = static_cast<int32_t>(dashes.size());
    for (size_t i = 0; i < dashes.size(); ++i) s.dashes[i] = dashes[i];
    return s;
}

int32_t addPath(VecHandle* h, const Outline& outline, int32_t pen, int32_t brush,
                int32_t fillRule = VEC_FILL_ALTERNATE, const Stroke* stroke = nullptr) {
    VecPathInput input{};
    input.size = sizeof input;
    input.type = VEC_PATH;
    input.pointCount = outline.count();
    input.points = outline.points.data();
    input.pointTypes = outline.types.data();
    input.pen = pen;
    input.brush = brush;
    input.fillRule = fillRule;
    input.stroke = stroke != nullptr ? &stroke->record : nullptr;
    return Ko_VecAddPath(h, &input);
}

int32_t addClip(VecHandle* h, int32_t operation, const Outline* outline = nullptr,
                int32_t fillRule = VEC_FILL_ALTERNATE) {
    VecClipInput input{};
    input.size = sizeof input;
    input.type = VEC_CLIP;
    input.operation = operation;
    input.fillRule = fillRule;
    if (outline != nullptr) {
        input.pointCount = outline->count();
        input.points = outline->points.data();
        input.pointTypes = outline->types.data();
    }
    return Ko_VecAddClip(h, &input);
}

VecGradientColor color16(COLORREF c) {
    return VecGradientColor{static_cast<uint16_t>(GetRValue(c) << 8),
                            static_cast<uint16_t>(GetGValue(c) << 8),
                            static_cast<uint16_t>(GetBValue(c) << 8), 0};
}

struct Gradient {
    int32_t mode;
    std::vector<VecPoint> points;
    std::vector<VecGradientColor> colors;
    std::vector<uint32_t> meshes;
};

int32_t addGradient(VecHandle* h, const Gradient& g) {
    VecGradientInput input{};
    input.size = sizeof input;
    input.type = VEC_GRADIENT;
    input.mode = g.mode;
    input.vertexCount = static_cast<int32_t>(g.points.size());
    input.points = g.points.data();
    input.colors = g.colors.data();
    input.meshCount =
        static_cast<int32_t>(g.meshes.size() / (g.mode == VEC_GRADIENT_TRIANGLE ? 3 : 2));
    input.meshes = g.meshes.data();
    return Ko_VecAddGradient(h, &input);
}

// A view of the 100 by 100 drawing: its size in pixels and the drawing's turn.
struct View {
    int32_t size;
    float turn;
};

// Two sizes (the second scales widths and dashes by 1.6, so that they round) and two turns.
const View kViews[] = {{100, 0}, {160, 0}, {100, 30}, {160, 30}};

// The platform's side: the drawing's points on the device as the view puts them.
class Device {
  public:
    Device(HDC dc, const VecHandle& h, const View& view) : dc(dc), h_(h), view_(view) {}

    POINT at(const VecPoint& p) const {
        POINT d{};
        Ko_VecLogicalToPhysical(&h_, &d, &p);
        return d;
    }
    // A drawing length in whole device units.
    DWORD length(float l) const { return static_cast<DWORD>(std::floor(l * scale() + 0.5)); }
    double scale() const { return view_.size / 100.0; }
    bool turned() const { return view_.turn != 0; }

    void trace(const Outline& o) const {
        std::vector<POINT> points;
        for (const VecPoint& p : o.points) points.push_back(at(p));
        BeginPath(dc);
        PolyDraw(dc, points.data(), o.types.data(), o.count());
        EndPath(dc);
    }

    HDC dc;

  private:
    const VecHandle& h_;
    View view_;
};

// Selects a new object into the device context and deletes it when it goes.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object) {
        previous_ = SelectObject(dc, object);
    }
    ~Selected() {
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }

  private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

void writeBmp(const std::string& path, const TestBitmap& bitmap) {
    const int w = bitmap.bitmap.width, h = bitmap.bitmap.height;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = -h;
    info.biPlanes = 1;
    info.biBitCount = 32;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + 4 * w * h;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(bitmap.bitmap.bits, 4, static_cast<size_t>(w) * h, out);
    std::fclose(out);
}

// Renders the drawing in the view and draws the reference the same size, on white; both must
// set the same pixels to the same colours.
void expectSameAsPlatform(vectest::ShownDrawing& d, const View& view, const std::string& name,
                          const std::function<void(const Device&)>& reference) {
    SCOPED_TRACE(testing::Message()
                 << name << " at " << view.size << " px, turned by " << view.turn);
    d.handle.viewport = RECT{0, 0, view.size, view.size};
    d.handle.rotation.z = view.turn;
    Ko_VecSetBackgroundColor(&d.handle, RGB(255, 255, 255));
    TestBitmap rendered(view.size, view.size, RGB(255, 255, 255));
    ASSERT_EQ(renderInto(rendered, &d.handle, 1), VEC_OK);

    TestBitmap expected(view.size, view.size, RGB(255, 255, 255));
    HDC dc = IkOpenBitmapDC(&expected.bitmap);
    SetBkMode(dc, TRANSPARENT);
    HRGN viewport = CreateRectRgn(0, 0, view.size, view.size);
    SelectClipRgn(dc, viewport);
    reference(Device(dc, d.handle, view));
    SelectClipRgn(dc, nullptr);
    DeleteObject(viewport);
    IkReleaseBitmapDC(dc);

    int differing = 0, drawn = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < view.size; ++y) {
        for (int x = 0; x < view.size; ++x) {
            if (expected.pixel(x, y) != RGB(255, 255, 255)) ++drawn;
            if (rendered.pixel(x, y) != expected.pixel(x, y)) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ, the first at (" << firstX << ", " << firstY << ")";
    EXPECT_GT(drawn, 0) << "the reference draws nothing";
    if (const char* folder = std::getenv("KOVEC_RENDER_IMAGES")) {
        std::string stem = std::string(folder) + "/" + name + "-" + std::to_string(view.size) +
                           "-" + std::to_string(static_cast<int>(view.turn));
        writeBmp(stem + ".rendered.bmp", rendered);
        writeBmp(stem + ".platform.bmp", expected);
    }
}

const COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(40, 60, 220), kGreen = RGB(0, 160, 60);

// A square ring with a bulging top, both figures running the same way round, so that the two
// fill rules differ on the hole.
Outline ring() {
    Outline o;
    o.move(10, 10).line(90, 10).line(90, 75).bezier(70, 100, 30, 100, 10, 75).close();
    o.rectangle(30, 30, 70, 70);
    return o;
}

TEST(FurtherKindsPixels, FilledPathsByEachFillRule) {
    for (int32_t rule : {VEC_FILL_ALTERNATE, VEC_FILL_WINDING}) {
        vectest::ShownDrawing d;
        const Outline o = ring();
        ASSERT_EQ(addPath(&d.handle, o, d.pen(kRed), d.brush(kBlue), rule), VEC_OK);
        d.finish();
        for (const View& view : kViews) {
            expectSameAsPlatform(
                d, view, rule == VEC_FILL_WINDING ? "ring-winding" : "ring-alternate",
                [&](const Device& dev) {
                    Selected pen(dev.dc, CreatePen(PS_SOLID, 1, kRed));
                    Selected brush(dev.dc, CreateSolidBrush(kBlue));
                    SetPolyFillMode(dev.dc, rule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
                    dev.trace(o);
                    StrokeAndFillPath(dev.dc);
                });
        }
    }
}

TEST(FurtherKindsPixels, AnOpenFigureIsClosedForItsFillAlone) {
    // The platform's stroke-and-fill would outline the closing edge too.
    vectest::ShownDrawing d;
    Outline o;
    o.move(10, 90).line(50, 10).bezier(60, 40, 80, 60, 90, 90);
    ASSERT_EQ(addPath(&d.handle, o, d.pen(kRed, 3), d.brush(kGreen)), VEC_OK);
    // The same open figure outlined only, and filled only.
    Outline right;
    right.move(60, 95).line(95, 95).line(95, 60);
    ASSERT_EQ(addPath(&d.handle, right, d.pen(kBlue), -1), VEC_OK);
    Outline left;
    left.move(5, 5).line(40, 5).line(5, 40);
    ASSERT_EQ(addPath(&d.handle, left, -1, d.brush(kRed)), VEC_OK);
    d.finish();
    for (const View& view : kViews) {
        expectSameAsPlatform(d, view, "open", [&](const Device& dev) {
            {
                Selected pen(dev.dc, CreatePen(PS_SOLID, 3, kRed));
                Selected brush(dev.dc, CreateSolidBrush(kGreen));
                dev.trace(o);
                FillPath(dev.dc);
                dev.trace(o);
                StrokePath(dev.dc);
            }
            {
                Selected pen(dev.dc, CreatePen(PS_SOLID, 1, kBlue));
                dev.trace(right);
                StrokePath(dev.dc);
            }
            Selected brush(dev.dc, CreateSolidBrush(kRed));
            dev.trace(left);
            FillPath(dev.dc);
        });
    }
}

TEST(FurtherKindsPixels, GeometricStrokesScaleWithTheView) {
    struct Case {
        const char* name;
        Stroke stroke;
    };
    const Case cases[] = {
        {"miter", stroke(kBlue, 6, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, {}, 4)},
        {"miter-cut", stroke(kBlue, 6, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, {}, 1.2f)},
        {"round", stroke(kRed, 5, PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND)},
        {"square-bevel", stroke(kGreen, 7, PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL)},
        {"user-dashes", stroke(kBlue, 3, PS_USERSTYLE | PS_ENDCAP_FLAT, {12, 6, 2, 6})},
        {"dots", stroke(kRed, 4, PS_USERSTYLE | PS_ENDCAP_ROUND, {0, 8})},
        {"platform-dashes", stroke(kGreen, 4, PS_DASH | PS_ENDCAP_FLAT)},
        {"inside-frame", stroke(kRed, 5, PS_INSIDEFRAME | PS_JOIN_MITER)},
        {"hairline", stroke(kBlue, 0, PS_SOLID)},
    };
    // A zigzag of sharp and blunt corners, then a curve.
    Outline o;
    o.move(10, 20).line(30, 80).line(45, 25).line(70, 70).bezier(80, 90, 95, 60, 85, 10);
    for (const Case& c : cases) {
        vectest::ShownDrawing d;
        ASSERT_EQ(addPath(&d.handle, o, -1, -1, VEC_FILL_ALTERNATE, &c.stroke), VEC_OK) << c.name;
        d.finish();
        for (const View& view : kViews) {
            expectSameAsPlatform(d, view, std::string("stroke-") + c.name, [&](const Device& dev) {
                const VecStroke& s = c.stroke.record;
                uint32_t style = s.style;
                if ((style & PS_STYLE_MASK) == PS_INSIDEFRAME) style &= ~PS_STYLE_MASK;
                DWORD dashes[16];
                for (int32_t i = 0; i < s.dashCount; ++i)
                    dashes[i] = dev.length(c.stroke.dashes[i]);
                LOGBRUSH brush{BS_SOLID, s.color, 0};
                DWORD width = dev.length(s.width);
                Selected pen(dev.dc,
                             ExtCreatePen(PS_GEOMETRIC | style, width < 1 ? 1 : width, &brush,
                                          s.dashCount, s.dashCount != 0 ? dashes : nullptr));
                FLOAT previous;
                SetMiterLimit(dev.dc, s.miterLimit, &previous);
                dev.trace(o);
                StrokePath(dev.dc);
                SetMiterLimit(dev.dc, previous, nullptr);
            });
        }
    }
}

TEST(FurtherKindsPixels, StrokesAndCosmeticPensInTurn) {
    // The renderer keeps a stroke's pen while the next stroke is the same: one in between drawn
    // with a cosmetic pen, or by a specified kind, must not keep it selected, and the stroke
    // after that must select it again.
    const Stroke wide = stroke(kBlue, 5, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL);
    const Stroke dashed = stroke(kGreen, 3, PS_USERSTYLE | PS_ENDCAP_FLAT, {8, 4});
    vectest::ShownDrawing d;
    std::vector<Outline> lines;
    for (int i = 0; i < 5; ++i) {
        Outline o;
        o.move(10, 10 + 20.0f * i).line(60, 15 + 20.0f * i).line(90, 10 + 20.0f * i);
        lines.push_back(o);
    }
    const int32_t red = d.pen(kRed);
    ASSERT_EQ(addPath(&d.handle, lines[0], -1, -1, VEC_FILL_ALTERNATE, &wide), VEC_OK);
    ASSERT_EQ(addPath(&d.handle, lines[1], red, -1), VEC_OK);
    ASSERT_EQ(addPath(&d.handle, lines[2], -1, -1, VEC_FILL_ALTERNATE, &wide), VEC_OK);
    d.line(10, 75, 90, 75, red);
    ASSERT_EQ(addPath(&d.handle, lines[3], -1, -1, VEC_FILL_ALTERNATE, &wide), VEC_OK);
    ASSERT_EQ(addPath(&d.handle, lines[4], -1, -1, VEC_FILL_ALTERNATE, &dashed), VEC_OK);
    d.finish();
    for (const View& view : kViews) {
        expectSameAsPlatform(d, view, "strokes-in-turn", [&](const Device& dev) {
            auto strokeWith = [&](const Stroke& s, const Outline& o) {
                DWORD dashes[16];
                for (int32_t i = 0; i < s.record.dashCount; ++i)
                    dashes[i] = dev.length(s.dashes[i]);
                LOGBRUSH brush{BS_SOLID, s.record.color, 0};
                Selected pen(
                    dev.dc,
                    ExtCreatePen(PS_GEOMETRIC | s.record.style, dev.length(s.record.width), &brush,
                                 s.record.dashCount, s.record.dashCount != 0 ? dashes : nullptr));
                dev.trace(o);
                StrokePath(dev.dc);
            };
            Selected cosmetic(dev.dc, CreatePen(PS_SOLID, 1, kRed));
            strokeWith(wide, lines[0]);
            dev.trace(lines[1]);
            StrokePath(dev.dc);
            strokeWith(wide, lines[2]);
            POINT a = dev.at(pt(10, 75)), b = dev.at(pt(90, 75));
            MoveToEx(dev.dc, a.x, a.y, nullptr);
            LineTo(dev.dc, b.x, b.y);
            strokeWith(wide, lines[3]);
            strokeWith(dashed, lines[4]);
        });
    }
}

// A band across the drawing from y to y + 30, filled with the colour and no outline.
Outline band(float y) {
    Outline o;
    return o.rectangle(0, y, 100, y + 30);
}

TEST(FurtherKindsPixels, ClipsCombineSaveAndRestore) {
    // Clip objects between bands of colour, each band showing the clip it is drawn under. The
    // reference clips the device context directly: SelectClipPath with the region codes, SaveDC
    // and RestoreDC, the viewport as the unclipped state. One restore is left without its save
    // by removing the save, as an editor may: the pass passes it over.
    struct Item {
        int32_t operation;  // a clip operation, or -1 for a band
        Outline outline;
        int32_t fillRule;
        COLORREF color;  // a band's
        float y;
    };
    Outline diamond;
    diamond.move(50, 5).bezier(70, 30, 70, 30, 95, 50).line(50, 95).line(5, 50).close();
    Outline corner;
    corner.rectangle(45, 45, 98, 98);
    Outline circle;
    circle.move(50, 20).bezier(90, 20, 90, 80, 50, 80).bezier(10, 80, 10, 20, 50, 20).close();
    // A five-pointed star, whose middle the winding rule fills and the alternate rule leaves.
    Outline star;
    star.move(50, 95).line(79, 5).line(2, 60).line(98, 60).line(21, 5).close();
    Outline box;
    box.rectangle(8, 8, 72, 72);
    const std::vector<Item> items = {
        {VEC_CLIP_SAVE, {}, 0, 0, 0},  // removed below
        {VEC_CLIP_SET, box, VEC_FILL_ALTERNATE, 0, 0},
        {-1, {}, 0, RGB(230, 200, 0), 0},
        {VEC_CLIP_SAVE, {}, 0, 0, 0},
        {VEC_CLIP_EXCLUDE, diamond, VEC_FILL_ALTERNATE, 0, 0},
        {-1, {}, 0, RGB(0, 150, 200), 10},
        {VEC_CLIP_SAVE, {}, 0, 0, 0},
        {VEC_CLIP_UNION, corner, VEC_FILL_ALTERNATE, 0, 0},
        {-1, {}, 0, RGB(200, 0, 150), 20},
        {VEC_CLIP_XOR, circle, VEC_FILL_ALTERNATE, 0, 0},
        {-1, {}, 0, RGB(90, 40, 0), 35},
        {VEC_CLIP_RESTORE, {}, 0, 0, 0},  // back to the exclusion
        {-1, {}, 0, RGB(0, 200, 90), 50},
        {VEC_CLIP_RESTORE, {}, 0, 0, 0},  // back to the set box
        {-1, {}, 0, RGB(120, 120, 250), 60},
        {VEC_CLIP_RESTORE, {}, 0, 0, 0},  // its save removed: passed over
        {VEC_CLIP_INTERSECT, star, VEC_FILL_WINDING, 0, 0},
        {-1, {}, 0, RGB(250, 120, 0), 30},
        {VEC_CLIP_INTERSECT, star, VEC_FILL_ALTERNATE, 0, 0},
        {-1, {}, 0, RGB(40, 40, 40), 0},
        {VEC_CLIP_RESET, {}, 0, 0, 0},
        {-1, {}, 0, RGB(250, 0, 0), 85},
        {VEC_CLIP_SAVE, {}, 0, 0, 0},  // left open at the end
        {VEC_CLIP_SET, circle, VEC_FILL_ALTERNATE, 0, 0},
        {-1, {}, 0, RGB(0, 0, 120), 40},
    };
    vectest::ShownDrawing d;
    for (const Item& item : items) {
        if (item.operation >= 0) {
            ASSERT_EQ(addClip(&d.handle, item.operation,
                              item.outline.count() > 0 ? &item.outline : nullptr, item.fillRule),
                      VEC_OK);
        } else {
            ASSERT_EQ(addPath(&d.handle, band(item.y), -1, d.brush(item.color)), VEC_OK);
        }
    }
    ASSERT_EQ(Ko_VecRemoveObject(&d.handle, 0), VEC_OK);
    d.finish();
    for (const View& view : kViews) {
        expectSameAsPlatform(d, view, "clips", [&](const Device& dev) {
            HRGN viewport = CreateRectRgn(0, 0, view.size, view.size);
            int saves = 0;
            for (size_t i = 1; i < items.size(); ++i) {
                const Item& item = items[i];
                switch (item.operation) {
                    case -1: {
                        Selected brush(dev.dc, CreateSolidBrush(item.color));
                        dev.trace(band(item.y));
                        FillPath(dev.dc);
                        break;
                    }
                    case VEC_CLIP_SAVE:
                        SaveDC(dev.dc);
                        ++saves;
                        break;
                    case VEC_CLIP_RESTORE:
                        if (saves > 0) {
                            RestoreDC(dev.dc, -1);
                            --saves;
                        }
                        break;
                    case VEC_CLIP_RESET:
                        SelectClipRgn(dev.dc, viewport);
                        break;
                    default:
                        SetPolyFillMode(dev.dc,
                                        item.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
                        dev.trace(item.outline);
                        SelectClipPath(dev.dc,
                                       item.operation == VEC_CLIP_SET ? RGN_COPY : item.operation);
                        break;
                }
            }
            while (saves-- > 0) RestoreDC(dev.dc, -1);
            DeleteObject(viewport);
        });
    }
}

TEST(FurtherKindsPixels, GradientsAtTheProjectedVertices) {
    // Rectangles stay the platform's rectangles while the drawing is upright; turned, each is
    // the two triangles of its four corners, with the colours of the edges they lie on.
    const COLORREF a = RGB(255, 0, 0), b = RGB(0, 0, 255), c = RGB(0, 200, 0), e = RGB(250, 250, 0);
    const std::vector<Gradient> gradients = {
        {VEC_GRADIENT_RECT_H,
         {pt(5, 95), pt(45, 55), pt(55, 95), pt(95, 80)},
         {color16(a), color16(b), color16(c), color16(e)},
         {0, 1, 2, 3}},
        {VEC_GRADIENT_RECT_V, {pt(5, 50), pt(45, 5)}, {color16(c), color16(a)}, {0, 1}},
        {VEC_GRADIENT_TRIANGLE,
         {pt(55, 5), pt(95, 5), pt(95, 50), pt(55, 60)},
         {color16(a), color16(b), color16(c), color16(e)},
         {0, 1, 2, 0, 2, 3}},
    };
    vectest::ShownDrawing d;
    for (const Gradient& g : gradients) ASSERT_EQ(addGradient(&d.handle, g), VEC_OK);
    d.finish();
    for (const View& view : kViews) {
        expectSameAsPlatform(d, view, "gradients", [&](const Device& dev) {
            for (const Gradient& g : gradients) {
                auto vertex = [&](const VecPoint& p, const VecGradientColor& col) {
                    POINT at = dev.at(p);
                    return TRIVERTEX{at.x, at.y, col.red, col.green, col.blue, col.alpha};
                };
                std::vector<TRIVERTEX> v;
                if (g.mode == VEC_GRADIENT_TRIANGLE || !dev.turned()) {
                    for (size_t i = 0; i < g.points.size(); ++i)
                        v.push_back(vertex(g.points[i], g.colors[i]));
                    ULONG mode = g.mode == VEC_GRADIENT_TRIANGLE ? GRADIENT_FILL_TRIANGLE
                                 : g.mode == VEC_GRADIENT_RECT_H ? GRADIENT_FILL_RECT_H
                                                                 : GRADIENT_FILL_RECT_V;
                    ULONG meshes = static_cast<ULONG>(g.meshes.size() /
                                                      (g.mode == VEC_GRADIENT_TRIANGLE ? 3 : 2));
                    GdiGradientFill(dev.dc, v.data(), static_cast<ULONG>(v.size()),
                                    const_cast<uint32_t*>(g.meshes.data()), meshes, mode);
                    continue;
                }
                std::vector<GRADIENT_TRIANGLE> triangles;
                const bool h = g.mode == VEC_GRADIENT_RECT_H;
                for (size_t m = 0; m + 1 < g.meshes.size(); m += 2) {
                    const VecPoint& p = g.points[g.meshes[m]];
                    const VecPoint& q = g.points[g.meshes[m + 1]];
                    const VecGradientColor& cp = g.colors[g.meshes[m]];
                    const VecGradientColor& cq = g.colors[g.meshes[m + 1]];
                    const ULONG first = static_cast<ULONG>(v.size());
                    v.push_back(vertex(p, cp));
                    v.push_back(vertex(pt(q.x, p.y), h ? cq : cp));
                    v.push_back(vertex(q, cq));
                    v.push_back(vertex(pt(p.x, q.y), h ? cp : cq));
                    triangles.push_back({first, first + 1, first + 2});
                    triangles.push_back({first, first + 2, first + 3});
                }
                GdiGradientFill(dev.dc, v.data(), static_cast<ULONG>(v.size()), triangles.data(),
                                static_cast<ULONG>(triangles.size()), GRADIENT_FILL_TRIANGLE);
            }
        });
    }
}

TEST(FurtherKindsPixels, InThreeDimensionsTheVerticesAreProjectedAndWidthsTakeTheAreaScale) {
    // Turned and tilted by the camera, paths and gradients are drawn at their projected
    // vertices (the projection is affine, so a curve's projected control points are the
    // projected curve's); a stroke's width takes the square root of the area scale of the
    // drawing's plane: here the tilt shortens the vertical by cos 40 degrees.
    vectest::ShownDrawing d;
    const Outline o = ring();
    ASSERT_EQ(addPath(&d.handle, o, d.pen(kRed), d.brush(kBlue), VEC_FILL_ALTERNATE), VEC_OK);
    Outline wave;
    wave.move(5, 50).bezier(30, 100, 70, 0, 95, 50);
    const Stroke thick = stroke(kGreen, 5, PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL);
    ASSERT_EQ(addPath(&d.handle, wave, -1, -1, VEC_FILL_ALTERNATE, &thick), VEC_OK);
    const Gradient triangle{VEC_GRADIENT_TRIANGLE,
                            {pt(20, 20), pt(80, 20), pt(50, 45)},
                            {color16(kRed), color16(kGreen), color16(kBlue)},
                            {0, 1, 2}};
    ASSERT_EQ(addGradient(&d.handle, triangle), VEC_OK);
    d.finish();
    VecCamera camera{sizeof(VecCamera), 0, 40, 100};
    ASSERT_EQ(Ko_VecSetCamera(&d.handle, &camera), VEC_OK);
    for (const View& view : {View{100, 0}, View{160, 30}}) {
        expectSameAsPlatform(d, view, "tilted", [&](const Device& dev) {
            {
                Selected pen(dev.dc, CreatePen(PS_SOLID, 1, kRed));
                Selected brush(dev.dc, CreateSolidBrush(kBlue));
                dev.trace(o);
                StrokeAndFillPath(dev.dc);
            }
            {
                LOGBRUSH brush{BS_SOLID, kGreen, 0};
                const double width = 5 * dev.scale() * std::sqrt(Ko_VecCos(40));
                Selected pen(dev.dc, ExtCreatePen(PS_GEOMETRIC | thick.record.style,
                                                  static_cast<DWORD>(std::floor(width + 0.5)),
                                                  &brush, 0, nullptr));
                dev.trace(wave);
                StrokePath(dev.dc);
            }
            std::vector<TRIVERTEX> v;
            for (size_t i = 0; i < 3; ++i) {
                POINT at = dev.at(triangle.points[i]);
                const VecGradientColor& col = triangle.colors[i];
                v.push_back(TRIVERTEX{at.x, at.y, col.red, col.green, col.blue, col.alpha});
            }
            GRADIENT_TRIANGLE mesh{0, 1, 2};
            GdiGradientFill(dev.dc, v.data(), 3, &mesh, 1, GRADIENT_FILL_TRIANGLE);
        });
    }
}

// A drawing of every kind this file draws: a clip left open, a winding fill, a miter stroke.
void addEveryKind(vectest::TestDrawing& d) {
    Outline box;
    box.rectangle(5, 5, 95, 95);
    addClip(&d.handle, VEC_CLIP_SAVE);
    addClip(&d.handle, VEC_CLIP_INTERSECT, &box);
    const Outline o = ring();
    addPath(&d.handle, o, d.pen(kRed), d.brush(kBlue), VEC_FILL_WINDING);
    const Stroke miter = stroke(kGreen, 4, PS_SOLID | PS_JOIN_MITER, {}, 2);
    Outline zigzag;
    zigzag.move(10, 10).line(50, 90).line(90, 10);
    addPath(&d.handle, zigzag, -1, -1, VEC_FILL_ALTERNATE, &miter);
    addGradient(&d.handle, Gradient{VEC_GRADIENT_TRIANGLE,
                                    {pt(20, 20), pt(80, 20), pt(50, 45)},
                                    {color16(kRed), color16(kGreen), color16(kBlue)},
                                    {0, 1, 2}});
}

TEST(FurtherKinds, ThePassLeavesTheDeviceContextAsTheSpecifiedKindsDo) {
    // The caller's fill mode and miter limit come back, and the pass ends without a clip
    // region as it always has, whatever clips and saves the drawing leaves open.
    vectest::ShownDrawing d;
    addEveryKind(d);
    d.finish();
    TestBitmap bitmap(100, 100, RGB(255, 255, 255));
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    SetPolyFillMode(dc, WINDING);
    SetMiterLimit(dc, 3, nullptr);
    HRGN callers = CreateRectRgn(10, 10, 20, 20);
    SelectClipRgn(dc, callers);
    EXPECT_EQ(Ko_VecRealizeDC(dc, &d.handle, 1), VEC_OK);
    EXPECT_EQ(GetPolyFillMode(dc), WINDING);
    FLOAT limit = 0;
    EXPECT_TRUE(GetMiterLimit(dc, &limit));
    EXPECT_EQ(limit, 3.0f);
    HRGN now = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, now), 0) << "a clip region is left selected";
    DeleteObject(now);
    DeleteObject(callers);
    IkReleaseBitmapDC(dc);
}

TEST(FurtherKinds, APathFillsByItsOwnRuleWhateverTheCallersMode) {
    // A five-pointed star: the winding rule fills its middle, the alternate rule leaves it.
    struct Case {
        int callersMode;
        int32_t rule;
        bool middleFilled;
    };
    const Case cases[] = {{ALTERNATE, VEC_FILL_WINDING, true},
                          {WINDING, VEC_FILL_ALTERNATE, false},
                          {WINDING, VEC_FILL_WINDING, true},
                          {ALTERNATE, VEC_FILL_ALTERNATE, false}};
    Outline star;
    star.move(50, 95).line(79, 5).line(2, 60).line(98, 60).line(21, 5).close();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "caller's mode " << c.callersMode << ", rule " << c.rule);
        vectest::ShownDrawing d;
        ASSERT_EQ(addPath(&d.handle, star, -1, d.brush(kBlue), c.rule), VEC_OK);
        d.finish();
        Ko_VecSetBackgroundColor(&d.handle, RGB(255, 255, 255));
        TestBitmap bitmap(100, 100, RGB(255, 255, 255));
        HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
        SetPolyFillMode(dc, c.callersMode);
        EXPECT_EQ(Ko_VecRealizeDC(dc, &d.handle, 1), VEC_OK);
        EXPECT_EQ(GetPolyFillMode(dc), c.callersMode);
        IkReleaseBitmapDC(dc);
        EXPECT_EQ(bitmap.pixel(50, 50) == kBlue, c.middleFilled);
        EXPECT_EQ(bitmap.pixel(50, 10), kBlue);  // a point is filled either way
    }
}

TEST(FurtherKinds, ASelectedPathIsDottedHatchedAndMarked) {
    vectest::ShownDrawing d;
    Outline o;
    o.rectangle(20, 20, 80, 80);
    const Stroke thick = stroke(kGreen, 6, PS_SOLID);
    ASSERT_EQ(addPath(&d.handle, o, -1, d.brush(kBlue), VEC_FILL_ALTERNATE, &thick), VEC_OK);
    d.finish();
    Ko_VecSelectObject(&d.handle, d.object(0), 1);
    auto records = renderToRecords(&d.handle);
    auto pens = recordsOfType(records, EMR_CREATEPEN);
    ASSERT_EQ(pens.size(), 5u);  // the outline's, then one for each marker
    EXPECT_EQ(pens[0]->as<EMRCREATEPEN>().lopn.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(pens[0]->as<EMRCREATEPEN>().lopn.lopnColor, kGreen);
    EXPECT_TRUE(recordsOfType(records, EMR_EXTCREATEPEN).empty()) << "no geometric pen";
    auto brushes = recordsOfType(records, EMR_CREATEBRUSHINDIRECT);
    ASSERT_FALSE(brushes.empty());
    EXPECT_EQ(brushes.back()->as<EMRCREATEBRUSHINDIRECT>().lb.lbStyle,
              static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(recordsOfType(records, EMR_RECTANGLE).size(), 4u) << "a marker at each corner";
}

TEST(FurtherKinds, RenderingWhileMemoryRunsOutReleasesEveryBlock) {
    // Every fallible call of the pass from the n-th on fails: the pass answers VEC_OK, draws
    // what it can, and gives every block back (the test's own check counts them).
    vectest::ShownDrawing d;
    addEveryKind(d);
    d.finish();
    FailureSweep sweep(true);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        TestBitmap bitmap(100, 100, RGB(255, 255, 255));
        HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
        sweep.arm();
        int32_t result = Ko_VecRealizeDC(dc, &d.handle, 1);
        sweep.disarm();
        IkReleaseBitmapDC(dc);
        EXPECT_EQ(result, VEC_OK);
    }
}

}  // namespace
