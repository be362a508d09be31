// Engine switching against engine doubles. This program runs in four directories, each with
// its own kovec.dll and doubles under the engine libraries' names: Recording (both engines
// record their calls), Broken (engine 1's Init fails, engine 2 has only Init and Deinit),
// Missing (engine 1 is not an engine, engine 2 is absent) and Foreign (engine 1 is built for the
// other architecture, engine 2 records).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "engine_log.h"
#include "kovec.h"
#include "support/test_window.h"

namespace {

// Each 48-byte row converts to one string. EngineLog::add stops raising count at kMaxEntries, so
// the range stays inside the array.
std::vector<std::string> entries(const EngineLog& log) {
    return std::vector<std::string>(log.entries, log.entries + log.count);
}

// Every test leaves the process on the built-in engine with a back buffer, as at load time.
class EngineTest : public ::testing::Test {
  protected:
    // GoogleTest runs this even when a fatal assertion cut the test body short. The built-in
    // engine takes null engine data, unlike engines 1 and 2. The switch also shuts down a
    // recording engine while the fixture still exists.
    void TearDown() override {
        EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    }
    // The recording engine keeps this address as its context and writes to it until its Deinit, so
    // the log has to outlive the engine. Each test gets a new fixture and so starts with a count
    // of 0.
    EngineLog log;
};

using Recording = EngineTest;
using Broken = EngineTest;
using Missing = EngineTest;
using Foreign = EngineTest;

// Both engines write to the same log, so the order of its lines shows the order of the calls
// across a switch.
TEST_F(Recording, ALibraryIsInitialisedBeforeThePreviousEngineShutsDown) {
    ASSERT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_GL, 5), VEC_OK);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_GL);
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_DX, 6), VEC_OK);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_DX);
    // Choosing the active engine again is a full switch: a second Init with flags 7 comes first,
    // then the Deinit of the instance that was started with 6.
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_DX, 7), VEC_OK);  // the same engine afresh
    ASSERT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, 0), VEC_OK);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
    // Deinit logs a fixed 0, so the two closing lines look alike: the first ends the instance
    // started with 6, the second the one started with 7. The built-in engine adds no line.
    std::vector<std::string> expected = {"recording_gl init 5",   "recording_dx init 6",
                                         "recording_gl deinit 0", "recording_dx init 7",
                                         "recording_dx deinit 0", "recording_dx deinit 0"};
    EXPECT_EQ(entries(log), expected);
}

// The number in each log line is an argument the engine received, which shows that the call
// reached it with its values intact.
TEST_F(Recording, EveryWindowCallGoesToTheActiveEngine) {
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_GL, 0), VEC_OK);
    TestWindow window(64, 48);
    VecHandle drawing;
    Ko_VecInit(&drawing);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &drawing), VEC_OK);
    // The recording engine's Create returns its context, and Init made the log's address that
    // context.
    EXPECT_EQ(drawing.engineObject, &log);
    EXPECT_EQ(drawing.frozen, 0) << "engine 1 leaves attached drawings changeable";
    RECT viewport = {0, 0, 64, 48};
    EXPECT_EQ(Ko_VecSetViewport(&drawing, &viewport), VEC_OK);
    EXPECT_EQ(drawing.viewport.right, 64);
    EXPECT_EQ(Ko_VecPaint(nullptr, &drawing, 1), VEC_OK);
    IkBitmap bitmap;
    ASSERT_EQ(IkBitmapCreate(&bitmap, 8, 8, 32), 1);
    EXPECT_EQ(Ko_VecRealize(&bitmap, &drawing, 0), VEC_OK);
    IkBitmapFree(&bitmap);
    EXPECT_EQ(Ko_VecFree(&drawing), VEC_OK);
    EXPECT_EQ(drawing.engineObject, nullptr);
    // The numbers are the viewport's right edge (64), the fill flag (1), the bitmap's bit depth
    // (32) and 1 for a non-null object at Free. No deinit line appears because the log is read
    // before TearDown switches engines.
    std::vector<std::string> expected = {"recording_gl init 0",      "recording_gl create 0",
                                         "recording_gl viewport 64", "recording_gl paint 1",
                                         "recording_gl realize 32",  "recording_gl free 1"};
    EXPECT_EQ(entries(log), expected);
}

// Detaching with a null window has to undo both effects of the attach, the frozen flag and the
// engine object.
TEST_F(Recording, AttachingThroughEngineTwoFreezesTheDrawing) {
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_DX, 0), VEC_OK);
    TestWindow window(32, 32);
    VecHandle drawing;
    Ko_VecInit(&drawing);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &drawing), VEC_OK);
    EXPECT_EQ(drawing.frozen, 1);
    ASSERT_EQ(Ko_VecAttachToWindow(nullptr, &drawing), VEC_OK);
    EXPECT_EQ(drawing.frozen, 0);
    EXPECT_EQ(drawing.engineObject, nullptr);
    Ko_VecFree(&drawing);
}

