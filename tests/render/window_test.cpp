// Tests of window attachment, viewports and painting with the built-in engine, in real windows
// on the virtual display: the back buffer's life, what a paint changes, realizing into a
// bitmap of the imaging kernel.
#include <gtest/gtest.h>

#include "render/render_helpers.h"
#include "support/test_window.h"

namespace {

// Attaches drawings to real windows and compares return codes, the engine object's fields and
// pixels with what each call should leave behind. The order is the same throughout: a drawing is
// attached, then given a viewport, and only then painted or realized, because an unattached
// drawing is refused at the later steps. The choice of engine belongs to no single drawing, so the
// helper that turns the back buffer off turns it on again for the tests that follow.
SIZE bitmapSize(HBITMAP b) {
    BITMAP description = {};
    GetObjectA(b, sizeof description, &description);
    return SIZE{description.bmWidth, description.bmHeight};
}

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlue = RGB(0, 0, 255);

TEST(Window, AttachingMakesTheEngineObjectAndTheFirstViewportTheBackBuffer) {
    // Declared before the drawing, so the window is destroyed after it.
    TestWindow window(120, 100);
    vectest::ShownDrawing d;
    d.finish();
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    ASSERT_NE(d.handle.engineObject, nullptr);
    EXPECT_EQ(builtin(d.handle).size, VEC_ARCH_SIZE(16, 32));
    EXPECT_EQ(builtin(d.handle).window, window.handle());
    EXPECT_EQ(builtin(d.handle).backDC, nullptr) << "made by the first viewport";
    EXPECT_EQ(d.handle.frozen, 0);

    RECT first = {0, 0, 100, 80};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &first), VEC_OK);
    ASSERT_NE(builtin(d.handle).backDC, nullptr);
    // Kept so that the handle can be compared later: an equal handle shows that a viewport change
    // made no new buffer.
    HBITMAP buffer = builtin(d.handle).backBitmap;
    EXPECT_EQ(bitmapSize(buffer).cx, 100);
    EXPECT_EQ(bitmapSize(buffer).cy, 80);
    RECT got;
    Ko_VecGetViewport(&d.handle, &got);
    EXPECT_EQ(got.right, 100);
    EXPECT_EQ(got.bottom, 80);

    RECT moved = {10, 20, 100, 80};  // left and top move: the buffer stays
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &moved), VEC_OK);
    EXPECT_EQ(builtin(d.handle).backBitmap, buffer);
    EXPECT_EQ(d.handle.viewport.left, 10);

    RECT taller = {10, 20, 100, 95};  // the bottom changes: a new buffer of right x bottom
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &taller), VEC_OK);
    EXPECT_EQ(bitmapSize(builtin(d.handle).backBitmap).cy, 95);
    EXPECT_EQ(bitmapSize(builtin(d.handle).backBitmap).cx, 100);

    // A null window detaches the drawing, which takes the engine object away.
    ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
    EXPECT_EQ(d.handle.engineObject, nullptr);
}

TEST(Window, UnattachedDrawingsAreRefusedByTheBuiltinEngine) {
    vectest::ShownDrawing d;
    d.finish();
    // A copy taken before the refused call, to show that a refused viewport is not stored in the
    // drawing.
    RECT before = d.handle.viewport;
    RECT viewport = {0, 0, 10, 10};
    EXPECT_EQ(Ko_VecSetViewport(&d.handle, &viewport), VEC_ERR_PARAM);
    EXPECT_EQ(d.handle.viewport.right, before.right);
    EXPECT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_ERR_PARAM);
    TestBitmap bitmap(20, 20, RGB(1, 2, 3));
    EXPECT_EQ(Ko_VecRealize(&bitmap.bitmap, &d.handle, 1), VEC_ERR_PARAM);
    EXPECT_EQ(bitmap.pixel(5, 5), RGB(1, 2, 3));
    // Detaching a drawing that was never attached succeeds; only the null drawing on the next line
    // is an error.
    EXPECT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK) << "nothing to detach";
    EXPECT_EQ(Ko_VecAttachToWindow(nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetViewport(nullptr, &viewport), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetViewport(&d.handle, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPaint(nullptr, nullptr, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecRealize(nullptr, &d.handle, 0), VEC_ERR_PARAM);
    Ko_VecGetViewport(nullptr, &viewport);  // writes nothing, does not crash
}

// Paints with a null device context (the window's own) and checks which pixels changed.
void expectOnlyTheViewportPainted(bool withBackBuffer) {
    // The flags are set before the drawing is attached and given its viewport. With flags of 0 the
    // viewport makes no back buffer, which the backDC check below confirms.
    if (!withBackBuffer) {
        ASSERT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, 0), VEC_OK);
    }
    {
        // The inner block destroys the drawing and the window before the engine's flags are
        // changed back.
        TestWindow window(80, 60);
        vectest::ShownDrawing d(80);
        d.finish();
        Ko_VecSetBackgroundColor(&d.handle, kBlue);
        ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
        RECT viewport = {10, 15, 50, 40};
        ASSERT_EQ(Ko_VecSetViewport(&d.handle, &viewport), VEC_OK);
        EXPECT_EQ(builtin(d.handle).backDC != nullptr, withBackBuffer);
        // Filled after the viewport is set and just before the paint, so that white pixels
        // afterwards are those the paint left alone.
        window.fill(kWhite);
        ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
        // GDI may batch drawing calls, so they are flushed before the pixels are read.
        GdiFlush();
        for (int y = 0; y < 60; y += 1) {
            for (int x = 0; x < 80; x += 1) {
                // Right and bottom are exclusive: columns 10 to 49 and rows 15 to 39 are blue, 40
                // x 25 pixels in all.
                bool inside = x >= 10 && x < 50 && y >= 15 && y < 40;
                ASSERT_EQ(window.pixel(x, y), inside ? kBlue : kWhite) << x << "," << y;
            }
        }
    }
    // Other tests count on the back buffer, such as the one that expects a backDC after the first
    // viewport.
    ASSERT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
}

