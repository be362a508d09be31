// Tests of the platform playback that the fidelity score takes as its reference: where a
// picture's proportions come from, and that the played picture fills the bitmap with them.
#include "common/platform_playback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// COLORREF keeps red in its low byte, so this value is 0x0000FF, while the bitmap pixels that
// playedInk reads show the same red as 0xFF0000.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Takes over the handle: the call with a null buffer returns the size, the second fills the
// vector, and the metafile is then deleted. The caller must not use the handle again.
std::vector<unsigned char> bitsOf(HMETAFILE metafile) {
    std::vector<unsigned char> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(metafile);
    return bits;
}

// Enhanced metafiles need their own size, copy and delete calls. The handle type returned by
// CloseMetaFile or CloseEnhMetaFile picks the overload.
std::vector<unsigned char> bitsOf(HENHMETAFILE metafile) {
    std::vector<unsigned char> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(metafile);
    return bits;
}

// A red rectangle filling the box (0, 0)-(width, height), with no outline.
void drawBox(HDC dc, int width, int height) {
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ brush = SelectObject(dc, red);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, width, height);
    // The old pen and brush go back first, because a brush must not be deleted while it is
    // selected in a device context.
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    DeleteObject(red);
}

// A Windows metafile of the box, with the window set to it when `window` is set.
std::vector<unsigned char> windowsBox(int width, int height, bool window) {
    // A null name records in memory. CloseMetaFile ends the recording and yields the handle that
    // bitsOf frees.
    HDC dc = CreateMetaFileA(nullptr);
    if (window) {
        // The mapping mode has to be recorded before the extent, since SetWindowExtEx has no
        // effect in the fixed modes, such as the default MM_TEXT.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, width, height, nullptr);
    }
    drawBox(dc, width, height);
    return bitsOf(CloseMetaFile(dc));
}

// The placeable header with this box before the bits, which are turned to the disk type that
// files carry.
std::vector<unsigned char> placeable(std::vector<unsigned char> bits, int16_t left, int16_t top,
                                     int16_t right, int16_t bottom) {
    // Eleven 16-bit words have no padding between them, so sizeof gives exactly the 22 bytes that
    // go in front of the metafile.
    uint16_t header[11] = {0xCDD7,
                           0x9AC6,
                           0,
                           static_cast<uint16_t>(left),
                           static_cast<uint16_t>(top),
                           static_cast<uint16_t>(right),
                           static_cast<uint16_t>(bottom),
                           1440,
                           0,
                           0,
                           0};
    // The last word is the checksum, the XOR of the ten before it. It starts at zero and must be
    // computed after the box is filled in.
    for (int i = 0; i < 10; ++i) header[10] ^= header[i];
    // The type is a little-endian word whose high byte is already zero, so changing the low byte
    // is enough. `bits` is a copy, so the caller's vector keeps the memory type.
    bits[0] = 2;
    std::vector<unsigned char> file(sizeof header + bits.size());
    std::memcpy(file.data(), header, sizeof header);
    std::memcpy(file.data() + sizeof header, bits.data(), bits.size());
    return file;
}

// An enhanced metafile of a box four times as wide as it is high, its frame the box's.
std::vector<unsigned char> enhancedBox() {
    // With a null rectangle GDI works out the frame from what is drawn, so the 4 to 1 shape comes
    // from drawBox alone.
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    drawBox(dc, 400, 100);
    return bitsOf(CloseEnhMetaFile(dc));
}

// The second case carries two answers, a window of 200 by 100 and a box of 310 - 10 = 300 by 120 -
// 20 = 100, and so pins down that the box wins.
TEST(PlatformPlayback, ProportionsComeFromTheBoxTheWindowOrTheFrame) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        ProportionsSource source;
        int32_t width, height;
    } cases[] = {
        {"window extent", windowsBox(200, 100, true), ProportionsSource::windowExtent, 200, 100},
        {"box before the window", placeable(windowsBox(200, 100, true), 10, 20, 310, 120),
         ProportionsSource::placeableBox, 300, 100},
        {"no window", windowsBox(200, 100, false), ProportionsSource::none, 0, 0},
        {"not a metafile", std::vector<unsigned char>(100, 7), ProportionsSource::none, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureProportions proportions = pictureProportions(c.bytes);
        EXPECT_EQ(proportions.source, c.source);
        EXPECT_EQ(proportions.width, c.width);
        EXPECT_EQ(proportions.height, c.height);
    }
    const PictureProportions frame = pictureProportions(enhancedBox());
    EXPECT_EQ(frame.source, ProportionsSource::headerFrame);
    // The frame is not in the units of the drawing, so only the ratio is compared, with some room
    // for rounding.
    EXPECT_NEAR(static_cast<double>(frame.width) / frame.height, 4.0, 0.1);
}

