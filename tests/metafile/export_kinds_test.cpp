// Tests of the metafile export of drawings that hold paths, images, clips, placed texts and
// gradients: the enhanced form recorded directly and the Windows form in its own records, each
// played back by the platform against the drawing rendered directly (the tolerant score of
// tools/common/fidelity_score), the records each kind becomes, and imaging-kernel failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/kinds_drawing.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "kovec.h"
#include "metafile/support/metafile_helpers.h"
#include "support/failure_sweep.h"
#include "support/test_window.h"

namespace {

constexpr uint16_t kPolyline = 0x0325;
constexpr uint16_t kPolyPolygon = 0x0538;
constexpr uint16_t kSetPolyFillMode = 0x0106;
constexpr uint16_t kStretchDib = 0x0F43;
constexpr uint16_t kExtTextOut = 0x0A32;
constexpr uint16_t kIntersectClipRect = 0x0416;
constexpr uint16_t kExcludeClipRect = 0x0415;
// A region made and selected: only the one that lets a clip go, larger than any device.
constexpr uint16_t kCreateRegion = 0x06FF;
constexpr uint16_t kPolygon = 0x0324;

// A drawing of the kinds, freed with the object, shown in `viewport` on white. It is attached to
// no window, so the export records it in that viewport.
struct KindsDrawing {
    explicit KindsDrawing(int32_t kind, RECT viewport = RECT{0, 0, 800, 192}) {
        Ko_VecInit(&handle);
        built = buildKindsDrawing(&handle, kind);
        handle.viewport = viewport;
        Ko_VecSetBackgroundColor(&handle, RGB(255, 255, 255));
    }
    ~KindsDrawing() { Ko_VecFree(&handle); }
    VecHandle handle;
    int32_t built;
};

struct Bitmap {
    Bitmap() { ok = IkBitmapCreate(&bitmap, 800, 800, 32) != 0; }
    ~Bitmap() {
        if (ok) IkBitmapFree(&bitmap);
    }
    IkBitmap bitmap;
    bool ok;
};

// The drawing rendered directly into an 800 x 800 white bitmap.
void renderDirectly(VecHandle* h, Bitmap* out) {
    ASSERT_TRUE(out->ok);
    std::memset(out->bitmap.bits, 0xFF,
                static_cast<size_t>(out->bitmap.bytesPerLine) * out->bitmap.height);
    HDC dc = IkOpenBitmapDC(&out->bitmap);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Ko_VecRealizeDC(dc, h, 1), VEC_OK);
    IkReleaseBitmapDC(dc);
}

