// Pictures of paths, geometric strokes, images, clips, gradients and placed texts drawn by the
// engines against the platform drawing the same figures directly with GDI, by the same measure as
// the other engine pictures (engine_pictures.h).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engines/engine_pictures.h"
#include "render/render_helpers.h"
#include "support/failure_sweep.h"
#include "support/test_window.h"

namespace {

// Largest share, as a fraction, that unmatchedInk may report for a picture to pass: 0.03 passes,
// since the check is EXPECT_LE, and the failure message shows it as 3 %.
constexpr double kInkShare = 0.03;
constexpr int kColorTolerance = 48;
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr int kSize = 120;
// The engines under test. The built-in engine is absent because its pictures serve as a second
// reference beside GDI's.
const int32_t kEngines[] = {VEC_ENGINE_GL, VEC_ENGINE_DX};

class FurtherKinds : public ::testing::Test {
  protected:
    // GoogleTest runs this even after a failed ASSERT has left the test body early, so a test that
    // selected another engine does not hand it on to the next one.
    void TearDown() override {
        EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    }
};

// Drawing points are device points with y turned up: (x, kSize - y).
VecPoint at(float x, float y) {
    // Device y grows downwards and drawing y upwards, so a device point (5, 25) becomes (5, 95).
    // Figures state their coordinates once, in device form, and pass through here only on the way
    // into a drawing.
    return VecPoint{x, static_cast<float>(kSize) - y, 0, 0};
}

// One figure given once: added to a drawing in device coordinates, and drawn with GDI.
struct Figure {
    // Both functions must describe the same figure, since the comparison rests on it. The add side
    // uses ASSERT_EQ, which needs a function returning void and leaves only that function: the
    // caller goes on to the next figure after a failure.
    std::function<void(vectest::ShownDrawing&)> add;
    std::function<void(HDC)> draw;
};

// The order of the figures is part of the case. Later ones paint over earlier ones, and clip
// figures change what the ones after them may touch.
struct Case {
    const char* name;
    std::vector<Figure> figures;
};

// A path over device points with PolyDraw's point types, filled by its rule and outlined by a
// cosmetic pen or a geometric stroke.
struct PathFigure {
    // Needs one type for each point, because both sides pass the count of points along with the
    // bare pointer to the types. A curve takes three BEZIERTO entries: two control points and the
    // end point.
    std::vector<POINT> points;
    std::vector<uint8_t> types;
    int32_t fillRule;
    COLORREF penColor;          // CLR_INVALID: no cosmetic pen
    COLORREF fillColor;         // CLR_INVALID: not filled
    // The offset of one keeps 0 free for a solid fill, as HS_HORIZONTAL is itself 0. HS_CROSS + 1
    // is stored for a cross hatch, and both sides subtract the one again.
    ULONG hatch;                // 0 solid, else HS_ + 1
    // If not empty it holds at least width and style. {5, style, 12, 6} is a pen 5 wide with
    // dashes of 12 and gaps of 6. Draw lets a stroke win over penColor while add passes both on,
    // so a figure should set only one of them.
    std::vector<float> stroke;  // width, style, then dashes; empty for none
    COLORREF strokeColor;

    void add(vectest::ShownDrawing& d) const {
        std::vector<VecPoint> p;
        for (const POINT& q : points)
            p.push_back(at(static_cast<float>(q.x), static_cast<float>(q.y)));
        VecPathInput in;
        // Zeroing first leaves in.stroke null for a figure that has no stroke, and gives the
        // fields not assigned below a defined value.
        std::memset(&in, 0, sizeof in);
        in.size = sizeof in;
        in.type = VEC_PATH;
        in.pointCount = static_cast<int32_t>(p.size());
        in.points = p.data();
        in.pointTypes = types.data();
        in.pen = penColor != CLR_INVALID ? d.pen(penColor) : -1;
        in.brush = fillColor == CLR_INVALID ? -1
                   : hatch == 0             ? d.brush(fillColor)
                                            : d.brush(fillColor, BS_HATCHED, hatch - 1);
        in.fillRule = fillRule;
        // Declared outside the branch because in.stroke points into it and must still be valid
        // when Ko_VecAddPath is called.
        std::vector<uint8_t> block;
        if (!stroke.empty()) {
            // The dashes follow the fixed part in one block, four bytes each. {5, style, 12, 6}
            // has 4 - 2 = 2 dashes and so 8 bytes beyond sizeof(VecStroke); {7, round} has none.
            // The resize zero-fills the block.
            int32_t dashes = static_cast<int32_t>(stroke.size()) - 2;
            block.resize(sizeof(VecStroke) + 4 * dashes);
            auto* s = reinterpret_cast<VecStroke*>(block.data());
            s->size = static_cast<int32_t>(block.size());
            s->color = strokeColor;
            s->width = stroke[0];
            // The style travels as a float in the same vector as the width. The PS_ flags used
            // here are small whole numbers, which a float holds exactly, so the cast gives back
            // the same bits.
            s->style = static_cast<uint32_t>(stroke[1]);
            // Equal to the default miter limit of a device context, which draw leaves unchanged,
            // so that both sides cut off long miters at the same ratio.
            s->miterLimit = 10;
            s->dashCount = dashes;
            for (int32_t i = 0; i < dashes; ++i) VEC_STROKE_DASHES(s)[i] = stroke[2 + i];
            in.stroke = s;
        }
        ASSERT_EQ(Ko_VecAddPath(&d.handle, &in), VEC_OK);
    }

