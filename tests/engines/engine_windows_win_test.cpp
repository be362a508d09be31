// The engines in windows under the contract: attach, a viewport change, a paint that the window's
// pixels show, detach; painting over what a device context holds; switching engines many times
// with drawings attached; attachments that cannot be made, for want of a window or of memory;
// and a drawing as large as the benchmark's.
#include <gtest/gtest.h>

#include <cstdio>

#include "engines/engine_pictures.h"
#include "render/render_helpers.h"
#include "support/failure_sweep.h"
#include "support/test_window.h"

namespace {

const int32_t kEngines[] = {VEC_ENGINE_GL, VEC_ENGINE_DX};

class EngineWindows : public ::testing::TestWithParam<int32_t> {
  protected:
    void SetUp() override { ASSERT_EQ(Ko_VecSetEngine(&engineData, GetParam(), 0), VEC_OK); }
    void TearDown() override {
        EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    }
    int engineData = 0;
};

BOOL CALLBACK countWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int threadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A red line across the middle of a white drawing 100 units square.
void redLine(vectest::ShownDrawing& d) {
    d.line(0, 50, 100, 50, d.pen(RGB(255, 0, 0), 3));
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, RGB(255, 255, 255));
}

TEST_P(EngineWindows, AttachResizePaintAndDetach) {
    TestWindow window(100, 100, RGB(0, 0, 0));
    vectest::ShownDrawing d;
    redLine(d);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    ASSERT_NE(d.handle.engineObject, nullptr);
    EXPECT_EQ(d.handle.frozen, GetParam() == VEC_ENGINE_DX ? 1 : 0);
    RECT small = {0, 0, 50, 50};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &small), VEC_OK);
    ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
    EXPECT_EQ(window.pixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(window.pixel(25, 25), RGB(255, 0, 0));
    EXPECT_EQ(window.pixel(75, 75), RGB(0, 0, 0)) << "only the viewport changes";

    RECT whole = {0, 0, 100, 100};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &whole), VEC_OK);
    ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
    EXPECT_EQ(window.pixel(75, 75), RGB(255, 255, 255));
    EXPECT_EQ(window.pixel(90, 50), RGB(255, 0, 0));
    EXPECT_EQ(window.pixel(90, 20), RGB(255, 255, 255));

    ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
    EXPECT_EQ(d.handle.engineObject, nullptr);
    EXPECT_EQ(d.handle.frozen, 0);
}

TEST_P(EngineWindows, PaintingWithoutTheBackgroundKeepsWhatTheContextShows) {
    TestWindow window(60, 60);
    vectest::ShownDrawing d(60);
    d.line(0, 30, 60, 30, d.pen(RGB(0, 0, 255)));
    d.finish();
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    RECT viewport = {10, 10, 50, 50};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &viewport), VEC_OK);
    TestBitmap bitmap(60, 60, RGB(0, 200, 0));
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Ko_VecPaint(dc, &d.handle, 0), VEC_OK);
    IkReleaseBitmapDC(dc);
    EXPECT_EQ(bitmap.pixel(20, 20), RGB(0, 200, 0));
    EXPECT_EQ(bitmap.pixel(30, 30), RGB(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(5, 30), RGB(0, 200, 0)) << "outside the viewport";
    Ko_VecAttachToWindow(nullptr, &d.handle);
}

TEST_P(EngineWindows, AWindowThatIsGoneAnswersAFailureAndLeavesNothing) {
    int windows = threadWindows();
    HWND gone;
    {
        TestWindow window(20, 20);
        gone = window.handle();
    }
    vectest::ShownDrawing d;
    redLine(d);
    EXPECT_EQ(Ko_VecAttachToWindow(gone, &d.handle), VEC_ERR_FAILURE);
    EXPECT_EQ(d.handle.engineObject, nullptr);
    EXPECT_EQ(d.handle.frozen, 0);
    EXPECT_EQ(threadWindows(), windows);
}

TEST_P(EngineWindows, ForeignObjectsAreRefused) {
    TestWindow window(20, 20);
    VecHandle h;
    Ko_VecInit(&h);
    int32_t notOurs[8] = {static_cast<int32_t>(sizeof notOurs)};
    h.engineObject = notOurs;
    RECT viewport = {0, 0, 20, 20};
    EXPECT_EQ(Ko_VecSetViewport(&h, &viewport), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPaint(nullptr, &h, 1), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecAttachToWindow(nullptr, &h), VEC_ERR_PARAM) << "Free refuses it";
    h.engineObject = nullptr;
    Ko_VecFree(&h);
}

