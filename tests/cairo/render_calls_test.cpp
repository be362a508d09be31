// render_calls_test.cpp: the two native drawing calls as callers meet them: their parameter
// checks, the background flag, the caller's pixels and rows, an empty drawing, the PDF and its
// sink, coordinates far off the image, smooth edges, and memory running out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cairo/native_picture.h"
#include "support/failure_sweep.h"
#include "support/screen_kinds.h"
#include "support/test_drawing.h"

namespace {

using vectest::Picture;
using vectest::pixelOf;
using vectest::ScreenDrawing;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Has to equal the default start value of vectest::render, because the background test renders
// with that default and compares untouched pixels with this one.
constexpr uint32_t kStart = 0xFF123456u;

// A sink that gathers the PDF in the std::string passed as user. It appends by count, so zero
// bytes inside the data are kept and several calls join up in order.
int32_t VEC_STDCALL keep(void* user, const void* bytes, uint32_t count) {
    auto* out = static_cast<std::string*>(user);
    out->append(static_cast<const char*>(bytes), count);
    return VEC_OK;
}

struct Refusing {
    int32_t calls = 0;
};

// A sink that fails on its first call and counts how often it is called, which shows whether
// drawing goes on after a refusal.
int32_t VEC_STDCALL refuse(void* user, const void*, uint32_t) {
    ++static_cast<Refusing*>(user)->calls;
    return VEC_ERR_FAILURE;
}

// Each case spoils one argument and leaves the others valid, so a refusal can only come from that
// argument. The sizes tried sit just past the limits: 32768 for a side, and 39 bytes for a row of
// ten pixels that needs 40.
TEST(NativeCalls, ParametersAreChecked) {
    ScreenDrawing d(10);
    std::vector<uint32_t> pixels(100 * 100);
    struct Case {
        VecHandle* handle;
        void* pixels;
        int32_t width, height, bytesPerLine;
    } cases[] = {
        {nullptr, pixels.data(), 10, 10, 40},
        {&d.handle, nullptr, 10, 10, 40},
        {&d.handle, pixels.data(), 0, 10, 40},
        {&d.handle, pixels.data(), 10, 0, 40},
        {&d.handle, pixels.data(), 32768, 1, 4 * 32768},
        {&d.handle, pixels.data(), 1, 32768, 4},
        {&d.handle, pixels.data(), 10, 10, 39},
        {&d.handle, pixels.data(), -1, 10, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ko_VecRenderPixels(c.handle, c.pixels, c.width, c.height, c.bytesPerLine, 0),
                  VEC_ERR_PARAM);
    }
    // The vector starts zeroed, so a zero here means the refused calls left the first pixel alone.
    EXPECT_EQ(pixels[0], 0u);
    std::string pdf;
    EXPECT_EQ(Ko_VecRenderPdf(nullptr, keep, &pdf, 10, 10, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecRenderPdf(&d.handle, nullptr, &pdf, 10, 10, 0), VEC_ERR_PARAM);
    // Each bad size is tried as width and then as height. NaN has its own place in the list
    // because every ordered comparison with it is false, so a check that only asks whether a size
    // is too small or too large would let it pass.
    for (double bad : {0.5, -1.0, 32768.0, std::nan("")}) {
        EXPECT_EQ(Ko_VecRenderPdf(&d.handle, keep, &pdf, bad, 10, 0), VEC_ERR_PARAM);
        EXPECT_EQ(Ko_VecRenderPdf(&d.handle, keep, &pdf, 10, bad, 0), VEC_ERR_PARAM);
    }
    EXPECT_TRUE(pdf.empty());
}

// Draws the same line with and without the background flag. Whatever the line doesn't cover must
// be the background colour in the first picture and the start value in the second.
TEST(NativeCalls, BackgroundOnlyWhenAskedAndTheCallersPixelsKeptOtherwise) {
    ScreenDrawing d(20);
    Ko_VecSetBackgroundColor(&d.handle, RGB(10, 20, 30));
    d.line(0, 5, 20, 5, d.pen(kRed));
    const RECT viewport = d.handle.viewport;
    d.handle.viewport = RECT{3, 4, 5, 6};  // not read: the image is the viewport
    Picture filled = vectest::render(d.handle, 20, 20, VEC_NATIVE_FILL_BACKGROUND);
    Picture kept = vectest::render(d.handle, 20, 20, 0);
    // The odd viewport is still in the handle after two renders, so the calls leave the caller's
    // setting as they found it.
    EXPECT_EQ(d.handle.viewport.right, 5);
    d.handle.viewport = viewport;
    ASSERT_EQ(filled.result, VEC_OK);
    ASSERT_EQ(kept.result, VEC_OK);
    EXPECT_EQ(filled.raw(3, 10), 0xFF000000u | pixelOf(RGB(10, 20, 30)));
    EXPECT_EQ(kept.raw(3, 10), kStart);
    EXPECT_EQ(filled.count(pixelOf(kRed)), 20);
    EXPECT_EQ(kept.count(pixelOf(kRed)), 20);
    // The line takes one row of 20 pixels, which leaves 19 full rows at the start value.
    EXPECT_EQ(kept.count(kStart & 0xFFFFFFu), 20 * 19);
}

// Rows are first 27 pixels apart for an image 20 wide, so seven pixels a row must survive; then 83
// bytes apart, so three bytes must.
TEST(NativeCalls, RowsLongerThanTheImageKeepTheirTail) {
    ScreenDrawing d(20);
    Ko_VecSetBackgroundColor(&d.handle, kWhite);
    const float all[8] = {0, 0, 20, 0, 20, 20, 0, 20};
    d.polygon(all, d.pen(kRed), d.brush(kGreen));
    // Whole pixels apart, and an odd number of bytes apart, drawn through a copy.
    Picture p = vectest::render(d.handle, 20, 20, VEC_NATIVE_FILL_BACKGROUND, kStart, 27);
    ASSERT_EQ(p.result, VEC_OK);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 20; x < 27; ++x) ASSERT_EQ(p.raw(x, y), kStart) << x << "," << y;
    }
    EXPECT_EQ(p.at(10, 10), pixelOf(kGreen));
    const int32_t bytesPerLine = 4 * 20 + 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(bytesPerLine) * 20, 0xAB);
    ASSERT_EQ(Ko_VecRenderPixels(&d.handle, bytes.data(), 20, 20, bytesPerLine,
                                 VEC_NATIVE_FILL_BACKGROUND),
              VEC_OK);
    // The first and last rows are skipped because the red outline runs along the polygon's edges;
    // between them, column 10 is pure fill.
    for (int32_t y = 1; y < 19; ++y) {
        const unsigned char* row = bytes.data() + static_cast<size_t>(y) * bytesPerLine;
        uint32_t pixel;
        // With rows 83 bytes apart, most rows don't start on a four-byte boundary, so the pixel is
        // copied out rather than read through a uint32_t pointer.
        std::memcpy(&pixel, row + 4 * 10, 4);
        ASSERT_EQ(pixel & 0xFFFFFFu, pixelOf(kGreen)) << y;
        for (int32_t i = 80; i < bytesPerLine; ++i) ASSERT_EQ(row[i], 0xAB) << y;
    }
}