    // Records the outline as a GDI path and then fills and strokes it in one call. PolyDraw alone
    // would only draw lines, with no fill and no fill rule.
    void draw(HDC dc) const {
        HPEN pen = nullptr;
        if (!stroke.empty()) {
            LOGBRUSH brush = {BS_SOLID, strokeColor, 0};
            std::vector<DWORD> dashes;
            for (size_t i = 2; i < stroke.size(); ++i)
                dashes.push_back(static_cast<DWORD>(stroke[i]));
            // ExtCreatePen accepts a dash array only together with PS_USERSTYLE. Other styles must
            // pass a count of 0 and a null pointer, which an empty dash list yields here.
            pen = ExtCreatePen(
                PS_GEOMETRIC | static_cast<DWORD>(stroke[1]), static_cast<DWORD>(stroke[0]), &brush,
                static_cast<DWORD>(dashes.size()), dashes.empty() ? nullptr : dashes.data());
        } else if (penColor != CLR_INVALID) {
            pen = CreatePen(PS_SOLID, 1, penColor);
        }
        HBRUSH brush = fillColor == CLR_INVALID ? nullptr
                       : hatch == 0             ? CreateSolidBrush(fillColor)
                                    : CreateHatchBrush(static_cast<int>(hatch - 1), fillColor);
        // The stock null objects replace whatever the context holds, so a figure without a pen or
        // brush does not pick up the context's own black pen or white brush.
        HGDIOBJ oldPen = SelectObject(dc, pen != nullptr ? pen : GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, brush != nullptr ? brush : GetStockObject(NULL_BRUSH));
        SetPolyFillMode(dc, fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
        // Between BeginPath and EndPath PolyDraw records instead of drawing. Each of the three
        // calls below uses up the recorded path, so exactly one of them may run; calling FillPath
        // and then StrokePath would leave nothing to stroke.
        BeginPath(dc);
        PolyDraw(dc, points.data(), types.data(), static_cast<int>(points.size()));
        EndPath(dc);
        if (brush != nullptr && pen != nullptr) {
            StrokeAndFillPath(dc);
        } else if (brush != nullptr) {
            FillPath(dc);
        } else {
            StrokePath(dc);
        }
        // The old objects go back first, because GDI does not delete a pen or brush that is still
        // selected into a context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (pen != nullptr) DeleteObject(pen);
        if (brush != nullptr) DeleteObject(brush);
    }
};

// Both lambdas capture the figure by value, so the Figure stays usable after the function that
// built its points has returned.
Figure pathFigure(PathFigure p) {
    return Figure{[p](vectest::ShownDrawing& d) { p.add(d); }, [p](HDC dc) { p.draw(dc); }};
}

// C is a flag joined to the last point of a figure, as in L | C. The same bytes go to
// Ko_VecAddPath and straight to GDI's PolyDraw, so these constants must keep the values of the PT_
// constants.
const uint8_t M = VEC_PT_MOVETO, L = VEC_PT_LINETO, B = VEC_PT_BEZIERTO, C = VEC_PT_CLOSEFIGURE;

// A five-pointed star drawn in one figure, whose middle the two rules fill differently.
std::vector<POINT> star(LONG x, LONG y) {
    // The edges cross, so the outline winds twice around the middle: the winding rule fills it and
    // the alternate rule leaves it open. The star takes up 50 x 50 pixels from (x, y).
    return {{x, y + 20}, {x + 50, y + 20}, {x + 7, y + 50}, {x + 25, y}, {x + 43, y + 50}};
}

// The two stars differ in fill rule and colour only. The outer and inner squares run in the same
// direction, so the hole exists only under the alternate rule. The curved shape has control points
// at y 125, below the picture, but the curve itself only reaches (90 + 3 * 125 + 3 * 125 + 90) / 8
// = 116.25.
Case paths() {
    const COLORREF black = RGB(0, 0, 0);
    return {
        "paths",
        {pathFigure({star(5, 5),
                     {M, L, L, L, L | C},
                     VEC_FILL_ALTERNATE,
                     black,
                     RGB(0, 0, 220),
                     0,
                     {},
                     0}),
         pathFigure(
             {star(65, 5), {M, L, L, L, L | C}, VEC_FILL_WINDING, black, RGB(220, 0, 0), 0, {}, 0}),
         // A square with a square hole, and a shape of curves with a hatch.
         pathFigure(
             {{{5, 65}, {55, 65}, {55, 115}, {5, 115}, {20, 80}, {40, 80}, {40, 100}, {20, 100}},
              {M, L, L, L | C, M, L, L, L | C},
              VEC_FILL_ALTERNATE,
              black,
              RGB(0, 150, 0),
              0,
              {},
              0}),
         pathFigure({{{65, 90}, {65, 55}, {115, 55}, {115, 90}, {115, 125}, {65, 125}, {65, 90}},
                     {M, B, B, B, B, B, B | C},
                     VEC_FILL_WINDING,
                     RGB(0, 0, 150),
                     RGB(150, 0, 150),
                     HS_CROSS + 1,
                     {},
                     0})}};
}

// The three figures together use each of the three end caps and the three joins once. The paths
// are left open so that the caps show, and have neither cosmetic pen nor fill, so all of their ink
// comes from the stroke.
Case strokes() {
    const float round = PS_ENDCAP_ROUND | PS_JOIN_ROUND, flatMiter = PS_ENDCAP_FLAT | PS_JOIN_MITER,
                squareBevelDashes = PS_ENDCAP_SQUARE | PS_JOIN_BEVEL | PS_USERSTYLE;
    return {"geometric strokes",
            {pathFigure({{{10, 15}, {50, 35}, {90, 10}, {110, 30}},
                         {M, L, L, L},
                         VEC_FILL_ALTERNATE,
                         CLR_INVALID,
                         CLR_INVALID,
                         0,
                         {7, round},
                         RGB(0, 140, 0)}),
             pathFigure({{{15, 50}, {60, 75}, {105, 50}},
                         {M, L, L},
                         VEC_FILL_ALTERNATE,
                         CLR_INVALID,
                         CLR_INVALID,
                         0,
                         {8, flatMiter},
                         RGB(0, 0, 180)}),
             pathFigure({{{15, 85}, {50, 110}, {75, 85}, {105, 110}},
                         {M, B, B, B},
                         VEC_FILL_ALTERNATE,
                         CLR_INVALID,
                         CLR_INVALID,
                         0,
                         {5, squareBevelDashes, 12, 6},
                         RGB(180, 0, 0)})}};
}

// A 6 x 4 image of colour cells; with alpha its left half is half transparent.
struct ImageFigure {
    float x, y, width, height;
    uint32_t rop;
    // Negative means a plain copy by rop. Otherwise the low byte is one opacity for the whole
    // image, and VEC_IMAGE_PIXEL_ALPHA may be added to make the pixels' own alpha count as well.
    // The GDI side ignores rop when blending.
    int32_t alpha;

    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> bits;
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 6; ++i) {
                // Columns 0 to 2 get alpha 0x80 if the figure blends at all; without blending
                // every cell is opaque.
                uint32_t a = alpha >= 0 && i < 3 ? 0x80 : 0xFF;
                uint32_t r = (i + j) % 2 ? 230 : 20, g = 60 * j, b = 40 * i;
                // The colours are multiplied by alpha in advance, the form GDI needs for
                // AC_SRC_ALPHA: red 230 at alpha 128 is stored as 230 * 128 / 255 = 115. Green
                // reaches at most 180 and blue 200, so no channel spills into its neighbour.
                bits.push_back(a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255));
            }
        }
        return bits;
    }

    void add(vectest::ShownDrawing& d) const {
        std::vector<uint32_t> bits = pixels();
        VecImageInput in;
        std::memset(&in, 0, sizeof in);
        in.size = sizeof in;
        in.type = VEC_IMAGE;
        // The top left, top right and bottom left corners in device terms. Each goes through at,
        // so the image stands upright although y is turned up in the drawing.
        in.corners[0] = at(x, y);
        in.corners[1] = at(x + width, y);
        in.corners[2] = at(x, y + height);
        in.bits = bits.data();
        in.width = in.sourceWidth = 6;
        in.height = in.sourceHeight = 4;
        in.flags = VEC_IMAGE_ALPHA;
        in.rop = rop;
        in.brush = -1;
        in.alpha = alpha;
        in.transparentColor = -1;
        ASSERT_EQ(Ko_VecAddImage(&d.handle, &in), VEC_OK);
    }

    void draw(HDC dc) const {
        std::vector<uint32_t> bits = pixels();
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 6;
        // A negative height makes the bitmap top-down, so that row 0 of pixels() is the top row.
        // With a positive height GDI would show the image upside down.
        info.bmiHeader.biHeight = -4;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        int w = static_cast<int>(width), h = static_cast<int>(height);
        // StretchDIBits takes the raster operation but cannot blend, so figures with alpha go the
        // longer way through a bitmap in a memory context.
        if (alpha < 0) {
            StretchDIBits(dc, static_cast<int>(x), static_cast<int>(y), w, h, 0, 0, 6, 4,
                          bits.data(), &info, DIB_RGB_COLORS, rop);
            return;
        }
        void* section = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &section, nullptr, 0);
        // 6 * 4 pixels of four bytes make 96 bytes. Rows of 32-bit pixels need no padding, so one
        // copy fits the whole section.
        std::memcpy(section, bits.data(), bits.size() * 4);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        // 255 | VEC_IMAGE_PIXEL_ALPHA gives a constant opacity of 255 with AC_SRC_ALPHA, so only
        // the pixels' alpha acts. A plain 128 gives half opacity and leaves the pixels' alpha
        // unused.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha & 0xFF),
                               static_cast<BYTE>(alpha & VEC_IMAGE_PIXEL_ALPHA ? AC_SRC_ALPHA : 0)};
        GdiAlphaBlend(dc, static_cast<int>(x), static_cast<int>(y), w, h, source, 0, 0, 6, 4,
                      blend);
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(bitmap);
    }
};

