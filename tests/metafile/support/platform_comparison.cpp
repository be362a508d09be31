// platform_comparison.cpp: see platform_comparison.h.
#include "metafile/support/platform_comparison.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "metafile/support/metafile_helpers.h"
#include "support/drawing_check.h"

namespace vectest {
namespace {

// Records drawing calls as metafile bytes, then has the platform and the import each turn the same
// bytes into a square picture of this side, so the two can be scored against each other. A test
// records with recordWindows or recordEnhanced and passes the bytes to expectLikeThePlatform,
// which judges what compareWithPlatform returns. importMeasured skips the rendering and hands back
// the drawn objects. The bitmaps and the viewport must share this side, or the pictures would
// differ in scale.
constexpr int32_t kSide = 800;

// With KOVEC_FIDELITY_IMAGES=DIR, the metafile and the two images of each comparison go to DIR,
// named by the test and a count, for a look at what differs.
void writeImages(const std::vector<uint8_t>& bytes, const IkBitmap& reference,
                 const IkBitmap& rendered) {
    // Unset or empty means no output. The count runs on over all tests of the process, so tests of
    // one name in different suites still get files of their own.
    const char* directory = std::getenv("KOVEC_FIDELITY_IMAGES");
    if (directory == nullptr || *directory == '\0') return;
    static int count = 0;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string stem = std::string(directory) + "\\" +
                             (test != nullptr ? test->name() : "picture") + "." +
                             std::to_string(++count);
    for (const auto& [image, name] :
         {std::pair{&reference, ".reference.png"}, std::pair{&rendered, ".import.png"}}) {
        const std::vector<unsigned char> png = encodePng(*image);
        writeFile(stem + name, png.data(), png.size());
    }
    writeFile(stem + ".metafile", bytes.data(), bytes.size());
}

void putWord(std::vector<uint8_t>& out, uint16_t word) {
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
}

}  // namespace

// The recorder's bytes begin at the metafile's own header, so the 22 bytes of the placeable one
// are put in front here. The box is cut to 16 bits a side: a width of 65536 would be written as 0.
std::vector<uint8_t> recordWindows(int width, int height, const std::function<void(HDC)>& draw) {
    HDC dc = CreateMetaFileA(nullptr);
    draw(dc);
    HMETAFILE metafile = CloseMetaFile(dc);
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<uint8_t> bits(size);
    if (size > 0) GetMetaFileBitsEx(metafile, size, bits.data());
    DeleteMetaFile(metafile);
    // The placeable header: its key, no handle, the box, the units, nothing reserved, and
    // the exclusive or of the words before it.
    std::vector<uint8_t> out;
    for (uint16_t word : {uint16_t{0xCDD7}, uint16_t{0x9AC6}, uint16_t{0}, uint16_t{0}, uint16_t{0},
                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), uint16_t{96},
                          uint16_t{0}, uint16_t{0}}) {
        putWord(out, word);
    }
    // The sum is taken before it is appended, since it must not cover itself. For a box of 400 by
    // 300, the key's words give 0x5711, 96 makes it 0x5771, and the two sides make it 0x57CD.
    uint16_t sum = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        sum ^= static_cast<uint16_t>(out[i] | out[i + 1] << 8);
    }
    putWord(out, sum);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

std::vector<uint8_t> recordEnhanced(const std::function<void(HDC)>& draw) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // Asked without a buffer, the call returns the size needed. The bytes have to be copied out
    // before the handle is deleted.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<uint8_t> bits(size);
    if (size > 0) GetEnhMetaFileBits(metafile, size, bits.data());
    DeleteEnhMetaFile(metafile);
    return bits;
}