// Every failed allocation of an attachment or a paint answers a failure, and whatever the
// engine had made by then is released.
TEST_P(EngineWindows, RunningOutOfMemoryAnswersAFailureAndLeavesNothing) {
    TestWindow window(60, 60);
    vectest::ShownDrawing d(60);
    int32_t pen = d.pen(RGB(0, 0, 200));
    d.line(5, 5, 55, 20, pen);
    d.polygon({5, 30, 25, 30, 25, 50, 5, 50}, pen, d.brush(RGB(250, 200, 0)));
    d.ellipse(40, 40, 12, 8, d.pen(RGB(200, 0, 0), 3), d.brush(RGB(0, 150, 0)));
    d.text(5, 58, 50, 10, "Memory", d.font(), 0, RGB(0, 0, 0));
    d.finish();
    // One whole round first: the platform makes some windows and objects of its own once.
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
    ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
    int windows = threadWindows();
    DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    int32_t blocks = IkLiveBlocks();
    FailureSweep sweep(true);
    while (sweep.next()) {
        SCOPED_TRACE(sweep.trace());
        sweep.arm();
        int32_t attached = Ko_VecAttachToWindow(window.handle(), &d.handle);
        int32_t painted = attached == VEC_OK ? Ko_VecPaint(nullptr, &d.handle, 1) : attached;
        sweep.disarm();
        if (sweep.failed()) {
            EXPECT_EQ(painted, VEC_ERR_FAILURE);
        } else {
            EXPECT_EQ(painted, VEC_OK);
        }
        if (attached != VEC_OK) {
            EXPECT_EQ(d.handle.engineObject, nullptr);
            EXPECT_EQ(d.handle.frozen, 0);
        } else {
            EXPECT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK) << "a later paint succeeds";
            EXPECT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
        }
        EXPECT_EQ(IkLiveBlocks(), blocks);
        EXPECT_EQ(threadWindows(), windows);
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
    }
}

// A drawing of the benchmark's size, 200 000 objects in its proportions, attached and realized
// once: what an engine keeps of it (scene lists, device buffers and the platform's copies of
// them) must fit in a 32-bit process, and nothing may be lost on the way.
TEST_P(EngineWindows, TwoHundredThousandObjectsAreAttachedAndRealized) {
    constexpr float kSize = 400;
    vectest::ShownDrawing d(kSize);
    Ko_VecSetBindVerticesMode(&d.handle, 1);
    const int32_t pens[] = {d.pen(RGB(0, 0, 0)), d.pen(RGB(200, 0, 0)), d.pen(RGB(0, 0, 200), 2)};
    const int32_t brushes[] = {d.brush(RGB(255, 240, 200)), d.brush(RGB(200, 230, 255)),
                               d.brush(RGB(0, 140, 0), BS_HATCHED, HS_CROSS)};
    int32_t font = d.font();
    uint32_t seed = 7;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * range;
    };
    char label[16];
    for (int i = 0; i < 200000; ++i) {
        float x = 10 + next(kSize - 20), y = 10 + next(kSize - 20);
        int32_t pen = pens[i % 3], brush = brushes[i / 3 % 3];
        int kind = i % 33;  // 20 lines, 10 polygons, 2 ellipses and a text in every 33 objects
        if (kind < 20) {
            d.line(x, y, x + next(12) - 6, y + next(12) - 6, pen);
        } else if (kind < 30) {
            float r = 1 + next(5);
            d.polygon({x - r, y - r, x + r, y - r, x + r, y + r, x - r, y + r}, pen, brush);
        } else if (kind < 32) {
            d.ellipse(x, y, 2 + next(6), 2 + next(6), pen, brush);
        } else {
            std::snprintf(label, sizeof label, "L%d", i);
            d.text(x, y, 20, 5, label, font, 0, RGB(0, 0, 120));
        }
    }
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, RGB(255, 255, 255));
    ASSERT_EQ(d.handle.objects.count, 200000);
    Picture builtin = renderWith(VEC_ENGINE_BUILTIN, d.handle);
    Picture drawn = renderWith(GetParam(), d.handle);
    ASSERT_FALSE(builtin.pixels.empty());
    ASSERT_FALSE(drawn.pixels.empty()) << "attached and realized";
    // So dense a picture puts most pixels on some object's edge, where a pixel's difference
    // counts more often than in the sparse pictures; a lost batch or range of objects leaves
    // far more than this unmatched.
    EXPECT_LE(unmatchedInk(builtin, drawn, RGB(255, 255, 255), 48), 0.06);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineWindows, ::testing::ValuesIn(kEngines));

// Two drawings in two windows, attached, painted and detached under each engine in turn.
TEST(EngineSwitching, HundredRoundsLeaveNoBlockObjectOrWindow) {
    int engineData = 0;
    TestWindow first(40, 40), second(40, 40);
    vectest::ShownDrawing a, b;
    redLine(a);
    redLine(b);
    int windows = threadWindows();
    DWORD gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    int32_t blocks = IkLiveBlocks();
    for (int round = 0; round < 100; ++round) {
        for (int32_t engine : {VEC_ENGINE_GL, VEC_ENGINE_DX, VEC_ENGINE_BUILTIN}) {
            SCOPED_TRACE(round * 10 + engine);
            int32_t flags = engine == VEC_ENGINE_BUILTIN ? VEC_ENGINE_BACKBUFFER : 0;
            ASSERT_EQ(Ko_VecSetEngine(&engineData, engine, flags), VEC_OK);
            RECT viewport = {0, 0, 40, 40};
            for (auto [window, drawing] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
                ASSERT_EQ(Ko_VecAttachToWindow(window->handle(), &drawing->handle), VEC_OK);
                ASSERT_EQ(Ko_VecSetViewport(&drawing->handle, &viewport), VEC_OK);
                ASSERT_EQ(Ko_VecPaint(nullptr, &drawing->handle, 1), VEC_OK);
            }
            // The second window lies over the first.
            if (round == 99) {
                EXPECT_EQ(second.pixel(20, 20), RGB(255, 0, 0));
            }
            ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &a.handle), VEC_OK);
            ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &b.handle), VEC_OK);
        }
    }
    EXPECT_EQ(IkLiveBlocks(), blocks);
    EXPECT_EQ(threadWindows(), windows);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
}

}  // namespace