// The recording Init writes through its engine data, so a null has to be refused before Init is
// called. The count of 0 shows that none of the four attempts got that far.
TEST_F(Recording, RefusesMissingEngineDataAndUnknownIndices) {
    EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_GL, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_DX, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetEngine(&log, 3, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecSetEngine(&log, -1, 0), VEC_ERR_PARAM);
    EXPECT_EQ(log.count, 0);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
}

// The drawing is attached before the failed switch and used after it, so the test covers the
// existing attachment as well as the reported engine number.
TEST_F(Broken, AFailingInitLeavesThePreviousEngineActive) {
    TestWindow window(16, 16);
    VecHandle drawing;
    Ko_VecInit(&drawing);
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &drawing), VEC_OK);
    EXPECT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_GL, 0), VEC_ERR_READ) << "Init's own status";
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
    RECT viewport = {0, 0, 16, 16};
    EXPECT_EQ(Ko_VecSetViewport(&drawing, &viewport), VEC_OK) << "the built-in engine still serves";
    EXPECT_EQ(Ko_VecPaint(nullptr, &drawing, 1), VEC_OK);
    Ko_VecFree(&drawing);
}

// The switch succeeds because Init is present; each later call then fails on its own missing
// entry. This Init ignores the log, which is passed only because engine 2 requires non-null data.
TEST_F(Broken, MissingEntriesAreRefused) {
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_DX, 0), VEC_OK);
    TestWindow window(16, 16);
    VecHandle drawing;
    Ko_VecInit(&drawing);
    EXPECT_EQ(Ko_VecAttachToWindow(window.handle(), &drawing), VEC_ERR_PARAM);
    EXPECT_EQ(drawing.frozen, 0);
    RECT viewport = {0, 0, 16, 16};
    EXPECT_EQ(Ko_VecSetViewport(&drawing, &viewport), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecPaint(nullptr, &drawing, 1), VEC_ERR_PARAM);
    IkBitmap bitmap;
    ASSERT_EQ(IkBitmapCreate(&bitmap, 4, 4, 24), 1);
    EXPECT_EQ(Ko_VecRealize(&bitmap, &drawing, 1), VEC_ERR_PARAM);
    IkBitmapFree(&bitmap);
    // Only the address matters: this engine has no entry that could receive the object. A refused
    // detach keeps the pointer, while Ko_VecFree clears it.
    int fake;
    drawing.engineObject = &fake;  // an object the engine cannot free
    EXPECT_EQ(Ko_VecAttachToWindow(nullptr, &drawing), VEC_ERR_PARAM);
    EXPECT_EQ(drawing.engineObject, &fake);
    EXPECT_EQ(Ko_VecFree(&drawing), VEC_OK) << "no Free entry: the drawing goes all the same";
    EXPECT_EQ(drawing.engineObject, nullptr);
}

// A library that loads but lacks Init gives VEC_ERR_PARAM; one that cannot be loaded gives
// VEC_ERR_FAILURE, as the next test shows.
TEST_F(Missing, ALibraryWithoutInitIsRefused) {
    EXPECT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_GL, 0), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
}

TEST_F(Missing, ALibraryThatCannotBeLoadedLeavesThePreviousEngine) {
    EXPECT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_DX, 0), VEC_ERR_FAILURE);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
}

// The result is kept in a variable so that the working directory is restored before anything is
// checked, and TearDown and later tests run where they expect to.
TEST_F(Missing, EngineLibrariesAreNeverTakenFromTheCurrentDirectory) {
    // "planted" holds a working engine under the name of engine 2; only kovec.dll's own
    // directory counts.
    char previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof previous, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA("planted"));
    int32_t result = Ko_VecSetEngine(&log, VEC_ENGINE_DX, 0);
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(result, VEC_ERR_FAILURE);
    EXPECT_EQ(log.count, 0);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
}

// A library of the other architecture cannot be loaded into this process: the switch answers
// VEC_ERR_FAILURE, as for a missing library, and the previous engine goes on; nothing of the
// library runs and no message is shown. Engines of this architecture still switch.
TEST_F(Foreign, AnEngineOfTheOtherArchitectureIsRefused) {
    int32_t blocks = IkLiveBlocks();
    EXPECT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_GL, 0), VEC_ERR_FAILURE);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_BUILTIN);
    EXPECT_EQ(GetModuleHandleA("kovgl11n.dll"), nullptr);
    ASSERT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_DX, 0), VEC_OK);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_DX);
    EXPECT_EQ(Ko_VecSetEngine(&log, VEC_ENGINE_GL, 0), VEC_ERR_FAILURE);
    EXPECT_EQ(Ko_VecGetEngine(), VEC_ENGINE_DX) << "the engine in use stays";
    ASSERT_EQ(Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER), VEC_OK);
    EXPECT_EQ(IkLiveBlocks(), blocks);
}

}  // namespace