Figure imageFigure(ImageFigure f) {
    return Figure{[f](vectest::ShownDrawing& d) { f.add(d); }, [f](HDC dc) { f.draw(dc); }};
}

// A filled square under the images, so that blending shows.
Figure square(LONG left, LONG top, LONG side, COLORREF color) {
    // Has no outline, so the fill alone decides the covered area: square(50, 50, 60, ...) runs
    // from 50 up to the edge at 110 in both directions.
    PathFigure p = {
        {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}},
        {M, L, L, L | C},
        VEC_FILL_ALTERNATE,
        CLR_INVALID,
        color,
        0,
        {},
        0};
    return pathFigure(p);
}

// The third image spans x 40 to 100 and the green square begins at 50, so its half transparent
// columns, x 40 to 70, blend with white as well as with green. The last image lies wholly on the
// white background.
Case images() {
    return {"images",
            {square(50, 50, 60, RGB(0, 180, 0)), imageFigure({5, 5, 60, 40, SRCCOPY, -1}),
             imageFigure({70, 10, 36, 24, SRCCOPY, -1}),
             imageFigure({40, 60, 60, 40, SRCCOPY, 255 | VEC_IMAGE_PIXEL_ALPHA}),
             imageFigure({10, 100, 30, 16, SRCCOPY, 128})}};
}

