// engines_scenario.cpp: one frame of the layered drawing painted by each engine library into a
// window, against the built-in engine painting the same drawing into the same window in the
// same run. Each run attaches the drawing and paints once untimed (an engine builds what it keeps
// at attach and on the first paint), then times one paint; switching engines is not timed.
#include <string>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

constexpr int kWindowSize = 800;
// 200 000 objects in the render mix's proportions.
constexpr DrawingMix kLargeMix = {121212, 60606, 12121, 6061, 20};
constexpr DrawingMix kTinyLargeMix = {1000, 500, 100, 50, 4};

class Window {
  public:
    Window() {
        window_ = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "kovec bench", WS_POPUP | WS_VISIBLE, 0,
                                  0, kWindowSize, kWindowSize, nullptr, nullptr, nullptr, nullptr);
    }
    ~Window() {
        if (window_ != nullptr) DestroyWindow(window_);
    }
    HWND handle() const { return window_; }

  private:
    HWND window_;
};

// Attaches under `engine`, paints once untimed, times one paint, detaches. A negative time is a
// failure.
double paintOnce(int32_t engine, VecHandle* drawing, HWND window) {
    static int engineData = 0;
    int32_t flags = engine == VEC_ENGINE_BUILTIN ? VEC_ENGINE_BACKBUFFER : 0;
    if (Ko_VecGetEngine() != engine &&
        Ko_VecSetEngine(engine == VEC_ENGINE_BUILTIN ? nullptr : &engineData, engine, flags) !=
            VEC_OK) {
        return -1;
    }
    RECT viewport = {0, 0, kWindowSize, kWindowSize};
    if (Ko_VecAttachToWindow(window, drawing) != VEC_OK ||
        Ko_VecSetViewport(drawing, &viewport) != VEC_OK ||
        Ko_VecPaint(nullptr, drawing, 1) != VEC_OK) {
        Ko_VecAttachToWindow(nullptr, drawing);
        return -1;
    }
    Stopwatch watch;
    int32_t painted = Ko_VecPaint(nullptr, drawing, 1);
    GdiFlush();
    double ms = watch.elapsedMs();
    Ko_VecAttachToWindow(nullptr, drawing);
    return painted == VEC_OK ? ms : -1;
}

}  // namespace

void enginesScenario(Report& report) {
    bool tiny = report.options().tiny;
    Window window;
    if (window.handle() == nullptr) {
        report.unavailable("engines", "", "no window");
        return;
    }
    struct Size {
        DrawingMix mix;
        const char* name;
    } sizes[] = {{tiny ? kTinyRenderMix : kRenderMix, "16 500 objects"},
                 {tiny ? kTinyLargeMix : kLargeMix, "200 000 objects"}};
    for (const Size& size : sizes) {
        VecHandle drawing;
        buildLayeredDrawing(&drawing, size.mix, 7);
        for (int32_t engine : {VEC_ENGINE_GL, VEC_ENGINE_DX}) {
            bool ok = true;
            Row row;
            row.scenario =
                engine == VEC_ENGINE_GL ? "engines (1: OpenGL)" : "engines (2: Direct3D)";
            row.size = size.name;
            row.goal = engine == VEC_ENGINE_DX && size.mix.lines == kLargeMix.lines ? 0.5 : 0;
            row.timing = measurePair(
                report.options(),
                [&] {
                    double ms = paintOnce(engine, &drawing, window.handle());
                    ok = ok && ms >= 0;
                    return ms < 0 ? 0 : ms;
                },
                [&] {
                    double ms = paintOnce(VEC_ENGINE_BUILTIN, &drawing, window.handle());
                    ok = ok && ms >= 0;
                    return ms < 0 ? 0 : ms;
                });
            report.add(row);
            report.check(ok, row.scenario, "both engines attached and painted every frame");
        }
        Ko_VecFree(&drawing);
    }
    Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);
}

}  // namespace bench