std::vector<unsigned char> windowsFileBytes(HMETAFILE m) {
    UINT size = GetMetaFileBitsEx(m, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    if (size != 0) GetMetaFileBitsEx(m, size, bytes.data());
    return bytes;
}

std::vector<unsigned char> enhancedFileBytes(HENHMETAFILE m) {
    UINT size = GetEnhMetaFileBits(m, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    if (size != 0) GetEnhMetaFileBits(m, size, bytes.data());
    return bytes;
}

// With KOVEC_FIDELITY_IMAGES set, the two pictures of a comparison are written into that folder
// as NAME.played.png and NAME.direct.png.
void keepImages(const char* name, const Bitmap& played, const Bitmap& direct) {
    const char* folder = std::getenv("KOVEC_FIDELITY_IMAGES");
    if (folder == nullptr) return;
    for (const auto& [suffix, bitmap] :
         {std::pair<const char*, const Bitmap*>{"played", &played}, {"direct", &direct}}) {
        std::vector<unsigned char> png = encodePng(bitmap->bitmap);
        std::string path = std::string(folder) + "/" + name + "." + suffix + ".png";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
}

double scoreAgainst(const Bitmap& reference, const Bitmap& candidate) {
    return fidelity::score(pixelsOf(reference.bitmap), pixelsOf(candidate.bitmap)).value;
}

std::multiset<uint16_t> functionsOf(const std::vector<unsigned char>& bytes) {
    bool sound = false;
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    std::multiset<uint16_t> functions;
    for (const WmfRecord& r : recordsOf(copy, &sound)) functions.insert(r.function);
    EXPECT_TRUE(sound) << "the metafile's bits are not a whole metafile";
    return functions;
}

int CALLBACK collectType(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) {
    reinterpret_cast<std::set<DWORD>*>(data)->insert(r->iType);
    return 1;
}

std::set<DWORD> enhancedTypesOf(HENHMETAFILE m) {
    std::set<DWORD> types;
    EnumEnhMetaFile(nullptr, m, collectType, &types, nullptr);
    return types;
}

// The enhanced form of a drawing with further kinds comes straight from the renderer, without a
// Windows metafile between: its records are the renderer's own calls, and played back it is
// the picture the renderer draws.
TEST(ConvertToEMFKinds, RecordedDirectlyAndPlaysBackAsRendered) {
    KindsDrawing d(kAllKinds);
    ASSERT_EQ(d.built, VEC_OK);
    HDC screen = GetDC(nullptr);
    HENHMETAFILE m = Ko_VecConvertToEMF(screen, &d.handle);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(m, nullptr);
    std::set<DWORD> types = enhancedTypesOf(m);
    // A conversion from a Windows metafile would carry no world transform or path of its own
    // and would say every object in 16-bit records.
    EXPECT_EQ(types.count(EMR_SETWINDOWEXTEX), 1u);
    EXPECT_EQ(types.count(EMR_SETVIEWPORTEXTEX), 1u);
    std::vector<unsigned char> bytes = enhancedFileBytes(m);
    DeleteEnhMetaFile(m);
    EXPECT_EQ(d.handle.viewport.right, 800);
    EXPECT_EQ(d.handle.viewport.bottom, 192);

    Bitmap played, direct;
    ASSERT_TRUE(played.ok);
    ASSERT_TRUE(playMetafile(bytes, &played.bitmap));
    renderDirectly(&d.handle, &direct);
    // The frame is the 800 x 192 area the drawing fills, so the playback is one to one up to
    // the rounding of hundredths of a millimetre (the score compares the boxes of the ink).
    keepImages("kinds-enhanced", played, direct);
    double s = scoreAgainst(direct, played);
    std::printf("enhanced form played against the renderer: %.3f\n", s);
    EXPECT_GE(s, 0.97);
}

// The Windows form says each further kind in the records that format has, and played back by
// the platform it looks like the renderer's picture: curves are cut into lines, dashes into
// pieces, the sheared image resampled, gradients drawn in bands of solid colour.
TEST(ConvertToWMFKinds, SaysEachKindInWindowsRecordsAndPlaysBackAsRendered) {
    KindsDrawing d(kAllKinds);
    ASSERT_EQ(d.built, VEC_OK);
    HMETAFILE m = Ko_VecConvertToWMF(nullptr, &d.handle);
    ASSERT_NE(m, nullptr);
    std::vector<unsigned char> bytes = windowsFileBytes(m);
    DeleteMetaFile(m);
    std::multiset<uint16_t> functions = functionsOf(bytes);
    for (uint16_t f :
         {kPolyPolygon, kSetPolyFillMode, kPolyline, kStretchDib, kExtTextOut, kPolygon}) {
        EXPECT_GE(functions.count(f), 1u) << "record 0x" << std::hex << f;
    }
    EXPECT_GE(functions.count(kExcludeClipRect), 10u) << "the star's clip, less its box's corners";

    Bitmap played, direct;
    ASSERT_TRUE(played.ok);
    ASSERT_TRUE(playMetafile(bytes, &played.bitmap));
    renderDirectly(&d.handle, &direct);
    keepImages("kinds-windows", played, direct);
    double s = scoreAgainst(direct, played);
    std::printf("Windows form played against the renderer: %.3f\n", s);
    EXPECT_GE(s, 0.9);
}

// Each kind alone: the Windows form played back against the renderer.
TEST(ConvertToWMFKinds, EachKindPlaysBackAsRendered) {
    for (int32_t kind = VEC_PATH; kind <= VEC_GRADIENT; ++kind) {
        SCOPED_TRACE(kindName(kind));
        KindsDrawing d(kind, RECT{0, 0, 800, 480});
        ASSERT_EQ(d.built, VEC_OK);
        HMETAFILE m = Ko_VecConvertToWMF(nullptr, &d.handle);
        ASSERT_NE(m, nullptr);
        std::vector<unsigned char> bytes = windowsFileBytes(m);
        DeleteMetaFile(m);
        Bitmap played, direct;
        ASSERT_TRUE(played.ok);
        ASSERT_TRUE(playMetafile(bytes, &played.bitmap));
        renderDirectly(&d.handle, &direct);
        keepImages((std::string("kind-") + kindName(kind) + "-windows").c_str(), played, direct);
        if (const char* folder = std::getenv("KOVEC_FIDELITY_IMAGES")) {
            std::string path = std::string(folder) + "/kind-" + kindName(kind) + ".wmf";
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
        double s = scoreAgainst(direct, played);
        std::printf("%-12s Windows form against the renderer: %.3f\n", kindName(kind), s);
        EXPECT_GE(s, 0.85);
    }
}

// A clip whose outline is one upright rectangle becomes the format's clip rectangle records
// (a set of one: the viewport's and its own); any other outline, and every combination that is
// not an intersection, exclusion or set, the box of the clip that results less the rectangles of
// the box outside it. The one region recorded is the one larger than any device that lets the
// clip before go.
TEST(ConvertToWMFKinds, ClipsBecomeClipRectangles) {
    struct Case {
        const char* name;
        int32_t operation;
        bool rectangle;
        uint16_t expected;
    };
    const Case cases[] = {
        {"intersect a rectangle", VEC_CLIP_INTERSECT, true, kIntersectClipRect},
        {"exclude a rectangle", VEC_CLIP_EXCLUDE, true, kExcludeClipRect},
        {"set a rectangle", VEC_CLIP_SET, true, kIntersectClipRect},
        {"intersect a triangle", VEC_CLIP_INTERSECT, false, kCreateRegion},
        {"exclude a triangle", VEC_CLIP_EXCLUDE, false, kCreateRegion},
        {"union of a rectangle", VEC_CLIP_UNION, true, kCreateRegion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VecHandle h;
        Ko_VecInit(&h);
        VecPoint rect[] = {{20, 20, 0, 0}, {80, 20, 0, 0}, {80, 80, 0, 0}, {20, 80, 0, 0}};
        VecPoint triangle[] = {{20, 20, 0, 0}, {80, 20, 0, 0}, {50, 80, 0, 0}};
        VecClipInput clip;
        std::memset(&clip, 0, sizeof clip);
        clip.size = sizeof clip;
        clip.type = VEC_CLIP;
        clip.operation = c.operation;
        clip.pointCount = c.rectangle ? 4 : 3;
        clip.points = c.rectangle ? rect : triangle;
        clip.fillRule = VEC_FILL_ALTERNATE;
        ASSERT_EQ(Ko_VecAddClip(&h, &clip), VEC_OK);
        VecPen pen;
        std::memset(&pen, 0, sizeof pen);
        pen.logPen.lopnWidth.x = 1;
        VecLineInput line;
        std::memset(&line, 0, sizeof line);
        line.size = sizeof line;
        line.type = VEC_LINE;
        line.startPoint = VecPoint{0, 0, 0, 0};
        line.endPoint = VecPoint{100, 100, 0, 0};
        line.pen = Ko_VecAddPen(&h, &pen);
        ASSERT_EQ(Ko_VecAddLine(&h, &line), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        h.viewport = RECT{0, 0, 100, 100};
        HMETAFILE m = Ko_VecConvertToWMF(nullptr, &h);
        ASSERT_NE(m, nullptr);
        std::multiset<uint16_t> functions = functionsOf(windowsFileBytes(m));
        DeleteMetaFile(m);
        // The viewport is a clip rectangle: a region would stay in the units of the device
        // that plays the metafile, wherever that puts the picture.
        if (c.expected == kCreateRegion) {
            EXPECT_EQ(functions.count(kCreateRegion), 1u) << "the one that lets go";
            EXPECT_EQ(functions.count(kIntersectClipRect), 2u) << "the viewport's and the box";
            // The union with a rectangle inside the viewport is the viewport, without holes.
            if (c.rectangle) {
                EXPECT_EQ(functions.count(kExcludeClipRect), 0u);
            } else {
                EXPECT_GE(functions.count(kExcludeClipRect), 10u) << "the triangle's slants";
            }
        } else if (c.operation == VEC_CLIP_SET) {
            // The clip before it let go by a region larger than any device, then the
            // viewport and the rectangle.
            EXPECT_EQ(functions.count(kCreateRegion), 1u);
            EXPECT_EQ(functions.count(kIntersectClipRect), 3u);
        } else {
            EXPECT_EQ(functions.count(c.expected), c.expected == kIntersectClipRect ? 2u : 1u);
            EXPECT_EQ(functions.count(kCreateRegion), 0u);
        }
        Ko_VecFree(&h);
    }
}

uint32_t pixelAt(const Bitmap& b, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(b.bitmap.bits) +
                      static_cast<size_t>(y) * static_cast<size_t>(b.bitmap.bytesPerLine);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0x00FFFFFFu;
}

// The Windows form played into a white 800 x 800 bitmap with its 800 units mapped onto
// `size` pixels at `origin`.
void playWindowsForm(HMETAFILE m, POINT origin, int size, Bitmap* out) {
    ASSERT_TRUE(out->ok);
    std::memset(out->bitmap.bits, 0xFF,
                static_cast<size_t>(out->bitmap.bytesPerLine) * out->bitmap.height);
    HDC dc = IkOpenBitmapDC(&out->bitmap);
    ASSERT_NE(dc, nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    SetViewportExtEx(dc, size, size, nullptr);
    EXPECT_NE(PlayMetaFile(dc, m), 0);
    IkReleaseBitmapDC(dc);
}

// A clip of any outline stays on the figures it clips wherever the player puts the picture and
// at whatever size: the Windows form says it in clip rectangles of the picture's own units (the
// outline's box less what the box holds outside it), never as a region, which the format keeps
// in the units of the playing device. A red square under the clip is played where it was
// recorded, against the renderer, and at half the size a quarter of the way in, against that.
TEST(ConvertToWMFKinds, ClipsOfAnyOutlineFollowThePicturesPlaceAndSize) {
    struct Step {
        int32_t operation;
        std::vector<VecPoint> outline;  // empty for save, restore and reset
    };
    const std::vector<VecPoint> square = {
        {10, 10, 0, 0}, {90, 10, 0, 0}, {90, 90, 0, 0}, {10, 90, 0, 0}};
    const std::vector<VecPoint> triangle = {{20, 15, 0, 0}, {85, 30, 0, 0}, {40, 85, 0, 0}};
    const std::vector<VecPoint> plus = {{40, 5, 0, 0},  {60, 5, 0, 0},  {60, 40, 0, 0},
                                        {95, 40, 0, 0}, {95, 60, 0, 0}, {60, 60, 0, 0},
                                        {60, 95, 0, 0}, {40, 95, 0, 0}, {40, 60, 0, 0},
                                        {5, 60, 0, 0},  {5, 40, 0, 0},  {40, 40, 0, 0}};
    const std::vector<VecPoint> band = {
        {0, 45, 0, 0}, {100, 45, 0, 0}, {100, 55, 0, 0}, {0, 55, 0, 0}};
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"intersect a triangle", {{VEC_CLIP_INTERSECT, triangle}}},
        {"set a plus sign", {{VEC_CLIP_SET, plus}}},
        {"a square with a triangle cut out",
         {{VEC_CLIP_SET, square}, {VEC_CLIP_EXCLUDE, triangle}}},
        {"a triangle or a band", {{VEC_CLIP_SET, triangle}, {VEC_CLIP_UNION, band}}},
        {"a triangle xor a band", {{VEC_CLIP_SET, triangle}, {VEC_CLIP_XOR, band}}},
        {"restored to a plus sign",
         {{VEC_CLIP_SET, plus},
          {VEC_CLIP_SAVE, {}},
          {VEC_CLIP_INTERSECT, band},
          {VEC_CLIP_RESTORE, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VecHandle h;
        Ko_VecInit(&h);
        for (const Step& step : c.steps) {
            VecClipInput clip;
            std::memset(&clip, 0, sizeof clip);
            clip.size = sizeof clip;
            clip.type = VEC_CLIP;
            clip.operation = step.operation;
            clip.pointCount = static_cast<int32_t>(step.outline.size());
            clip.points = step.outline.empty() ? nullptr : step.outline.data();
            clip.fillRule = VEC_FILL_ALTERNATE;
            ASSERT_EQ(Ko_VecAddClip(&h, &clip), VEC_OK);
        }
        VecBrush red;
        std::memset(&red, 0, sizeof red);
        red.logBrush.lbStyle = BS_SOLID;
        red.logBrush.lbColor = RGB(255, 0, 0);
        const VecPoint corners[] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}, {0, 100, 0, 0}};
        const uint8_t types[] = {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_LINETO,
                                 VEC_PT_LINETO | VEC_PT_CLOSEFIGURE};
        VecPathInput fill;
        std::memset(&fill, 0, sizeof fill);
        fill.size = sizeof fill;
        fill.type = VEC_PATH;
        fill.pointCount = 4;
        fill.points = corners;
        fill.pointTypes = types;
        fill.pen = -1;
        fill.brush = Ko_VecAddBrush(&h, &red);
        fill.fillRule = VEC_FILL_ALTERNATE;
        ASSERT_EQ(Ko_VecAddPath(&h, &fill), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        h.viewport = RECT{0, 0, 800, 800};
        Ko_VecSetBackgroundColor(&h, RGB(255, 255, 255));
        HMETAFILE m = Ko_VecConvertToWMF(nullptr, &h);
        ASSERT_NE(m, nullptr);
        const std::multiset<uint16_t> functions = functionsOf(windowsFileBytes(m));
        EXPECT_GE(functions.count(kExcludeClipRect), 1u);

        Bitmap direct, there, moved;
        renderDirectly(&h, &direct);
        playWindowsForm(m, POINT{0, 0}, 800, &there);
        playWindowsForm(m, POINT{200, 100}, 400, &moved);
        DeleteMetaFile(m);
        Ko_VecFree(&h);
        const uint32_t kRed = 0xFF0000u;
        // Where it was recorded: the renderer's picture, up to a pixel along the outline's edges.
        int reds = 0, differ = 0;
        for (int y = 0; y < 800; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool played = pixelAt(there, x, y) == kRed;
                reds += played ? 1 : 0;
                differ += played != (pixelAt(direct, x, y) == kRed) ? 1 : 0;
            }
        }
        EXPECT_GT(reds, 800 * 800 / 20);
        EXPECT_LT(differ, 8 * 800) << "of " << reds << " red pixels";
        // Moved and halved: each pixel as the one it halves, but near an edge.
        int wrong = 0;
        for (int y = 0; y < 800; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool inside = x >= 200 && x < 600 && y >= 100 && y < 500;
                const bool red = pixelAt(moved, x, y) == kRed;
                if (!inside) {
                    wrong += red ? 1 : 0;
                    continue;
                }
                const int sx = 2 * (x - 200), sy = 2 * (y - 100);
                bool anyRed = false, allRed = true;
                for (int dy = -2; dy <= 3; ++dy) {
                    for (int dx = -2; dx <= 3; ++dx) {
                        const int qx = sx + dx, qy = sy + dy;
                        if (qx < 0 || qy < 0 || qx >= 800 || qy >= 800) continue;
                        const bool r = pixelAt(there, qx, qy) == kRed;
                        anyRed = anyRed || r;
                        allRed = allRed && r;
                    }
                }
                wrong += (red && !anyRed) || (!red && allRed) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        keepImages((std::string("clip-moved-") + c.name).c_str(), moved, there);
        keepImages((std::string("clip-there-") + c.name).c_str(), there, direct);
    }
}

// How many pixels have the colour, and the box they lie in.
int countColour(const Bitmap& b, uint32_t colour, RECT* box) {
    int n = 0;
    *box = RECT{b.bitmap.width, b.bitmap.height, 0, 0};
    for (int y = 0; y < b.bitmap.height; ++y) {
        for (int x = 0; x < b.bitmap.width; ++x) {
            if (pixelAt(b, x, y) != colour) continue;
            ++n;
            if (x < box->left) box->left = x;
            if (y < box->top) box->top = y;
            if (x >= box->right) box->right = x + 1;
            if (y >= box->bottom) box->bottom = y + 1;
        }
    }
    return n;
}

// The drawing's box holds a placed text's reference point, not its glyphs: a large text on a
// wide, low frame reaches above and below it, as formulas' tall symbols do. Both forms keep the
// glyphs, and a player that fits the picture into a square shows them where the renderer does
// (the Windows form's window is the area the drawing fills, as the enhanced form's frame is).
TEST(ConvertKinds, GlyphsReachingOutOfTheDrawingsBoxAreKept) {
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "attached" : "unattached");
        VecHandle h;
        Ko_VecInit(&h);
        VecPen pen;
        std::memset(&pen, 0, sizeof pen);
        pen.logPen.lopnWidth.x = 1;
        const VecPoint frame[] = {{0, 0, 0, 0}, {400, 0, 0, 0}, {400, 40, 0, 0}, {0, 40, 0, 0}};
        const uint8_t types[] = {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_LINETO,
                                 VEC_PT_LINETO | VEC_PT_CLOSEFIGURE};
        VecPathInput outline;
        std::memset(&outline, 0, sizeof outline);
        outline.size = sizeof outline;
        outline.type = VEC_PATH;
        outline.pointCount = 4;
        outline.points = frame;
        outline.pointTypes = types;
        outline.pen = Ko_VecAddPen(&h, &pen);
        outline.brush = -1;
        outline.fillRule = VEC_FILL_ALTERNATE;
        ASSERT_EQ(Ko_VecAddPath(&h, &outline), VEC_OK);
        VecFont font;
        std::memset(&font, 0, sizeof font);
        std::strcpy(font.logFont.lfFaceName, "Arial");
        font.logFont.lfWeight = FW_BOLD;
        static const uint16_t word[] = {'H', 'g', 'H'};
        // The last advance reaches far past its glyph, as files' advances to the next run do.
        const float advances[] = {60, 60, 300};
        VecPlacedTextInput text;
        std::memset(&text, 0, sizeof text);
        text.size = sizeof text;
        text.type = VEC_PLACED_TEXT;
        text.position = VecPoint{100, 20, 0, 0};
        text.color = RGB(0, 0, 255);
        text.font = Ko_VecAddFont(&h, &font);
        text.height = -100;
        text.align = VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE;
        text.length = 3;
        text.text = word;
        text.advances = advances;
        ASSERT_EQ(Ko_VecAddPlacedText(&h, &text), VEC_OK);
        ASSERT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        // Attached, the drawing takes the area it fills in the recording as its viewport there;
        // unattached, it is recorded in the viewport it has, which is then the frame and window.
        std::optional<TestWindow> window;
        const RECT all = {0, 0, 800, 800};
        if (attached) {
            window.emplace(800, 800);
            ASSERT_EQ(Ko_VecAttachToWindow(window->handle(), &h), VEC_OK);
            ASSERT_EQ(Ko_VecSetViewport(&h, &all), VEC_OK);
        } else {
            h.viewport = all;
        }
        Ko_VecSetBackgroundColor(&h, RGB(255, 255, 255));

        Bitmap direct;
        renderDirectly(&h, &direct);
        const uint32_t kBlue = 0x0000FFu;
        RECT where;
        const int glyphs = countColour(direct, kBlue, &where);
        ASSERT_GT(glyphs, 2000);
        HMETAFILE windows = Ko_VecConvertToWMF(nullptr, &h);
        ASSERT_NE(windows, nullptr);
        const std::vector<unsigned char> windowsBytes = windowsFileBytes(windows);
        DeleteMetaFile(windows);
        HENHMETAFILE enhanced = Ko_VecConvertToEMF(nullptr, &h);
        ASSERT_NE(enhanced, nullptr);
        const std::vector<unsigned char> enhancedBytes = enhancedFileBytes(enhanced);
        DeleteEnhMetaFile(enhanced);
        Ko_VecFree(&h);
        for (const auto& [name, bytes] :
             {std::pair<const char*, const std::vector<unsigned char>*>{"windows", &windowsBytes},
              {"enhanced", &enhancedBytes}}) {
            SCOPED_TRACE(name);
            Bitmap played;
            ASSERT_TRUE(played.ok);
            ASSERT_TRUE(playMetafile(*bytes, &played.bitmap));
            keepImages(
                (std::string("glyphs-out-of-the-box-") + (attached ? "" : "unattached-") + name)
                    .c_str(),
                played, direct);
            RECT at;
            const int kept = countColour(played, kBlue, &at);
            EXPECT_GT(kept, glyphs * 9 / 10) << "of " << glyphs;
            EXPECT_LT(kept, glyphs * 11 / 10) << "of " << glyphs;
            EXPECT_GE(scoreAgainst(direct, played), 0.97);
            // Where the renderer draws them, in a square that the player fills as the view does.
            EXPECT_NEAR(at.left, where.left, 3);
            EXPECT_NEAR(at.top, where.top, 3);
            EXPECT_NEAR(at.right, where.right, 3);
            EXPECT_NEAR(at.bottom, where.bottom, 3);
        }
    }
}

// Memory that runs out anywhere in either export gives null or a metafile, never a crash, and
// every block taken is given back (the test's own check after each run, and the program's
// after the test). Each further kind alone, small, keeps the sweeps short.
TEST(ConvertKinds, KernelFailuresGiveBackEveryBlock) {
    for (int32_t kind = VEC_PATH; kind <= VEC_GRADIENT; ++kind) {
        for (bool enhanced : {false, true}) {
            SCOPED_TRACE(std::string(kindName(kind)) + (enhanced ? " enhanced" : " Windows"));
            FailureSweep sweep(false);
            while (sweep.next()) {
                SCOPED_TRACE(sweep.trace());
                KindsDrawing d(kind, RECT{0, 0, 100, 60});
                ASSERT_EQ(d.built, VEC_OK);
                const int32_t blocks = IkLiveBlocks();
                sweep.arm();
                if (enhanced) {
                    HENHMETAFILE m = Ko_VecConvertToEMF(nullptr, &d.handle);
                    sweep.disarm();
                    if (m != nullptr) DeleteEnhMetaFile(m);
                } else {
                    HMETAFILE m = Ko_VecConvertToWMF(nullptr, &d.handle);
                    sweep.disarm();
                    if (m != nullptr) DeleteMetaFile(m);
                }
                EXPECT_EQ(IkLiveBlocks(), blocks);
            }
        }
    }
}

}  // namespace