// For 200 x 100 in 800 x 800 the scale is the smaller of 800 / 200 = 4 and 800 / 100 = 8. That
// gives 800 x 400, and the 400 rows left over are split into 200 above and 200 below.
TEST(PlatformPlayback, TheFittedRectangleIsCentredAndAsLargeAsFits) {
    struct Case {
        int32_t width, height;
        RECT expected;
    } cases[] = {
        {200, 100, {0, 200, 800, 600}},
        {100, 400, {300, 0, 500, 800}},
        {5, 5, {0, 0, 800, 800}},
        {0, 100, {0, 0, 800, 800}},  // no proportions: the whole bitmap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const RECT r = fittedRect(c.width, c.height, 800, 800);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

// The box of the played picture's ink, which must be red.
fidelity::InkBox playedInk(const std::vector<unsigned char>& bytes) {
    IkBitmap bitmap;
    // ASSERT_EQ works only in functions that return void, so a failure here is recorded and the
    // function carries on.
    EXPECT_EQ(IkBitmapCreate(&bitmap, 800, 800, 32), 1);
    EXPECT_TRUE(playMetafile(bytes, &bitmap));
    const fidelity::PixelView pixels = pixelsOf(bitmap);
    const fidelity::InkBox box = fidelity::inkBox(pixels);
    // An empty box has no centre to sample; the callers notice it when they compare the edges.
    if (!box.empty()) {
        // For the box 0, 200, 800, 600 this samples (400, 400). The mask drops the top byte, which
        // is not part of the colour.
        EXPECT_EQ(pixels.at((box.left + box.right) / 2, (box.top + box.bottom) / 2) & 0xFFFFFF,
                  0xFF0000u);
    }
    IkBitmapFree(&bitmap);
    return box;
}

// The enhanced box is 4 to 1, so it becomes 800 x 200 with its top at (800 - 200) / 2 = 300.
// Without a window there are no proportions to fit, and the box stays about 200 x 100 pixels in
// the corner.
TEST(PlatformPlayback, ThePictureFillsTheBitmapWithItsProportions) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        fidelity::InkBox expected;
    } cases[] = {
        {"window extent", windowsBox(200, 100, true), {0, 200, 800, 600}},
        {"placeable disk file",
         placeable(windowsBox(200, 100, true), 0, 0, 200, 100),
         {0, 200, 800, 600}},
        {"no window: one unit to the pixel", windowsBox(200, 100, false), {0, 0, 201, 101}},
        {"enhanced", enhancedBox(), {0, 300, 800, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fidelity::InkBox box = playedInk(c.bytes);
        // Two pixels of slack on each edge allow for rounding when the picture is scaled.
        EXPECT_NEAR(box.left, c.expected.left, 2);
        EXPECT_NEAR(box.top, c.expected.top, 2);
        EXPECT_NEAR(box.right, c.expected.right, 2);
        EXPECT_NEAR(box.bottom, c.expected.bottom, 2);
    }
}

TEST(PlatformPlayback, BytesThePlatformCannotReadLeaveTheBitmapWhite) {
    std::vector<unsigned char> broken = windowsBox(200, 100, true);
    // Bytes 2 and 3 hold the header size in words, which is 9 in a valid Windows metafile.
    broken[2] = 7;  // a header of 7 words
    IkBitmap bitmap;
    // The rest of the test reads the bitmap, so it stops here if there is none.
    ASSERT_EQ(IkBitmapCreate(&bitmap, 64, 64, 32), 1);
    EXPECT_FALSE(playMetafile(broken, &bitmap));
    const fidelity::PixelView pixels = pixelsOf(bitmap);
    EXPECT_TRUE(fidelity::inkBox(pixels).empty());
    // An empty ink box does not by itself name the background colour, so one pixel is checked to
    // be white.
    EXPECT_EQ(pixels.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    IkBitmapFree(&bitmap);
}

}  // namespace