// Uses a bare handle instead of ScreenDrawing, so the test must call Ko_VecInit and Ko_VecFree
// itself. All 7 x 5 = 35 pixels must be background, and the PDF call must still produce a
// document.
TEST(NativeCalls, EmptyDrawingDrawsTheBackgroundAlone) {
    VecHandle h;
    Ko_VecInit(&h);
    Ko_VecSetBackgroundColor(&h, RGB(1, 2, 3));
    Picture p = vectest::render(h, 7, 5);
    EXPECT_EQ(p.result, VEC_OK);
    EXPECT_EQ(p.count(pixelOf(RGB(1, 2, 3))), 35);
    std::string pdf;
    EXPECT_EQ(Ko_VecRenderPdf(&h, keep, &pdf, 7, 5, 0), VEC_OK);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    Ko_VecFree(&h);
}

TEST(NativeCalls, PdfIsOnePageOfVectorsAndItsSinkCanStopIt) {
    ScreenDrawing d(100);
    d.line(10, 10, 90, 90, d.pen(kRed));
    d.text(10, 40, 60, 12, "Kovec", 0, d.font("Arial"));
    vectest::addClipRect(d, VEC_CLIP_EXCLUDE, 20, 20, 40, 40);
    const float all[8] = {0, 0, 100, 0, 100, 100, 0, 100};
    d.polygon(all, d.pen(0, 1, PS_NULL), d.brush(kGreen, BS_HATCHED, HS_CROSS));
    std::string pdf;
    ASSERT_EQ(Ko_VecRenderPdf(&d.handle, keep, &pdf, 100, 100, VEC_NATIVE_FILL_BACKGROUND), VEC_OK);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    // The searches are for exact text, spacing included, so a PDF writer that formats its page box
    // differently would fail here even with the right size.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 100 100 ]"), std::string::npos);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos);  // the text stays text
    Refusing refusing;
    EXPECT_EQ(Ko_VecRenderPdf(&d.handle, refuse, &refusing, 100, 100, 0), VEC_ERR_FAILURE);
    // One call means that no more bytes were offered once the sink had answered with a failure.
    EXPECT_EQ(refusing.calls, 1);
}

