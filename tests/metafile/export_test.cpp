// Tests of the metafile export: the records of the exported Windows metafile (mapping mode,
// window, no viewport, the background fill of the fitted area), the enhanced form played back
// against the drawing rendered directly, the drawing's viewport lent and given back, null
// arguments, and imaging-kernel failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "metafile/support/metafile_helpers.h"
#include "support/drawing_builders.h"
#include "support/failure_sweep.h"
#include "support/test_window.h"

namespace {

// Windows metafile record functions the tests look for.
constexpr uint16_t kSetMapMode = 0x0103;
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kSetViewportOrg = 0x020D;
constexpr uint16_t kSetViewportExt = 0x020E;
constexpr uint16_t kOffsetViewportOrg = 0x0211;
constexpr uint16_t kScaleViewportExt = 0x0412;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;
constexpr uint16_t kPatBlt = 0x061D;
constexpr uint16_t kMoveTo = 0x0214;
constexpr uint16_t kLineTo = 0x0213;

// The records of a Windows metafile, which must be whole.
std::vector<WmfRecord> recordsOf(HMETAFILE metafile) {
    bool sound = false;
    std::vector<WmfRecord> records = ::recordsOf(bitsOf(metafile), &sound);
    EXPECT_TRUE(sound) << "the metafile's bits are not a whole metafile";
    return records;
}

// META_PATBLT as the background fill records it: the rectangle and the colour of the solid
// brush selected for it, found by following the metafile's object table.
struct Fill {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool solidBrush = false;
    COLORREF color = 0;
    size_t index = 0;  // of the PATBLT among the records
};

// Records that make an object take the lowest free slot of the metafile's object table.
bool makesObject(uint16_t function) {
    for (uint16_t f : {0x00F7, 0x01F9, 0x0142, 0x02FA, 0x02FB, 0x02FC, 0x06FF}) {
        if (function == f) return true;
    }
    return false;
}

Fill backgroundFill(const std::vector<WmfRecord>& records) {
    std::map<int, const WmfRecord*> objects;  // slot -> the record that made it
    const WmfRecord* brush = nullptr;
    for (size_t i = 0; i < records.size(); ++i) {
        const WmfRecord& r = records[i];
        if (makesObject(r.function)) {
            int slot = 0;
            while (objects.count(slot) != 0) ++slot;
            objects[slot] = &r;
        } else if (r.function == kDeleteObject) {
            objects.erase(r.at(0));
        } else if (r.function == kSelectObject) {
            auto it = objects.find(r.at(0));
            if (it != objects.end() && it->second->function == kCreateBrushIndirect)
                brush = it->second;
        } else if (r.function == kPatBlt) {
            Fill f;
            f.found = true;
            f.height = r.at(2);
            f.width = r.at(3);
            f.y = r.at(4);
            f.x = r.at(5);
            f.index = i;
            if (brush != nullptr) {
                f.solidBrush = brush->parameters.at(0) == BS_SOLID;
                f.color = static_cast<uint16_t>(brush->parameters.at(1)) |
                          static_cast<COLORREF>(static_cast<uint16_t>(brush->parameters.at(2)))
                              << 16;
            }
            return f;
        }
    }
    return Fill{};
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

using vectest::AttachedDrawing;
using vectest::pt;
using vectest::TestDrawing;

// A 32-bit top-down DIB section selected into a memory device context, filled with one colour.
class DibSection {
  public:
    DibSection(int width, int height, COLORREF fill) : width_(width), height_(height) {
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        const uint32_t bgrx = GetRValue(fill) << 16 | GetGValue(fill) << 8 | GetBValue(fill);
        for (int i = 0; i < width * height; ++i) bits_[i] = bgrx;
    }
    ~DibSection() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    HDC dc() const { return dc_; }
    bool valid() const { return bits_ != nullptr; }
    uint32_t pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
        GdiFlush();
        return bits_[y * width_ + x] & 0x00FFFFFFu;
    }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Plays an enhanced metafile one unit to one pixel: its frame (in hundredths of a millimetre of
// the reference device) mapped back onto the pixels it covers.
void playOneToOne(HENHMETAFILE metafile, HDC dc) {
    ENHMETAHEADER header;
    ASSERT_NE(GetEnhMetaFileHeader(metafile, sizeof header, &header), 0u);
    auto pixelsX = [&](LONG v) {
        return static_cast<LONG>(static_cast<double>(v) * header.szlDevice.cx /
                                     (header.szlMillimeters.cx * 100.0) +
                                 0.5);
    };
    auto pixelsY = [&](LONG v) {
        return static_cast<LONG>(static_cast<double>(v) * header.szlDevice.cy /
                                     (header.szlMillimeters.cy * 100.0) +
                                 0.5);
    };
    const RECT target{pixelsX(header.rclFrame.left), pixelsY(header.rclFrame.top),
                      pixelsX(header.rclFrame.right), pixelsY(header.rclFrame.bottom)};
    EXPECT_NE(PlayEnhMetaFile(dc, metafile, &target), 0);
}

// The types of an enhanced metafile's records, each with its first two parameters.
struct EnhRecords {
    std::vector<DWORD> types;
    std::vector<std::vector<LONG>> parameters;
};

int CALLBACK collectEnhRecord(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) {
    auto* s = reinterpret_cast<EnhRecords*>(data);
    s->types.push_back(r->iType);
    const LONG* p = reinterpret_cast<const LONG*>(r->dParm);
    s->parameters.push_back(r->nSize >= 16 ? std::vector<LONG>{p[0], p[1]} : std::vector<LONG>{});
    return 1;
}

// Drawing spans and the areas they are fitted into within 800 x 800.
struct FitCase {
    const char* name;
    float x1, y1, x2, y2;  // one line, so the box is exactly these corners
    RECT area;
};

const FitCase kFitCases[] = {
    {"wider than high", 0, 0, 200, 100, {0, 0, 800, 400}},
    {"higher than wide, 267.17 truncated", 0, 0, 100, 300, {0, 0, 267, 800}},
    {"square", 0, 0, 50, 50, {0, 0, 800, 800}},
    {"square off the origin", -30, 70, 20, 120, {0, 0, 800, 800}},
    {"a whisker wider than high", 0, 0, 100.5f, 100, {0, 0, 800, 796}},
    {"no width: a vertical line", 40, 0, 40, 300, {0, 0, 0, 800}},
    {"no height: a horizontal line", 0, 40, 300, 40, {0, 0, 800, 0}},
    {"no extent: one point", 5, 5, 5, 5, {0, 0, 0, 800}},
};

TEST(ConvertToWMF, StartsWithMappingModeAndWindowAndRecordsNoViewport) {
    TestWindow window(300, 300);
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "attached" : "not attached");
        AttachedDrawing d(attached ? window.handle() : nullptr);
        d.line(0, 0, 200, 100, d.pen(RGB(255, 0, 0)));
        d.finish();
        HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
        ASSERT_NE(metafile, nullptr);
        const auto records = recordsOf(metafile);
        DeleteMetaFile(metafile);
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(records[0].function, kSetMapMode);
        EXPECT_EQ(records[0].parameters, (std::vector<uint16_t>{MM_ANISOTROPIC}));
        EXPECT_EQ(records[1].function, kSetWindowOrg);
        EXPECT_EQ(records[1].parameters, (std::vector<uint16_t>{0, 0}));
        EXPECT_EQ(records[2].function, kSetWindowExt);
        EXPECT_EQ(records[2].parameters, (std::vector<uint16_t>{800, 800}));
        for (const WmfRecord& r : records) {
            EXPECT_NE(r.function, kSetViewportOrg);
            EXPECT_NE(r.function, kSetViewportExt);
            EXPECT_NE(r.function, kOffsetViewportOrg);
            EXPECT_NE(r.function, kScaleViewportExt);
        }
    }
}

TEST(ConvertToWMF, FillsTheFittedAreaWithTheBackgroundBeforeDrawing) {
    TestWindow window(300, 300);
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.name);
        AttachedDrawing d(window.handle());
        d.line(c.x1, c.y1, c.x2, c.y2, d.pen(RGB(255, 0, 0)));
        d.finish();
        Ko_VecSetBackgroundColor(&d.handle, RGB(1, 2, 3));
        HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
        ASSERT_NE(metafile, nullptr);
        const auto records = recordsOf(metafile);
        DeleteMetaFile(metafile);
        const Fill fill = backgroundFill(records);
        ASSERT_TRUE(fill.found);
        EXPECT_EQ(fill.x, c.area.left);
        EXPECT_EQ(fill.y, c.area.top);
        EXPECT_EQ(fill.width, c.area.right - c.area.left);
        EXPECT_EQ(fill.height, c.area.bottom - c.area.top);
        EXPECT_TRUE(fill.solidBrush);
        EXPECT_EQ(fill.color, RGB(1, 2, 3));
        for (size_t i = 0; i < fill.index; ++i) {
            EXPECT_NE(records[i].function, kMoveTo);
            EXPECT_NE(records[i].function, kLineTo);
        }
        EXPECT_TRUE(sameRect(d.viewport(), RECT{0, 0, 300, 300}));
    }
}