// The raster operations that combine with what lies under the image: logic operations on OpenGL;
// Direct3D 11 at feature level 11_0 has none, and draws the source operations as the copy.
Case rasterOperations(bool copyForm) {
    // In the copy form each source operation becomes SRCCOPY for both the drawing and the GDI
    // calls, so an engine that draws the copy is measured against a picture of the copy.
    auto rop = [copyForm](uint32_t r) { return copyForm ? SRCCOPY : r; };
    Case c = {"raster operations",
              {square(5, 5, 110, RGB(0, 180, 90)), imageFigure({10, 10, 45, 30, rop(SRCAND), -1}),
               imageFigure({65, 10, 45, 30, rop(SRCPAINT), -1}),
               imageFigure({10, 50, 45, 30, rop(SRCINVERT), -1})}};
    // DSTINVERT uses no source pixels but inverts what lies below, here RGB(0, 180, 90) to
    // RGB(255, 75, 165). A copy could not stand in for it, so the copy form leaves it out.
    if (!copyForm) c.figures.push_back(imageFigure({65, 50, 45, 30, DSTINVERT, -1}));
    return c;
}

// A clip object over device points: a rectangle as its four corners.
Figure clipFigure(int32_t operation, RECT r) {
    auto add = [operation, r](vectest::ShownDrawing& d) {
        VecPoint p[4] = {at(static_cast<float>(r.left), static_cast<float>(r.top)),
                         at(static_cast<float>(r.right), static_cast<float>(r.top)),
                         at(static_cast<float>(r.right), static_cast<float>(r.bottom)),
                         at(static_cast<float>(r.left), static_cast<float>(r.bottom))};
        // Save, restore and reset act on the clip state alone. They pass no points, and the
        // rectangle given with them is ignored.
        bool outline = operation != VEC_CLIP_SAVE && operation != VEC_CLIP_RESTORE &&
                       operation != VEC_CLIP_RESET;
        VecClipInput in;
        std::memset(&in, 0, sizeof in);
        in.size = sizeof in;
        in.type = VEC_CLIP;
        in.operation = operation;
        in.pointCount = outline ? 4 : 0;
        in.points = outline ? p : nullptr;
        in.fillRule = VEC_FILL_ALTERNATE;
        ASSERT_EQ(Ko_VecAddClip(&d.handle, &in), VEC_OK);
    };
    // Clip state lives in the device context, so this works only if all figures of a case are
    // drawn into the same one, in order. A restore needs an earlier save, since -1 takes back the
    // most recent one.
    auto draw = [operation, r](HDC dc) {
        // The device rectangle whose pixels the outline's fill covers.
        HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        switch (operation) {
            case VEC_CLIP_SAVE:
                SaveDC(dc);
                break;
            case VEC_CLIP_RESTORE:
                RestoreDC(dc, -1);
                break;
            case VEC_CLIP_RESET:
                SelectClipRgn(dc, nullptr);
                break;
            default:
                // Apart from VEC_CLIP_SET, the operation is handed to GDI as its region mode
                // unchanged. The VEC_CLIP_ values for intersect, exclude and xor must therefore
                // equal RGN_AND, RGN_DIFF and RGN_XOR.
                ExtSelectClipRgn(dc, region, operation == VEC_CLIP_SET ? RGN_COPY : operation);
                break;
        }
        // The context keeps its own copy of a region selected for clipping, so this one can go at
        // once, whichever case ran.
        DeleteObject(region);
    };
    return Figure{add, draw};
}

