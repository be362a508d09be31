// Tests of the imaging kernel's bitmap and palette services (Windows only): top-down DIB
// sections, device contexts that draw into them, and palette duplicates, with their faults.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "ImagingKernel.h"

namespace {

// Checks services that hand out GDI objects by creating each one, reading its state back and then
// releasing it. The bitmap tests read the pixel memory directly, so they depend on row order,
// stride and byte order; the palette tests compare entries through GDI. The fault tests share the
// kernel's failure setting and call counter, so a failure is armed right before the call meant to
// take it.
TEST(KernelBitmap, CreateMakesAZeroedTopDownSection) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, so the stride is
    // 12, and 10 take 30, so it is 32.
    struct Case {
        int32_t width, height, bits, stride;
    } cases[] = {{3, 2, 24, 12}, {3, 2, 32, 12}, {1, 1, 24, 4}, {10, 5, 24, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        IkBitmap bitmap;
        // Filled with a nonzero pattern, so that a field the creation leaves unset can't pass by
        // chance.
        std::memset(&bitmap, 0xCC, sizeof bitmap);
        ASSERT_EQ(IkBitmapCreate(&bitmap, c.width, c.height, c.bits), 1);
        EXPECT_EQ(bitmap.size, sizeof(void*) == 8 ? 40 : 28);  // its size on each architecture
        EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.bytesPerLine, c.stride);
        ASSERT_NE(bitmap.bits, nullptr);
        ASSERT_NE(bitmap.dib, nullptr);
        auto* bytes = static_cast<unsigned char*>(bitmap.bits);
        // Covers the padding at the end of each row as well as the pixels.
        for (int i = 0; i < c.stride * c.height; ++i) ASSERT_EQ(bytes[i], 0);
        IkBitmapFree(&bitmap);
        EXPECT_EQ(bitmap.dib, nullptr);
        EXPECT_EQ(bitmap.bits, nullptr);
        EXPECT_EQ(bitmap.width, 0);
    }
}

TEST(KernelBitmap, CreateRefusesBadSizes) {
    IkBitmap bitmap;
    struct Case {
        int32_t width, height, bits;
    } cases[] = {{0, 5, 24}, {5, 0, 24}, {-1, 5, 32}, {5, 5, 16}, {5, 5, 8}, {5, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        EXPECT_EQ(IkBitmapCreate(&bitmap, c.width, c.height, c.bits), 0);
    }
    EXPECT_EQ(IkBitmapCreate(nullptr, 5, 5, 24), 0);
    // Has no result to check: the call only has to return.
    IkBitmapFree(nullptr);
}

TEST(KernelBitmap, DrawingThroughItsDeviceContextLandsInThePixels) {
    IkBitmap bitmap;
    ASSERT_EQ(IkBitmapCreate(&bitmap, 4, 3, 32), 1);
    HDC dc = IkOpenBitmapDC(&bitmap);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 1, 0, RGB(10, 20, 30));  // top row first: the section is top-down
    SetPixel(dc, 3, 2, RGB(200, 100, 50));
    // The context is released before the memory is read and before the bitmap it draws into is
    // freed.
    IkReleaseBitmapDC(dc);
    auto* row0 = static_cast<unsigned char*>(bitmap.bits);
    EXPECT_EQ(row0[4 * 1 + 0], 30);  // blue, green, red
    EXPECT_EQ(row0[4 * 1 + 1], 20);
    EXPECT_EQ(row0[4 * 1 + 2], 10);
    // The stride is 16, so the red of pixel (3, 2) is at byte 2 * 16 + 4 * 3 + 2 = 46.
    unsigned char* row2 = row0 + 2 * bitmap.bytesPerLine;
    EXPECT_EQ(row2[4 * 3 + 2], 200);
    IkBitmapFree(&bitmap);
}

TEST(KernelBitmap, OpeningADeviceContextIsFallible) {
    IkBitmap bitmap;
    ASSERT_EQ(IkBitmapCreate(&bitmap, 2, 2, 24), 1);
    int32_t calls = IkFallibleCalls();
    // Only the next fallible call fails: the second opening below succeeds without a reset.
    IkFailAfter(1, 0);
    EXPECT_EQ(IkOpenBitmapDC(&bitmap), nullptr);
    // A call made to fail is counted too.
    EXPECT_EQ(IkFallibleCalls(), calls + 1);
    HDC dc = IkOpenBitmapDC(&bitmap);
    EXPECT_NE(dc, nullptr);
    IkReleaseBitmapDC(dc);
    IkBitmapFree(&bitmap);
    EXPECT_EQ(IkOpenBitmapDC(nullptr), nullptr);
}

// The caller owns the palette and deletes it. Entry 4, for example, is (4, 8, 251).
HPALETTE makePalette(int entries) {
    // LOGPALETTE declares a single entry, so the buffer adds room for the rest; CreatePalette
    // copies them, so it can be local.
    char storage[sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY)];
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage);
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(entries);
    for (int i = 0; i < entries; ++i) {
        logical->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(2 * i),
                                               static_cast<BYTE>(255 - i), 0};
    }
    return CreatePalette(logical);
}

TEST(KernelPalette, DuplicateHasTheSameEntries) {
    HPALETTE original = makePalette(5);
    ASSERT_NE(original, nullptr);
    HPALETTE copy = IkDuplicatePalette(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // Without a buffer the call returns the number of entries, which must be 5 before the arrays
    // are compared.
    ASSERT_EQ(GetPaletteEntries(copy, 0, 0, nullptr), 5u);
    PALETTEENTRY a[5], b[5];
    GetPaletteEntries(original, 0, 5, a);
    GetPaletteEntries(copy, 0, 5, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    DeleteObject(copy);
    DeleteObject(original);
}

TEST(KernelPalette, DuplicationIsFallible) {
    HPALETTE original = makePalette(2);
    IkFailAfter(1, 0);
    EXPECT_EQ(IkDuplicatePalette(original), nullptr);
    EXPECT_EQ(IkDuplicatePalette(nullptr), nullptr);
    DeleteObject(original);
}

}  // namespace