// The window's back buffer is made for the empty recording area and made again for the kept
// viewport: painting afterwards fills the whole window, not a buffer of width 0.
TEST(ConvertToWMF, DrawingWithoutVerticesRecordsIntoAnEmptyArea) {
    TestWindow window(300, 300, RGB(0, 0, 0));
    AttachedDrawing d(window.handle());
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, RGB(200, 100, 50));
    for (bool enhanced : {false, true}) {
        SCOPED_TRACE(enhanced ? "enhanced" : "Windows");
        if (enhanced) {
            HENHMETAFILE metafile = Ko_VecConvertToEMF(nullptr, &d.handle);
            ASSERT_NE(metafile, nullptr);
            DeleteEnhMetaFile(metafile);
        } else {
            HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
            ASSERT_NE(metafile, nullptr);
            const Fill fill = backgroundFill(recordsOf(metafile));
            DeleteMetaFile(metafile);
            ASSERT_TRUE(fill.found);
            EXPECT_EQ(fill.width, 0);
            EXPECT_EQ(fill.height, 800);
        }
        EXPECT_TRUE(sameRect(d.viewport(), RECT{0, 0, 300, 300}));
        window.fill(RGB(0, 0, 0));
        ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
        GdiFlush();
        EXPECT_EQ(window.pixel(0, 0), RGB(200, 100, 50));
        EXPECT_EQ(window.pixel(150, 150), RGB(200, 100, 50));
        EXPECT_EQ(window.pixel(299, 299), RGB(200, 100, 50));
    }
}