TEST(Window, PaintingChangesExactlyTheViewportThroughTheBackBuffer) {
    expectOnlyTheViewportPainted(true);
}

TEST(Window, PaintingChangesExactlyTheViewportWithoutABackBuffer) {
    expectOnlyTheViewportPainted(false);
}

TEST(Window, PaintingIntoAGivenDeviceContext) {
    TestWindow window(40, 40);
    // The drawing and the viewport both measure 40, so the scale is 1 and the line at y 20 lands
    // in row 20.
    vectest::ShownDrawing d(40);
    d.line(0, 20, 40, 20, d.pen(RGB(255, 0, 0)));
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, kWhite);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    RECT viewport = {0, 0, 40, 40};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &viewport), VEC_OK);
    // Black at first, so that a white pixel proves the background was painted here and not only in
    // the window.
    TestBitmap target(40, 40, RGB(0, 0, 0));
    HDC dc = IkOpenBitmapDC(&target.bitmap);
    ASSERT_EQ(Ko_VecPaint(dc, &d.handle, 1), VEC_OK);
    IkReleaseBitmapDC(dc);
    EXPECT_EQ(target.pixel(5, 5), kWhite);
    EXPECT_EQ(target.pixel(5, 20), RGB(255, 0, 0));
}

TEST(Window, RealizeChangesOnlyTheViewportOfTheBitmap) {
    TestWindow window(60, 60);
    vectest::ShownDrawing d(60);
    d.line(0, 30, 60, 30, d.pen(RGB(255, 0, 0)));
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, kBlue);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    // 40 wide and 25 high. The square drawing shrinks to 25 x 25 and is centred across the width,
    // from x 17.5 to 42.5, so column 30 lies on the line.
    RECT viewport = {10, 20, 50, 45};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &viewport), VEC_OK);
    TestBitmap bitmap(60, 60, RGB(0, 255, 0));
    ASSERT_EQ(Ko_VecRealize(&bitmap.bitmap, &d.handle, 1), VEC_OK);
    int changed = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            bool inside = x >= 10 && x < 50 && y >= 20 && y < 45;
            if (!inside) {
                ASSERT_EQ(bitmap.pixel(x, y), RGB(0, 255, 0)) << x << "," << y;
            }
            // Adds 1 for each inside pixel that is no longer green; neither the blue background
            // nor the red line is green.
            changed += inside && bitmap.pixel(x, y) != RGB(0, 255, 0);
        }
    }
    // The whole viewport counts, including the strips beside the fitted drawing, because the
    // background fills them too.
    EXPECT_EQ(changed, 40 * 25);
    // Fitted by height (scale 25/60) into the middle of the viewport: drawing y 30 is row 32.
    EXPECT_EQ(bitmap.pixel(30, 32), RGB(255, 0, 0));

    IkFailAfter(1, 0);  // the bitmap's device context cannot be opened
    EXPECT_EQ(Ko_VecRealize(&bitmap.bitmap, &d.handle, 1), VEC_ERR_FAILURE);
}

TEST(Window, FreeReleasesTheEngineObject) {
    TestWindow window(30, 30);
    VecHandle h;
    Ko_VecInit(&h);
    int32_t before = IkLiveBlocks();
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &h), VEC_OK);
    RECT viewport = {0, 0, 30, 30};
    ASSERT_EQ(Ko_VecSetViewport(&h, &viewport), VEC_OK);
    // Attaching and setting the viewport together hold one block of the kernel.
    EXPECT_EQ(IkLiveBlocks(), before + 1);
    // Freed while still attached: no detaching is needed first.
    EXPECT_EQ(Ko_VecFree(&h), VEC_OK);
    EXPECT_EQ(h.engineObject, nullptr);
    EXPECT_EQ(IkLiveBlocks(), before);
}

TEST(Window, AttachingToAnotherWindowMovesTheDrawing) {
    TestWindow first(30, 30), second(30, 30);
    VecHandle h;
    Ko_VecInit(&h);
    ASSERT_EQ(Ko_VecAttachToWindow(first.handle(), &h), VEC_OK);
    // Attached again without detaching first; the engine object then names the second window.
    ASSERT_EQ(Ko_VecAttachToWindow(second.handle(), &h), VEC_OK);
    EXPECT_EQ(builtin(h).window, second.handle());
    IkFailAfter(1, 0);  // Create fails: its result (null) is stored, frozen stays 0
    // The failed attachment does not fall back to the second window: the drawing ends up attached
    // to neither.
    EXPECT_EQ(Ko_VecAttachToWindow(first.handle(), &h), VEC_ERR_FAILURE);
    EXPECT_EQ(h.engineObject, nullptr);
    EXPECT_EQ(h.frozen, 0);
    Ko_VecFree(&h);
}

}  // namespace