// A failed import shows in `result`; a failed rendering shows as VEC_OK with a score of 0. A
// failed playback does not stop the import, so `played` has to be checked beside the score.
Comparison compareWithPlatform(const std::vector<uint8_t>& bytes, HDC referenceDC) {
    Comparison c;
    IkBitmap reference, rendered;
    if (IkBitmapCreate(&reference, kSide, kSide, 32) != 1) return c;
    if (IkBitmapCreate(&rendered, kSide, kSide, 32) != 1) {
        IkBitmapFree(&reference);
        return c;
    }
    c.played = playMetafile(bytes, &reference);
    VecHandle handle;
    Ko_VecInit(&handle);
    c.report.size = sizeof c.report;
    VecImportOptions options = {};
    options.size = sizeof options;
    options.referenceDC = referenceDC;
    c.result = Ko_VecImportMetafile(&handle, bytes.data(), static_cast<int32_t>(bytes.size()),
                                    &options, &c.report);
    if (c.result == VEC_OK) {
        handle.viewport = RECT{0, 0, kSide, kSide};
        Ko_VecSetViewMode(&handle, VEC_SIZE_FIT);
        Ko_VecSetBackgroundColor(&handle, RGB(255, 255, 255));
        HDC dc = IkOpenBitmapDC(&rendered);
        if (dc != nullptr && Ko_VecRealizeDC(dc, &handle, 1) == VEC_OK) {
            c.score = fidelity::score(pixelsOf(reference), pixelsOf(rendered)).value;
            writeImages(bytes, reference, rendered);
        }
        if (dc != nullptr) IkReleaseBitmapDC(dc);
    }
    Ko_VecFree(&handle);
    IkBitmapFree(&rendered);
    IkBitmapFree(&reference);
    return c;
}

// The checks are EXPECTs because gtest's ASSERTs return no value and this function must return
// one. After a failed import it still lists what the handle holds.
std::vector<Drawn> importMeasured(const std::vector<uint8_t>& bytes, VecImportReport* report,
                                  int32_t flags) {
    Imported drawing;
    ReferenceDC dc;
    VecImportOptions options = {};
    options.size = sizeof options;
    options.referenceDC = dc.get();
    options.flags = flags;
    if (report != nullptr) report->size = sizeof *report;
    EXPECT_EQ(Ko_VecImportMetafile(&drawing.handle, bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &options, report),
              VEC_OK);
    EXPECT_TRUE(drawingIsConsistent(drawing.handle));
    return drawnObjects(drawing.handle);
}

void expectLikeThePlatform(const std::vector<uint8_t>& bytes, double atLeast) {
    ReferenceDC dc;
    const Comparison c = compareWithPlatform(bytes, dc.get());
    EXPECT_TRUE(c.played);
    EXPECT_EQ(c.result, VEC_OK);
    EXPECT_GE(c.score, atLeast);
}

// `between` runs before the pen mode and the clip change, so its shapes meet neither, but state it
// leaves in the device context carries over to the line and the ellipse.
void drawAroundWhatHasNoPlace(HDC dc, const std::function<void(HDC)>& between) {
    Rectangle(dc, 20, 20, 180, 120);
    // The height is positive, so the first two pixels are the bottom row: blue and white show
    // above red and green.
    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biSizeImage = sizeof pixels;  // the Windows metafile's recording reads it
    StretchDIBits(dc, 200, 20, 100, 100, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    between(dc);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 20, 200, nullptr);
    LineTo(dc, 380, 200);
    SetROP2(dc, R2_COPYPEN);
    // Last, because nothing lifts the clip again. Its right edge at 200 halves the ellipse, which
    // runs from 20 to 380.
    IntersectClipRect(dc, 0, 0, 200, 300);
    Ellipse(dc, 20, 220, 380, 290);
}

// The counts of shapes are exact, so what was drawn between must add no polygon, line, ellipse or
// clip of its own.
void expectTheShapesAround(const std::vector<Drawn>& drawn, const VecImportReport& report) {
    EXPECT_EQ(ofType(drawn, VEC_POLYGON).size(), 1u);
    EXPECT_EQ(ofType(drawn, VEC_LINE).size(), 1u);
    EXPECT_EQ(ofType(drawn, VEC_ELLIPTICAL).size(), 1u);
    EXPECT_GE(report.approximated, 1);
    EXPECT_EQ(ofType(drawn, VEC_CLIP).size(), 1u);
    EXPECT_EQ(report.malformed, 0);
    EXPECT_EQ(report.records, report.exact + report.approximated + report.passedOver);
}

int32_t passedOverCount(const VecImportReport& report, int32_t type) {
    for (const VecRecordCount& t : report.passedOverTypes) {
        if (t.type == type) return t.count;
    }
    return 0;
}