TEST(ConvertToWMF, UnattachedDrawingIsRecordedInItsOwnViewport) {
    AttachedDrawing d(nullptr);
    d.line(0, 0, 200, 100, d.pen(RGB(255, 0, 0)));
    d.finish();
    d.handle.viewport = RECT{10, 20, 310, 220};
    HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
    ASSERT_NE(metafile, nullptr);
    const Fill fill = backgroundFill(recordsOf(metafile));
    DeleteMetaFile(metafile);
    ASSERT_TRUE(fill.found);
    EXPECT_EQ(fill.x, 10);
    EXPECT_EQ(fill.y, 20);
    EXPECT_EQ(fill.width, 300);
    EXPECT_EQ(fill.height, 200);
    EXPECT_TRUE(sameRect(d.viewport(), RECT{10, 20, 310, 220}));
}

// Without viewport records the player's own viewport decides the size: 800 units played into
// 400 pixels halve the picture. Only the line's end point, rounded at half size, may touch the
// row and column just past the halved area.
TEST(ConvertToWMF, PlaysBackAtTheSizeThePlayerChooses) {
    TestWindow window(300, 300);
    AttachedDrawing d(window.handle());
    d.line(0, 0, 200, 100, d.pen(RGB(255, 0, 0)));
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, RGB(230, 230, 250));
    HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
    ASSERT_NE(metafile, nullptr);
    const COLORREF untouched = RGB(9, 99, 199);
    DibSection picture(800, 800, untouched);
    ASSERT_TRUE(picture.valid());
    SetMapMode(picture.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(picture.dc(), 400, 400, nullptr);
    EXPECT_NE(PlayMetaFile(picture.dc(), metafile), 0);
    DeleteMetaFile(metafile);
    const uint32_t untouchedBgrx =
        GetRValue(untouched) << 16 | GetGValue(untouched) << 8 | GetBValue(untouched);
    const uint32_t background = 230 << 16 | 230 << 8 | 250;
    int inside = 0, outside = 0, reds = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint32_t p = picture.pixel(x, y);
            if (x < 400 && y < 200) {
                inside += p == background ? 1 : 0;
                reds += p == 0xFF0000u ? 1 : 0;
            } else if (x > 400 || y > 200) {  // the line's end may round onto the edge
                outside += p != untouchedBgrx ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside + reds, 400 * 200);
    EXPECT_GE(reds, 390) << "the diagonal line, halved";
}

