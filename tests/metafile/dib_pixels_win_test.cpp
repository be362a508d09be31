// The bitmap decoder against the platform: every fixture drawn by StretchDIBits at 1:1 into a
// 32-bit bitmap over a known colour gives, pixel for pixel, the colours the decoder gives, and
// the known colour where the decoder leaves a pixel alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "metafile/dib_pixels.h"
#include "metafile/support/dib_fixtures.h"

namespace {

using vec::Bytes;
using vec::playback::DibImage;
using vec::playback::DibStatus;
using vec::playback::DibUsage;

constexpr uint32_t kUnder = 0x123456;  // 0xRRGGBB, a colour no fixture uses

// The fixture as StretchDIBits draws it at its own size: rows from the top, 0xRRGGBB.
std::vector<uint32_t> platformPixels(const vectest::DibFixture& f) {
    BITMAPINFO target = {};
    target.bmiHeader.biSize = sizeof target.bmiHeader;
    target.bmiHeader.biWidth = f.width;
    target.bmiHeader.biHeight = -f.height;
    target.bmiHeader.biPlanes = 1;
    target.bmiHeader.biBitCount = 32;
    void* memory = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &target, DIB_RGB_COLORS, &memory, nullptr, 0);
    std::vector<uint32_t> pixels;
    if (dc == nullptr || bitmap == nullptr) {
        ADD_FAILURE() << "no bitmap";
    } else {
        HGDIOBJ old = SelectObject(dc, bitmap);
        auto* bits = static_cast<uint32_t*>(memory);
        for (int32_t i = 0; i < f.width * f.height; ++i) bits[i] = kUnder;
        const int lines =
            StretchDIBits(dc, 0, 0, f.width, f.height, 0, 0, f.width, f.height, f.bits.data(),
                          reinterpret_cast<const BITMAPINFO*>(f.info.data()), f.usage, SRCCOPY);
        EXPECT_EQ(lines != 0, f.platformDraws) << "the platform draws it, or refuses it";
        GdiFlush();
        for (int32_t i = 0; i < f.width * f.height; ++i) pixels.push_back(bits[i] & 0xFFFFFF);
        SelectObject(dc, old);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
    return pixels;
}

std::string hex(uint32_t v) {
    char text[12];
    std::snprintf(text, sizeof text, "%06X", v);
    return text;
}

TEST(DibPixelsOnThePlatform, EveryFormatDecodesAsStretchDIBitsDrawsIt) {
    for (const vectest::DibFixture& f : vectest::dibFixtures()) {
        SCOPED_TRACE(f.name);
        DibImage image;
        ASSERT_EQ(
            vec::playback::decodeDib(Bytes(f.info.data(), static_cast<uint32_t>(f.info.size())),
                                     Bytes(f.bits.data(), static_cast<uint32_t>(f.bits.size())),
                                     static_cast<DibUsage>(f.usage), image),
            DibStatus::decoded);
        const std::vector<uint32_t> drawn = platformPixels(f);
        if (!f.platformDraws) continue;
        ASSERT_EQ(drawn.size(), static_cast<size_t>(f.width * f.height));
        for (int32_t y = 0; y < f.height; ++y) {
            for (int32_t x = 0; x < f.width; ++x) {
                const uint32_t decoded = image.at(x, y);
                const bool unset = image.unsetPixels() && decoded >> 24 == 0;
                EXPECT_EQ(hex(drawn[y * f.width + x]), hex(unset ? kUnder : decoded & 0xFFFFFF))
                    << "pixel " << x << ", " << y;
            }
        }
    }
}

}  // namespace