// Squares reach past the clips so that each step shows. The teal square at (80, 10) lies outside
// the first clip and appears only if restore lifts it. The xor takes x 40 to 80, y 70 to 100 out
// of the set rectangle and adds the strip y 60 to 70 above it.
// RunningOutOfMemoryAnswersAFailureAndLeavesNothing picks figures 0, 1 and 5 by index, so keep
// save, intersect and restore there.
Case clips() {
    const COLORREF orange = RGB(250, 160, 0), teal = RGB(0, 160, 160);
    return {"clips",
            {clipFigure(VEC_CLIP_SAVE, {}), clipFigure(VEC_CLIP_INTERSECT, {10, 10, 60, 50}),
             square(5, 5, 70, orange), clipFigure(VEC_CLIP_EXCLUDE, {25, 20, 40, 35}),
             square(30, 30, 50, teal), clipFigure(VEC_CLIP_RESTORE, {}), square(80, 10, 30, teal),
             // A kind of the first five, clipped the same way.
             Figure{[](vectest::ShownDrawing& d) {
                        // Centre (60, 85) with radii 45 and 20 is the box 15, 65 to 105, 105 in
                        // the GDI call below.
                        d.ellipse(60, kSize - 85.0f, 45, 20, d.pen(RGB(0, 0, 0)),
                                  d.brush(RGB(200, 0, 0)));
                    },
                    [](HDC dc) {
                        HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
                        // Only the brush is selected: the outline comes from the context's default
                        // pen, which is black like the pen given to the drawing.
                        HGDIOBJ old = SelectObject(dc, brush);
                        Ellipse(dc, 15, 65, 105, 105);
                        SelectObject(dc, old);
                        DeleteObject(brush);
                    }},
             clipFigure(VEC_CLIP_SET, {10, 70, 110, 110}),
             clipFigure(VEC_CLIP_XOR, {40, 60, 80, 100}), square(5, 55, 110, RGB(0, 0, 200)),
             clipFigure(VEC_CLIP_RESET, {}), square(100, 100, 15, orange)}};
}

// Points and colours run in parallel, one colour for each vertex. The meshes list vertex indices,
// two for a rectangle (opposite corners) and three for a triangle.
struct GradientFigure {
    int32_t mode;
    std::vector<POINT> points;
    std::vector<COLORREF> colors;
    std::vector<uint32_t> meshes;