TEST(ConvertToWMF, SelectedObjectIsRecordedWithItsStyleAndMarkers) {
    TestWindow window(300, 300);
    AttachedDrawing d(window.handle());
    VecObject* line = d.line(0, 0, 100, 100, d.pen(RGB(0, 128, 0), 3));
    d.finish();
    Ko_VecSelectObject(&d.handle, line, 1);
    HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
    ASSERT_NE(metafile, nullptr);
    const auto records = recordsOf(metafile);
    DeleteMetaFile(metafile);
    int dottedPens = 0, markerPens = 0, rectangles = 0;
    for (const WmfRecord& r : records) {
        if (r.function == 0x02FA) {  // META_CREATEPENINDIRECT: style, width x, width y, colour
            const COLORREF color = static_cast<uint16_t>(r.at(3)) |
                                   static_cast<COLORREF>(static_cast<uint16_t>(r.at(4))) << 16;
            if (r.at(0) == PS_DOT && r.at(1) == 3 && color == RGB(0, 128, 0)) ++dottedPens;
            if (r.at(0) == PS_SOLID && color == 0x00FF0000) ++markerPens;
        }
        if (r.function == 0x041B) ++rectangles;  // META_RECTANGLE
    }
    EXPECT_EQ(dottedPens, 1);
    EXPECT_EQ(markerPens, 2);
    EXPECT_EQ(rectangles, 2);
}

TEST(ConvertToEMF, RecordsTheViewportAfterTheWindow) {
    TestWindow window(300, 300);
    AttachedDrawing d(window.handle());
    d.line(0, 0, 200, 100, d.pen(RGB(255, 0, 0)));
    d.finish();
    HDC screen = GetDC(nullptr);
    HENHMETAFILE metafile = Ko_VecConvertToEMF(screen, &d.handle);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(metafile, nullptr);
    EnhRecords seen;
    EnumEnhMetaFile(nullptr, metafile, collectEnhRecord, &seen, nullptr);
    DeleteEnhMetaFile(metafile);
    // The recording's own window and viewport, in this order, after whatever the conversion
    // puts before them.
    const std::vector<std::pair<DWORD, std::vector<LONG>>> expected = {
        {EMR_SETWINDOWEXTEX, {800, 800}},
        {EMR_SETVIEWPORTORGEX, {0, 0}},
        {EMR_SETVIEWPORTEXTEX, {800, 800}},
    };
    size_t next = 0;
    for (size_t i = 0; i < seen.types.size() && next < expected.size(); ++i) {
        if (seen.types[i] == expected[next].first && seen.parameters[i] == expected[next].second)
            ++next;
    }
    EXPECT_EQ(next, expected.size());
    EXPECT_TRUE(sameRect(d.viewport(), RECT{0, 0, 300, 300}));
}

// How far two pictures of the same size differ: pixels that differ at the same place, and of
// those the ones that match neither way within one pixel (the played pixel found nowhere among
// the direct pixel's eight neighbours and the direct pixel nowhere among the played one's).
struct Difference {
    int differing = 0;
    int unmatched = 0;
};

bool foundAround(const DibSection& picture, int x, int y, uint32_t value) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (picture.pixel(x + dx, y + dy) == value) return true;
        }
    }
    return false;
}