// Values such as 3e9 and 4e9 exceed the largest 32-bit signed integer, 2147483647, so converting
// them directly to integers would overflow. The shapes still cross the image and have to show
// there.
TEST(NativeCalls, CoordinatesFarOffTheImageDrawWhatShows) {
    ScreenDrawing d(100);
    Ko_VecSetBackgroundColor(&d.handle, kWhite);
    // A line through the image from far outside it, and a polygon with a corner far away.
    d.line(-1e9f, 50, 1e9f, 50, d.pen(kRed));
    const float far[8] = {10, 60, 3e9f, 60, 3e9f, 90, 10, 90};
    d.polygon(far, d.pen(0, 1, PS_NULL), d.brush(kGreen));
    d.ellipse(50, 50, 4e9f, 4e9f, d.pen(kRed), d.brush(kGreen));
    vectest::addPath(d, vectest::PathSpec{{{-2e9f, -2e9f}, {2e9f, 2e9f}}, {}, d.pen(kRed), -1});
    vectest::addImage(d, {-1e9f, 5}, {1e9f, 5}, {-1e9f, 8});
    for (int32_t flags :
         {VEC_NATIVE_FILL_BACKGROUND, VEC_NATIVE_FILL_BACKGROUND | VEC_NATIVE_ANTIALIAS}) {
        Picture p = vectest::render(d.handle, 100, 100, flags);
        p.save("far");
        EXPECT_EQ(p.result, VEC_OK);
        // This pixel lies inside the far polygon and the huge ellipse, both green, and clear of
        // what is drawn later: the diagonal passes column 80 at row 80, and the image stays near
        // rows 5 to 8. Smoothing therefore can't change it either.
        EXPECT_EQ(p.at(80, 75), pixelOf(kGreen));
    }
    std::string pdf;
    EXPECT_EQ(Ko_VecRenderPdf(&d.handle, keep, &pdf, 100, 100, 0), VEC_OK);
}

// Everything is drawn in black on white, so any other colour can only come from smoothing. The
// hard picture's two counts must add up to all 10000 pixels, while the smooth one needs more than
// 100 in between.
TEST(NativeCalls, AntialiasingSmoothsEdgesAndTextHardOnesStayTwoColoured) {
    ScreenDrawing d(100);
    Ko_VecSetBackgroundColor(&d.handle, kWhite);
    d.line(10, 10, 90, 37, d.pen(0));
    d.ellipse(50, 60, 30, 20, d.pen(0), d.brush(0));
    d.text(10, 85, 60, 12, "Kovec", 0, d.font("Arial"));
    Picture hard = vectest::render(d.handle, 100, 100, VEC_NATIVE_FILL_BACKGROUND);
    Picture smooth =
        vectest::render(d.handle, 100, 100, VEC_NATIVE_FILL_BACKGROUND | VEC_NATIVE_ANTIALIAS);
    smooth.save("antialias");
    EXPECT_EQ(hard.count(0) + hard.count(pixelOf(kWhite)), 100 * 100);
    EXPECT_GT(100 * 100 - smooth.count(0) - smooth.count(pixelOf(kWhite)), 100);
}

// The drawing mixes a spline, text, a saved and restored clip, a filled path and placed text, so
// that failures can strike in different parts of the renderer.
TEST(NativeCalls, RunningOutOfKernelMemoryAnswersMemoryAndReleasesEveryBlock) {
    ScreenDrawing d(60);
    d.spline({{10, 50}, {10, 10}, {50, 10}, {50, 50}}, d.pen(kRed));
    d.text(5, 5, 40, 10, "Kovec", 0, d.font("Arial"));
    vectest::addClip(d, VEC_CLIP_SAVE);
    vectest::addClipRect(d, VEC_CLIP_UNION, 0, 0, 30, 30);
    vectest::addPath(
        d, vectest::PathSpec{{{0, 0}, {60, 60}, {0, 60}}, {}, d.pen(kRed), d.brush(kGreen)});
    vectest::addClip(d, VEC_CLIP_RESTORE);
    vectest::addPlacedText(d, {10, 55, "placed", -10});
    FailureSweep sweep(false);
    int32_t failures = 0;
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        // Allocated before arming, and the results are checked after disarming, so that only the
        // render call itself runs while failures are armed.
        std::vector<uint32_t> pixels(60 * 60);
        sweep.arm();
        const int32_t result = Ko_VecRenderPixels(&d.handle, pixels.data(), 60, 60, 240, 0);
        sweep.disarm();
        // A round in which an allocation failed must report memory, and one without a failure must
        // succeed, so a swallowed failure shows up as a wrong status.
        if (sweep.failed()) {
            EXPECT_EQ(result, VEC_ERR_MEMORY);
            ++failures;
        } else {
            EXPECT_EQ(result, VEC_OK);
        }
    }
    // Guards against a sweep that passes without having made the renderer fail at several points.
    EXPECT_GT(failures, 3);
}

}  // namespace