    void add(vectest::ShownDrawing& d) const {
        std::vector<VecPoint> p;
        std::vector<VecGradientColor> c;
        for (size_t i = 0; i < points.size(); ++i) {
            p.push_back(at(static_cast<float>(points[i].x), static_cast<float>(points[i].y)));
            // Gradient colours have 16 bits a channel, with the 8-bit value in the high byte: 200
            // becomes 51200 and 255 becomes 65280.
            c.push_back({static_cast<uint16_t>(GetRValue(colors[i]) << 8),
                         static_cast<uint16_t>(GetGValue(colors[i]) << 8),
                         static_cast<uint16_t>(GetBValue(colors[i]) << 8), 0});
        }
        VecGradientInput in;
        std::memset(&in, 0, sizeof in);
        in.size = sizeof in;
        in.type = VEC_GRADIENT;
        in.mode = mode;
        in.vertexCount = static_cast<int32_t>(p.size());
        in.points = p.data();
        in.colors = c.data();
        // Six indices make two meshes in triangle mode and three in a rectangle mode, so the
        // divisor has to follow the mode.
        in.meshCount =
            static_cast<int32_t>(meshes.size() / (mode == VEC_GRADIENT_TRIANGLE ? 3 : 2));
        in.meshes = meshes.data();
        ASSERT_EQ(Ko_VecAddGradient(&d.handle, &in), VEC_OK);
    }

    void draw(HDC dc) const {
        std::vector<TRIVERTEX> v;
        for (size_t i = 0; i < points.size(); ++i) {
            v.push_back({points[i].x, points[i].y, static_cast<COLOR16>(GetRValue(colors[i]) << 8),
                         static_cast<COLOR16>(GetGValue(colors[i]) << 8),
                         static_cast<COLOR16>(GetBValue(colors[i]) << 8), 0});
        }
        // GdiGradientFill takes its mesh through a pointer that is not const, while this method is
        // const, hence the copy. The mode is passed on unchanged, so the VEC_GRADIENT_ values must
        // match GDI's own.
        std::vector<uint32_t> m = meshes;
        ULONG count = static_cast<ULONG>(m.size() / (mode == VEC_GRADIENT_TRIANGLE ? 3 : 2));
        GdiGradientFill(dc, v.data(), static_cast<ULONG>(v.size()), m.data(), count,
                        static_cast<ULONG>(mode));
    }
};

Figure gradientFigure(GradientFigure g) {
    return Figure{[g](vectest::ShownDrawing& d) { g.add(d); }, [g](HDC dc) { g.draw(dc); }};
}

// The last figure is two triangles sharing the edge between vertices 1 and 2, so a seam or a jump
// in colour along that edge would count as unmatched ink.
Case gradients() {
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 255);
    return {"gradients",
            {gradientFigure({VEC_GRADIENT_RECT_H, {{5, 5}, {60, 40}}, {red, blue}, {0, 1}}),
             gradientFigure({VEC_GRADIENT_RECT_V, {{65, 5}, {115, 50}}, {green, red}, {0, 1}}),
             gradientFigure({VEC_GRADIENT_TRIANGLE,
                             {{10, 110}, {60, 55}, {110, 110}, {110, 60}},
                             {red, green, blue, red},
                             {0, 1, 2, 1, 2, 3}})}};
}

// A run in Arial with its em height in pixels, at its baseline's reference point.
struct TextFigure {
    float x, y;
    const wchar_t* text;
    int32_t align;
    int32_t escapement;
    // A positive value sets every character this far apart, in pixels. With 0 both sides pass a
    // null array, and the font's own widths apply.
    float advance;  // 0: the font's own

    void add(vectest::ShownDrawing& d) const {
        int32_t length = static_cast<int32_t>(wcslen(text));
        std::vector<float> advances(static_cast<size_t>(length), advance);
        VecPlacedTextInput in;
        std::memset(&in, 0, sizeof in);
        in.size = sizeof in;
        in.type = VEC_PLACED_TEXT;
        in.position = at(x, y);
        in.color = RGB(0, 0, 150);
        in.font = d.font();
        // A negative height asks for the em height, not the height of the whole cell; draw gives
        // GDI the same -14.
        in.height = -14;
        in.align = align;
        in.escapement = escapement;
        // The angle is in tenths of a degree, so 900 runs straight up. Escapement turns the line
        // and orientation the characters; GDI's default graphics mode expects the two to be equal.
        in.orientation = escapement;
        in.length = length;
        // wchar_t has 16 bits on Windows, so the text can be read as UTF-16 units without
        // conversion.
        in.text = reinterpret_cast<const uint16_t*>(text);
        in.advances = advance > 0 ? advances.data() : nullptr;
        ASSERT_EQ(Ko_VecAddPlacedText(&d.handle, &in), VEC_OK);
    }