namespace {

// A bitmap of 16 by 16 pixels in blocks of four by four, sixteen colours, its rows from the
// bottom or from the top.
struct Blocks {
    explicit Blocks(bool topDown) {
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 16;
        info.bmiHeader.biHeight = topDown ? -16 : 16;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biSizeImage = sizeof pixels;  // the Windows metafile's recording reads it
        for (int row = 0; row < 16; ++row) {
            // Both kinds show the same picture. From the bottom, row 0 in memory is y 15 and gets
            // blocks 12 to 15; from the top it gets blocks 0 to 3.
            const int y = topDown ? row : 15 - row;  // from the top
            for (int x = 0; x < 16; ++x) {
                // Block 1 becomes 0x3561F0. Red and green wrap at 256, but blue falls by 15 a
                // block, from 255 to 30, which keeps the sixteen colours distinct.
                const int block = (y / 4) * 4 + x / 4;
                pixels[row * 16 + x] = static_cast<uint32_t>(
                    (block * 53 % 256) << 16 | (block * 97 % 256) << 8 | (255 - block * 15));
            }
        }
    }
    BITMAPINFO info = {};
    uint32_t pixels[256];
};

}  // namespace

std::vector<BitmapDrawing> bitmapDrawings() {
    // Static, because the functions returned here use both bitmaps after this call has ended.
    static const Blocks up(false), down(true);
    return {
        {"stretched, rows from the bottom",
         [](HDC dc) {
             StretchDIBits(dc, 20, 20, 300, 200, 0, 0, 16, 16, up.pixels, &up.info, DIB_RGB_COLORS,
                           SRCCOPY);
         }},
        {"a part, rows from the bottom",
         [](HDC dc) {
             // Only 12 of the 16 rows are taken, so an origin counted from the wrong end would
             // show a different band of blocks.
             StretchDIBits(dc, 20, 20, 300, 200, 4, 0, 8, 12, up.pixels, &up.info, DIB_RGB_COLORS,
                           SRCCOPY);
         }},
        {"a part, rows from the top",
         [](HDC dc) {
             StretchDIBits(dc, 20, 20, 300, 200, 4, 0, 8, 12, down.pixels, &down.info,
                           DIB_RGB_COLORS, SRCCOPY);
         }},
        {"mirrored",
         [](HDC dc) {
             StretchDIBits(dc, 320, 20, -300, 200, 0, 0, 16, 16, up.pixels, &up.info,
                           DIB_RGB_COLORS, SRCCOPY);
         }},
        {"set to the device",
         [](HDC dc) {
             SetDIBitsToDevice(dc, 40, 40, 16, 16, 0, 0, 0, 16, up.pixels, &up.info,
                               DIB_RGB_COLORS);
             SetDIBitsToDevice(dc, 80, 40, 8, 12, 4, 0, 0, 16, down.pixels, &down.info,
                               DIB_RGB_COLORS);
         }},
        {"a blit from a bitmap's device context",
         [](HDC dc) {
             HDC memory = CreateCompatibleDC(dc);
             void* bits = nullptr;
             HBITMAP section =
                 CreateDIBSection(memory, &up.info, DIB_RGB_COLORS, &bits, nullptr, 0);
             std::memcpy(bits, up.pixels, sizeof up.pixels);
             HGDIOBJ old = SelectObject(memory, section);
             // A device context counts rows from the top even though the section stores them from
             // the bottom, so this takes the upper 12 rows, where the stretched part above takes
             // the lower 12.
             StretchBlt(dc, 20, 20, 300, 200, memory, 4, 0, 8, 12, SRCCOPY);
             BitBlt(dc, 340, 20, 16, 16, memory, 0, 0, SRCCOPY);
             SelectObject(memory, old);
             DeleteObject(section);
             DeleteDC(memory);
         }},
        {"raster operations over a fill",
         [](HDC dc) {
             HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
             HGDIOBJ old = SelectObject(dc, red);
             // The fill comes first because both operations after it work on it. AND with red 220
             // clears green and blue and turns block 1's red of 53 into 20; inverting makes the
             // fill (35, 255, 255) in the upper right quarter.
             PatBlt(dc, 20, 20, 300, 200, PATCOPY);
             StretchDIBits(dc, 20, 20, 150, 200, 0, 0, 16, 16, up.pixels, &up.info, DIB_RGB_COLORS,
                           SRCAND);
             PatBlt(dc, 170, 20, 150, 100, DSTINVERT);
             SelectObject(dc, old);
             DeleteObject(red);
         }},
    };
}

}  // namespace vectest
