// The engines in windows under the contract: attach, a viewport change, a paint that the window's
// pixels show, detach; painting over what a device context holds; switching engines many times
// with drawings attached; and an attachment that cannot be made.
#include <gtest/gtest.h>

#include "render/render_helpers.h"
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
void redLine(TestDrawing& d) {
    d.line(0, 50, 100, 50, d.pen(RGB(255, 0, 0), 3));
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, RGB(255, 255, 255));
}

TEST_P(EngineWindows, AttachResizePaintAndDetach) {
    TestWindow window(100, 100, RGB(0, 0, 0));
    TestDrawing d;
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
    TestDrawing d(60);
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
    TestDrawing d;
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

INSTANTIATE_TEST_SUITE_P(Engines, EngineWindows, ::testing::ValuesIn(kEngines));

// Two drawings in two windows, attached, painted and detached under each engine in turn.
TEST(EngineSwitching, HundredRoundsLeaveNoBlockObjectOrWindow) {
    int engineData = 0;
    TestWindow first(40, 40), second(40, 40);
    TestDrawing a, b;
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
            if (round == 99) EXPECT_EQ(second.pixel(20, 20), RGB(255, 0, 0));
            ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &a.handle), VEC_OK);
            ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &b.handle), VEC_OK);
        }
    }
    EXPECT_EQ(IkLiveBlocks(), blocks);
    EXPECT_EQ(threadWindows(), windows);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiObjects);
}

}  // namespace
