// Tests of the metafile export of drawings that hold paths, images, clips, placed texts and
// gradients: the enhanced form recorded directly and the Windows form in its own records, each
// played back by the platform against the drawing rendered directly (the tolerant score of
// tools/common/fidelity_score), the records each kind becomes, and imaging-kernel failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

constexpr uint16_t kPolyline = 0x0325;
constexpr uint16_t kPolyPolygon = 0x0538;
constexpr uint16_t kSetPolyFillMode = 0x0106;
constexpr uint16_t kStretchDib = 0x0F43;
constexpr uint16_t kExtTextOut = 0x0A32;
constexpr uint16_t kIntersectClipRect = 0x0416;
constexpr uint16_t kExcludeClipRect = 0x0415;
// A clip region is recorded as a region made and selected; the viewport's own clip is one.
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
    EXPECT_GE(functions.count(kCreateRegion), 2u) << "the star's clip region";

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
// not an intersection, exclusion or set, a region.
TEST(ConvertToWMFKinds, ClipsBecomeClipRectanglesOrRegions) {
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
            EXPECT_EQ(functions.count(kCreateRegion), 1u) << "the clip's";
            EXPECT_EQ(functions.count(kIntersectClipRect), 1u) << "the viewport's";
            EXPECT_EQ(functions.count(kExcludeClipRect), 0u);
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