    void draw(HDC dc) const {
        LOGFONTW font;
        std::memset(&font, 0, sizeof font);
        font.lfHeight = -14;
        font.lfEscapement = font.lfOrientation = escapement;
        wcscpy(font.lfFaceName, L"Arial");
        HFONT made = CreateFontIndirectW(&font);
        HGDIOBJ old = SelectObject(dc, made);
        // The alignment flags go to GDI as they are, so the VEC_ALIGN_ values must match the TA_
        // ones.
        SetTextAlign(dc, static_cast<UINT>(align));
        SetTextColor(dc, RGB(0, 0, 150));
        // Without this GDI would fill the box behind the characters with the background colour.
        SetBkMode(dc, TRANSPARENT);
        UINT length = static_cast<UINT>(wcslen(text));
        std::vector<INT> dx(length, static_cast<INT>(advance));
        ExtTextOutW(dc, static_cast<int>(x), static_cast<int>(y), 0, nullptr, text, length,
                    advance > 0 ? dx.data() : nullptr);
        SelectObject(dc, old);
        DeleteObject(made);
    }
};

Figure textFigure(TextFigure t) {
    return Figure{[t](vectest::ShownDrawing& d) { t.add(d); }, [t](HDC dc) { t.draw(dc); }};
}

Case placedTexts() {
    return {"placed texts",
            {textFigure({5, 25, L"Placed run", VEC_ALIGN_BASELINE, 0, 0}),
             textFigure({5, 50, L"Spaced", VEC_ALIGN_BASELINE, 0, 12}),
             textFigure({115, 60, L"Right", VEC_ALIGN_RIGHT | VEC_ALIGN_TOP, 0, 0}),
             textFigure({60, 110, L"Middle", VEC_ALIGN_CENTER | VEC_ALIGN_BOTTOM, 0, 0}),
             textFigure({20, 115, L"Up", VEC_ALIGN_BASELINE, 900, 0})}};
}

// Builds a new drawing for each call. The figures must all be added before finish, and the
// background is set to the colour that gdiDrawing starts from, so that only the figures can
// differ.
Picture engineDrawing(int32_t engine, const Case& c) {
    vectest::ShownDrawing d(kSize);
    for (const Figure& f : c.figures) f.add(d);
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, kBackground);
    return renderWith(engine, d.handle);
}

// Draws all figures into one context, which lets clip state carry from figure to figure. If no
// context can be opened the picture stays empty, and the caller must check for that before
// comparing.
Picture gdiDrawing(const Case& c) {
    Picture picture;
    TestBitmap bitmap(kSize, kSize, kBackground);
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    if (dc == nullptr) return picture;
    for (const Figure& f : c.figures) f.draw(dc);
    IkReleaseBitmapDC(dc);
    picture.width = picture.height = kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) picture.pixels.push_back(bitmap.pixel(x, y));
    return picture;
}

// Each kind drawn by both engines as the platform's own calls and the built-in engine draw it.
// Engine 2 draws the raster operations as the copy: those it matches against the copy's calls.
TEST_F(FurtherKinds, EnginesDrawThemAsTheirGdiCallsAndTheBuiltinEngineDo) {
    // Holds both references for a case, made once before the engine loop and reused for each
    // engine.
    struct Expected {
        Case figures;
        int32_t onlyFor;  // an engine, or 0 for both
        Picture reference, builtin;
    };
    const std::pair<Case, int32_t> cases[] = {{paths(), 0},
                                              {strokes(), 0},
                                              {images(), 0},
                                              {clips(), 0},
                                              {gradients(), 0},
                                              {placedTexts(), 0},
                                              {rasterOperations(false), VEC_ENGINE_GL},
                                              {rasterOperations(true), VEC_ENGINE_DX}};
    std::vector<Expected> expected;
    for (const auto& c : cases) {
        expected.push_back(
            {c.first, c.second, gdiDrawing(c.first), engineDrawing(VEC_ENGINE_BUILTIN, c.first)});
        // Stops here if a reference could not be drawn, so that no engine is measured against an
        // empty picture.
        ASSERT_FALSE(expected.back().reference.pixels.empty());
        ASSERT_FALSE(expected.back().builtin.pixels.empty());
    }
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        for (const Expected& e : expected) {
            // The logic form of the raster operations is left to VEC_ENGINE_GL and the copy form
            // to VEC_ENGINE_DX; the other cases carry 0 and run on both.
            if (e.onlyFor != 0 && e.onlyFor != engine) continue;
            SCOPED_TRACE(e.figures.name);
            Picture drawn = engineDrawing(engine, e.figures);
            ASSERT_FALSE(drawn.pixels.empty());
            // Each engine has to stay within the limit against GDI and against the built-in engine
            // separately. The checks are EXPECT, so one case that misses does not hide the rest.
            double share = unmatchedInk(e.reference, drawn, kBackground, kColorTolerance);
            EXPECT_LE(share, kInkShare) << "unmatched ink " << share * 100 << " %";
            share = unmatchedInk(e.builtin, drawn, kBackground, kColorTolerance);
            EXPECT_LE(share, kInkShare)
                << "unmatched ink against the built-in engine " << share * 100 << " %";
        }
    }
}

