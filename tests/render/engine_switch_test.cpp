// Tests of engine switching with the real engine libraries beside kovec.dll: the state the
// library starts in, drawings shown through each engine, freezing under engine 2, and the
// fall-back when the built-in engine cannot start.
#include <gtest/gtest.h>

#include "render/render_helpers.h"
#include "support/test_window.h"

namespace {

// The engine choice belongs to the library and not to a handle: Ko_VecGetEngine takes no argument.
// A test that switches engines would therefore affect the tests after it, so TearDown puts the
// built-in engine with its back buffer back.
class Engines : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    }
    // Only the address of this is handed to Ko_VecSetEngine, as the engine data for the GL and DX
    // engines. The built-in engine gets null.
    int engineData = 0;
};

// Nothing here selects an engine, so the test sees either the state the library loads with or the
// one that another test's TearDown restored. The back buffer is looked at after both the attach
// and the viewport call.
TEST_F(Engines, TheLibraryStartsOnTheBuiltinEngineWithABackBuffer) {
    ASSERT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
    TestWindow window(20, 20);
    VecHandle h;
    Ko_VecInit(&h);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &h), VEC_OK);
    RECT viewport = {0, 0, 20, 20};
    ASSERT_EQ(Ko_VecSetViewport(&h, &viewport), VEC_OK);
    EXPECT_NE(builtin(h).backDC, nullptr);
    Ko_VecFree(&h);
}

// A drawing attached under the engine shows its line and background after a paint.
void expectEngineShowsTheDrawing(int engine) {
    SCOPED_TRACE(engine);
    TestWindow window(50, 50, RGB(0, 0, 0));
    vectest::ShownDrawing d(50);
    // The line lies at half the height, so it falls on row 25 whichever way y runs: 50 - 25 is 25
    // again.
    d.line(0, 25, 50, 25, d.pen(RGB(255, 0, 0)));
    d.finish();
    Ko_VecSetBackgroundColor(&d.handle, RGB(255, 255, 255));
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    EXPECT_EQ(d.handle.frozen, engine == VEC_ENGINE_DX ? 1 : 0);
    RECT viewport = {0, 0, 50, 50};
    ASSERT_EQ(Ko_VecSetViewport(&d.handle, &viewport), VEC_OK);
    ASSERT_EQ(Ko_VecPaint(nullptr, &d.handle, 1), VEC_OK);
    // GDI may batch drawing calls, so the batch is flushed before pixels are read back.
    GdiFlush();
    EXPECT_EQ(window.pixel(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(window.pixel(10, 25), RGB(255, 0, 0));

    // The bitmap starts black, so a white pixel must come from the background fill and a red one
    // from the line. Ko_VecRealize is a second way out, tested while the drawing is still attached
    // to the window.
    TestBitmap bitmap(50, 50, RGB(0, 0, 0));
    ASSERT_EQ(Ko_VecRealize(&bitmap.bitmap, &d.handle, 1), VEC_OK);
    EXPECT_EQ(bitmap.pixel(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(10, 25), RGB(255, 0, 0));
    // Detaching with a null window also thaws a drawing that the DX engine froze.
    ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
    EXPECT_EQ(d.handle.frozen, 0);
}

TEST_F(Engines, EachEngineShowsTheDrawing) {
    expectEngineShowsTheDrawing(VEC_ENGINE_BUILTIN);
    ASSERT_EQ(Ko_VecSetEngine(&engineData, VEC_ENGINE_GL, 0), VEC_OK);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_GL);
    expectEngineShowsTheDrawing(VEC_ENGINE_GL);
    ASSERT_EQ(Ko_VecSetEngine(&engineData, VEC_ENGINE_DX, 0), VEC_OK);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_DX);
    expectEngineShowsTheDrawing(VEC_ENGINE_DX);
    // The last round shows that the built-in engine still works after the two others have been
    // active.
    ASSERT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    expectEngineShowsTheDrawing(VEC_ENGINE_BUILTIN);
}

TEST_F(Engines, AFrozenDrawingRefusesChanges) {
    ASSERT_EQ(Ko_VecSetEngine(&engineData, VEC_ENGINE_DX, 0), VEC_OK);
    TestWindow window(30, 30);
    vectest::ShownDrawing d;
    int32_t pen = d.pen(RGB(0, 0, 0));
    d.line(1, 1, 2, 2, pen);
    d.finish();
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    ASSERT_EQ(d.handle.frozen, 1);
    EXPECT_NE(d.line(5, 5, 6, 6, pen), nullptr) << "the add answers VEC_OK";
    EXPECT_EQ(d.handle.objects.count, 1) << "and adds nothing";
    // Unlike the refused line, a refused pen can be told from its result: the index is -1.
    EXPECT_EQ(d.pen(RGB(1, 1, 1)), -1);
    ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &d.handle), VEC_OK);
    EXPECT_EQ(d.handle.frozen, 0);
    d.line(5, 5, 6, 6, pen);
    EXPECT_EQ(d.handle.objects.count, 2);
}

TEST_F(Engines, EnginesRefuseObjectsOfAnotherEngine) {
    TestWindow window(30, 30);
    VecHandle h;
    Ko_VecInit(&h);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &h), VEC_OK);  // a built-in object
    ASSERT_EQ(Ko_VecSetEngine(&engineData, VEC_ENGINE_GL, 0), VEC_OK);
    RECT viewport = {0, 0, 30, 30};
    EXPECT_EQ(Ko_VecSetViewport(&h, &viewport), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPaint(nullptr, &h, 1), VEC_ERR_PARAM);
    // The engine that made the attached object must be active again before the free.
    ASSERT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    EXPECT_EQ(Ko_VecFree(&h), VEC_OK);  // the built-in engine releases its own object
}

TEST_F(Engines, ABuiltinEngineThatCannotStartAnswersParamInsteadOfCrashing) {
    TestWindow window(30, 30);
    VecHandle h;
    Ko_VecInit(&h);
    ASSERT_EQ(Ko_VecSetEngine(&engineData, VEC_ENGINE_GL, 0), VEC_OK);
    // The failure is armed just before the switch, so that it hits the switch's own allocation and
    // not the earlier calls.
    IkFailAfter(1, 0);  // the built-in context cannot be allocated
    EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_ERR_FAILURE);
    // The engine number changes although the switch failed. Attaching still answers VEC_OK, and
    // the missing context shows first in the viewport call. TearDown then asks for the same engine
    // and expects VEC_OK, so one failed start must not block a later one.
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &h), VEC_OK);
    RECT viewport = {0, 0, 30, 30};
    EXPECT_EQ(Ko_VecSetViewport(&h, &viewport), VEC_ERR_PARAM) << "no context";
    Ko_VecFree(&h);
}

}  // namespace