Difference compare(const DibSection& played, const DibSection& direct) {
    Difference d;
    for (int y = 0; y < played.height(); ++y) {
        for (int x = 0; x < played.width(); ++x) {
            const uint32_t p = played.pixel(x, y);
            const uint32_t q = direct.pixel(x, y);
            if (p == q) continue;
            ++d.differing;
            if (foundAround(direct, x, y, p) || foundAround(played, x, y, q)) continue;
            if (d.unmatched++ < 10) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") played " << std::hex << p
                              << ", drawn " << q;
            }
        }
    }
    return d;
}

// The tolerance: playback maps the picture's frame, kept in hundredths of a millimetre of the
// reference device, back onto pixels, and wide outlines drawn through that mapping may land a
// pixel off. So every pixel must match the directly rendered picture at the same place or
// within one pixel either way, and at most 0.5% of the pixels may differ at the same place.
// Lines of two widths, a filled polygon, a whole ellipse, an arc, a selected polygon (dotted,
// hatched, with markers) and a text.
void buildScene(TestDrawing& d) {
    const int32_t red = d.pen(RGB(255, 0, 0), 1);
    const int32_t blue = d.pen(RGB(0, 0, 255), 3);
    const int32_t green = d.brush(RGB(0, 160, 0));
    const int32_t yellow = d.brush(RGB(255, 255, 0));
    d.line(0, 0, 200, 100, red);
    d.line(10, 90, 190, 10, blue);
    d.polygon({20, 20, 80, 20, 80, 60, 20, 60}, red, green);
    d.ellipse(140, 50, 40, 30, blue, yellow);
    d.arc(60, 70, 20, 20, 80, 70, 60, 90, red, green);
    VecObject* selected = d.polygon({110, 60, 150, 60, 150, 90, 110, 90}, blue, yellow);
    d.text(10, 95, 60, 12, "Export", d.font(), 0, RGB(0, 0, 0));
    d.finish();
    Ko_VecSelectObject(&d.handle, selected, 1);
    Ko_VecSetBackgroundColor(&d.handle, RGB(230, 230, 250));
}

// The exported enhanced metafile played one to one, against the drawing rendered directly
// into the area it was recorded in: the fitted area for an attached drawing, its own viewport
// for one that is not.
TEST(ConvertToEMF, PlaysBackAsTheDrawingIsRenderedDirectly) {
    TestWindow window(300, 300);
    for (bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "attached" : "not attached");
        AttachedDrawing d(attached ? window.handle() : nullptr);
        buildScene(d);
        const RECT kept = attached ? RECT{0, 0, 300, 300} : RECT{10, 20, 310, 220};
        const RECT recorded = attached ? RECT{0, 0, 800, 400} : kept;
        if (!attached) d.handle.viewport = kept;

        HDC screen = GetDC(nullptr);
        HENHMETAFILE metafile = Ko_VecConvertToEMF(screen, &d.handle);
        ReleaseDC(nullptr, screen);
        ASSERT_NE(metafile, nullptr);
        EXPECT_TRUE(sameRect(d.viewport(), kept));

        const COLORREF untouched = RGB(9, 99, 199);
        DibSection played(800, 800, untouched);
        DibSection direct(800, 800, untouched);
        ASSERT_TRUE(played.valid() && direct.valid());
        playOneToOne(metafile, played.dc());
        DeleteEnhMetaFile(metafile);
        if (attached) {
            ASSERT_EQ(Ko_VecSetViewport(&d.handle, &recorded), VEC_OK);
        }
        ASSERT_EQ(Ko_VecRealizeDC(direct.dc(), &d.handle, 1), VEC_OK);

        int drawn = 0;
        const uint32_t untouchedBgrx =
            GetRValue(untouched) << 16 | GetGValue(untouched) << 8 | GetBValue(untouched);
        for (int y = 0; y < 800; ++y) {
            for (int x = 0; x < 800; ++x) drawn += direct.pixel(x, y) != untouchedBgrx ? 1 : 0;
        }
        EXPECT_EQ(drawn, (recorded.right - recorded.left) * (recorded.bottom - recorded.top))
            << "the direct rendering covers the recorded area and nothing else";
        const Difference difference = compare(played, direct);
        EXPECT_EQ(difference.unmatched, 0);
        EXPECT_LE(difference.differing, 800 * 800 / 200);
        std::printf("played and direct pictures differ in %d pixels at the same place\n",
                    difference.differing);
    }
}