// A paint into the window itself has the stencil too: an even-odd fill inside a clip.
TEST_F(FurtherKinds, AWindowsOwnPaintFillsByTheRuleInsideTheClip) {
    // Static, so the address handed to Ko_VecSetEngine is still valid when TearDown switches the
    // engine back, after the locals of this body are gone.
    static int engineData = 0;
    const COLORREF blue = RGB(0, 0, 220);
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        ASSERT_EQ(Ko_VecSetEngine(&engineData, engine, 0), VEC_OK);
        // The window starts black and the drawing's background is white, so the white pixels
        // expected below can only come from the paint.
        TestWindow window(kSize, kSize, RGB(0, 0, 0));
        vectest::ShownDrawing d(kSize);
        clipFigure(VEC_CLIP_INTERSECT, {0, 0, 40, kSize}).add(d);
        // Twice the size of the star in paths(). On row 45 the clip at x 40 cuts off the right
        // point but keeps the left one, and it still leaves a strip of the middle to look at.
        PathFigure star = {{{5, 40}, {105, 40}, {19, 100}, {55, 0}, {91, 100}},
                           {M, L, L, L, L | C},
                           VEC_FILL_ALTERNATE,
                           CLR_INVALID,
                           blue,
                           0,
                           {},
                           0};
        star.add(d);
        d.finish();
        Ko_VecSetBackgroundColor(&d.handle, kBackground);
        ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
        ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
        EXPECT_EQ(window.pixel(20, 45), blue) << "a point of the star inside the clip";
        // At y 60 the star's left inner edge is at x 19 + 0.4 * 36 = 33.4, so x 38 is in the
        // middle, where the outline winds twice, and still left of the clip's edge at 40. White
        // here shows the fill rule at work, not the clip.
        EXPECT_EQ(window.pixel(38, 60), kBackground) << "the star's middle, which even-odd leaves";
        EXPECT_EQ(window.pixel(80, 45), kBackground) << "a point of the star outside the clip";
        // Detaches while window and drawing both still exist, before the next round selects
        // another engine.
        ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
    }
}

// Every failed allocation of an attachment or a paint of the further kinds answers a failure and
// leaves no block behind; the next paint succeeds.
TEST_F(FurtherKinds, RunningOutOfMemoryAnswersAFailureAndLeavesNothing) {
    static int engineData = 0;
    // Paths, a stroke, an image, a gradient and a text inside a clip that is saved and restored.
    Case clip = clips();
    // These are picked by position from the cases above, so reordering a case changes what is
    // tested here. Save and intersect come first and restore last, which keeps the clip balanced
    // over a whole paint.
    std::vector<Figure> figures = {clip.figures[0], clip.figures[1]};
    for (const Figure& f : paths().figures) figures.push_back(f);
    figures.push_back(strokes().figures[0]);
    figures.push_back(images().figures[1]);
    figures.push_back(gradients().figures[2]);
    figures.push_back(placedTexts().figures[0]);
    figures.push_back(clip.figures[5]);
    for (int32_t engine : kEngines) {
        SCOPED_TRACE(engine);
        ASSERT_EQ(Ko_VecSetEngine(&engineData, engine, 0), VEC_OK);
        TestWindow window(kSize, kSize);
        vectest::ShownDrawing d(kSize);
        for (const Figure& f : figures) f.add(d);
        d.finish();
        // One full attach, paint and detach runs before the blocks are counted, so whatever an
        // engine allocates once and keeps is already in the baseline and not taken for a leak.
        ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
        ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
        ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
        int32_t blocks = IkLiveBlocks();
        FailureSweep sweep(true);
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            // Failures are armed for the attach and the paint only. The checks and the clean-up
            // below run disarmed, so they must succeed.
            sweep.arm();
            int32_t attached = Ko_VecAttachToWindow(window.handle(), &d.handle);
            // A failed attach skips the paint and supplies the result itself, so a single check
            // covers a failure in either call.
            int32_t painted = attached == VEC_OK ? Ko_VecPaint(nullptr, &d.handle, 1) : attached;
            sweep.disarm();
            EXPECT_EQ(painted, sweep.failed() ? VEC_ERR_FAILURE : VEC_OK);
            // After a successful attach the drawing must be usable again even if the paint failed.
            // It is then detached, because the block count below can match the baseline only with
            // nothing attached.
            if (attached == VEC_OK) {
                EXPECT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK) << "a later paint succeeds";
                EXPECT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
            }
            EXPECT_EQ(IkLiveBlocks(), blocks);
        }
    }
}

}  // namespace