TEST(ConvertToEMF, ReferenceDeviceContextMayBeAnyDeviceContext) {
    TestWindow window(300, 300);
    AttachedDrawing d(window.handle());
    d.line(0, 0, 200, 100, d.pen(RGB(255, 0, 0)));
    d.finish();
    HDC memory = CreateCompatibleDC(nullptr);
    for (HDC reference : {memory, static_cast<HDC>(nullptr)}) {
        HENHMETAFILE metafile = Ko_VecConvertToEMF(reference, &d.handle);
        EXPECT_NE(metafile, nullptr);
        if (metafile != nullptr) DeleteEnhMetaFile(metafile);
    }
    DeleteDC(memory);
    EXPECT_TRUE(sameRect(d.viewport(), RECT{0, 0, 300, 300}));
}

TEST(ConvertMetafile, NullHandleGivesNull) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(Ko_VecConvertToWMF(nullptr, nullptr), nullptr);
    EXPECT_EQ(Ko_VecConvertToWMF(screen, nullptr), nullptr);
    EXPECT_EQ(Ko_VecConvertToEMF(screen, nullptr), nullptr);
    EXPECT_EQ(Ko_VecConvertToEMF(nullptr, nullptr), nullptr);
    ReleaseDC(nullptr, screen);
}

void buildWithSpline(TestDrawing& d) {
    const int32_t pen = d.pen(RGB(255, 0, 0));
    d.line(0, 0, 200, 100, pen);
    d.spline({0, 0, 50, 100, 150, 100, 200, 0}, pen);
    d.finish();
}

// The enhanced conversion takes one block of its own, for the recording's bits, after the
// renderer's: when every call from some point on fails, that block fails too and the result is
// null; when a single call fails, the result is null exactly when it was that block's.
TEST(ConvertToEMF, KernelFailuresGiveNullAndLeakNothing) {
    for (bool persistent : {true, false}) {
        TestWindow window(300, 300);
        FailureSweep sweep(persistent);
        int nulls = 0, runs = 0;
        while (sweep.next()) {
            SCOPED_TRACE(sweep.trace());
            AttachedDrawing d(window.handle());
            buildWithSpline(d);
            const int32_t blocks = IkLiveBlocks();
            sweep.arm();
            HENHMETAFILE metafile = Ko_VecConvertToEMF(nullptr, &d.handle);
            sweep.disarm();
            EXPECT_EQ(IkLiveBlocks(), blocks);
            EXPECT_TRUE(sameRect(d.viewport(), RECT{0, 0, 300, 300}));
            if (!sweep.failed()) {
                EXPECT_NE(metafile, nullptr);
            } else {
                ++runs;
                if (persistent) {
                    EXPECT_EQ(metafile, nullptr);
                }
            }
            if (metafile == nullptr) ++nulls;
            if (metafile != nullptr) DeleteEnhMetaFile(metafile);
        }
        EXPECT_GE(runs, 2) << "the renderer's spline blocks and the bits block";
        if (persistent) {
            EXPECT_EQ(nulls, runs);
        } else {
            EXPECT_EQ(nulls, 1) << "only the bits block's failure makes the conversion fail";
        }
    }
}

// The Windows form takes no block of its own: a failing renderer block drops what needed it
// (the spline) and the recording goes on.
TEST(ConvertToWMF, KernelFailuresDropOnlyWhatNeededTheBlock) {
    TestWindow window(300, 300);
    FailureSweep sweep(false);
    int runs = 0;
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        AttachedDrawing d(window.handle());
        buildWithSpline(d);
        const int32_t blocks = IkLiveBlocks();
        sweep.arm();
        HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &d.handle);
        sweep.disarm();
        EXPECT_EQ(IkLiveBlocks(), blocks);
        ASSERT_NE(metafile, nullptr);
        EXPECT_TRUE(backgroundFill(recordsOf(metafile)).found);
        DeleteMetaFile(metafile);
        if (sweep.failed()) ++runs;
        EXPECT_TRUE(sameRect(d.viewport(), RECT{0, 0, 300, 300}));
    }
    EXPECT_GE(runs, 1);
}

}  // namespace
