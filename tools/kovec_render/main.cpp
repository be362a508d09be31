// kovec-render: renders and converts drawings from the command line, using only kovec's public
// interface. It reads a Windows or enhanced metafile (or builds its sample drawing), applies
// the view and selection options, and writes PNG, SVG, EMF and WMF files. Every output is made
// in memory first, so a failure writes nothing.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/metafile_file.h"
#include "common/metafile_import.h"
#include "common/png_writer.h"
#include "common/sample_drawing.h"
#include "kovec.h"
#include "kovec_render/options.h"
#include "kovec_render/summary.h"
#include "kovec_render/svg_writer.h"

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kBadOption = 2;
constexpr int kBadInput = 3;
constexpr int kImportFailed = 4;
constexpr int kOutputFailed = 5;
constexpr int kEngineFailed = 6;
constexpr int kBlocksLeft = 7;

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "kovec-render: %s\n", message.c_str());
    return code;
}

double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// A window that is never shown: the engines attach drawings to windows, and the viewport is
// set through the attached engine.
class HiddenWindow {
  public:
    HiddenWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KovecRenderTarget";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, wc.lpszClassName, "kovec-render", WS_POPUP, 0, 0, 16, 16,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~HiddenWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
    }
    HWND handle() const { return window_; }

  private:
    HWND window_ = nullptr;
};

// Attaches the drawing to the window for the life of the object; detaching unfreezes it.
class Attachment {
  public:
    Attachment(HWND window, VecHandle* handle) : handle_(handle) {
        status = Ko_VecAttachToWindow(window, handle);
    }
    ~Attachment() { Ko_VecAttachToWindow(nullptr, handle_); }
    int32_t status;

  private:
    VecHandle* handle_;
};

struct Output {
    std::string path;
    std::vector<unsigned char> bytes;
};

void applyView(const RenderOptions& o, VecHandle* h) {
    Ko_VecSetBackgroundColor(h, o.background);
    if (o.viewMode) Ko_VecSetViewMode(h, *o.viewMode);
    if (o.scale) {
        VecPoint factors{*o.scale, *o.scale, *o.scale, 0};
        Ko_VecSetScale(h, &factors, nullptr, nullptr, 0);
    }
    if (o.turn || o.tilt || o.zoom) {
        VecCamera camera = {sizeof(VecCamera), 0, 0, 100};
        Ko_VecGetCamera(h, &camera);
        if (o.turn) camera.turn = *o.turn;
        if (o.tilt) camera.tilt = *o.tilt;
        if (o.zoom) camera.zoom = *o.zoom;
        Ko_VecSetCamera(h, &camera);
    }
    if (o.rotateZ) {
        VecPoint angles{o.rotateX.value_or(0), o.rotateY.value_or(0), *o.rotateZ, 0};
        Ko_VecSetRotation(h, &angles, nullptr, nullptr, 0);
    }
    if (o.pan) Ko_VecSetPan(h, o.pan->x, o.pan->y);
}

int32_t VEC_CDECL clearSelection(VecHandle* h, VecObject* object, int32_t) {
    Ko_VecSelectObject(h, object, 0);
    return VEC_OK;
}

struct RectSelection {
    RECT rect;
    int32_t count;
};

int32_t VEC_CDECL selectInside(VecHandle* h, VecObject* object, int32_t user) {
    auto* selection = reinterpret_cast<RectSelection*>(static_cast<intptr_t>(user));
    if (Ko_VecIsObjectInsideRect(h, object, &selection->rect)) {
        Ko_VecSelectObject(h, object, 1);
        ++selection->count;
    }
    return VEC_OK;
}

// Selection and deletion on the unfrozen drawing, in the viewport set for the image.
void applySelection(const RenderOptions& o, VecHandle* h) {
    if (o.selectAt || o.selectRect) Ko_VecEnumObjects(h, clearSelection, 0);
    if (o.selectAt) {
        VecObject* hit = Ko_VecHitTest(h, &*o.selectAt);
        if (hit != nullptr) {
            Ko_VecSelectObject(h, hit, 1);
            std::printf("hit:      object tag %d at (%ld, %ld)\n", hit->tag, o.selectAt->x,
                        o.selectAt->y);
        } else {
            std::printf("hit:      nothing at (%ld, %ld)\n", o.selectAt->x, o.selectAt->y);
        }
    }
    if (o.selectRect) {
        RectSelection selection{*o.selectRect, 0};
        Ko_VecEnumObjects(h, selectInside,
                          static_cast<int32_t>(reinterpret_cast<intptr_t>(&selection)));
        std::printf("inside:   %d object(s) in (%ld, %ld, %ld, %ld)\n", selection.count,
                    o.selectRect->left, o.selectRect->top, o.selectRect->right,
                    o.selectRect->bottom);
    }
    if (o.deleteSelection) {
        int32_t before = h->objects.count;
        Ko_VecDeleteObjects(h, nullptr, 1);
        std::printf("deleted:  %d object(s)\n", before - h->objects.count);
    }
}

std::vector<unsigned char> enhancedBytes(HENHMETAFILE m) {
    std::vector<unsigned char> bytes(m != nullptr ? GetEnhMetaFileBits(m, 0, nullptr) : 0);
    if (!bytes.empty()) GetEnhMetaFileBits(m, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

std::vector<unsigned char> windowsBytes(HMETAFILE m) {
    std::vector<unsigned char> bytes(m != nullptr ? GetMetaFileBitsEx(m, 0, nullptr) : 0);
    if (!bytes.empty()) GetMetaFileBitsEx(m, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

int run(const RenderOptions& o) {
    HDC screen = GetDC(nullptr);
    VecHandle drawing;
    Ko_VecInit(&drawing);
    struct Cleanup {
        VecHandle* h;
        HDC screen;
        ~Cleanup() {
            Ko_VecFree(h);
            ReleaseDC(nullptr, screen);
            Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);
        }
    } cleanup{&drawing, screen};

    // Input.
    LARGE_INTEGER started = now();
    std::string source = "built-in sample";
    ImportOutcome imported;
    if (o.input.empty()) {
        int32_t built = buildSampleDrawing(&drawing);
        if (built != VEC_OK)
            return fail(kImportFailed,
                        std::string("cannot build the sample: ") + statusName(built));
    } else {
        imported = importMetafileFile(
            o.input, o.specifiedImport ? ImportChoice::specified : ImportChoice::faithful, screen,
            &drawing);
        if (!imported.readable) return fail(kBadInput, imported.error);
        if (imported.status != VEC_OK) {
            return fail(kImportFailed,
                        "cannot import '" + o.input + "': " + statusName(imported.status));
        }
        source = o.input + " (" + imported.kind + ")";
    }
    double importTime = milliseconds(started, now());

    // The engine and the view.
    int engineData = 0;
    if (o.engine != VEC_ENGINE_BUILTIN) {
        int32_t switched = Ko_VecSetEngine(&engineData, o.engine, 0);
        if (switched != VEC_OK) {
            return fail(kEngineFailed, "cannot switch to engine " + std::to_string(o.engine) +
                                           ": " + statusName(switched));
        }
    }
    HiddenWindow window;
    if (window.handle() == nullptr)
        return fail(kEngineFailed, "cannot make a window for the engine");
    applyView(o, &drawing);
    RECT viewport = {0, 0, o.width, o.height};
    {
        Attachment attached(window.handle(), &drawing);
        int32_t set =
            attached.status == VEC_OK ? Ko_VecSetViewport(&drawing, &viewport) : attached.status;
        if (set != VEC_OK)
            return fail(kEngineFailed,
                        std::string("the engine refused the viewport: ") + statusName(set));
    }
    applySelection(o, &drawing);

    // Outputs, all in memory first.
    std::vector<Output> outputs;
    double renderTime = 0, exportTime = 0;
    if (!o.png.empty()) {
        IkBitmap bitmap;
        if (!IkBitmapCreate(&bitmap, o.width, o.height, 32))
            return fail(kOutputFailed, "cannot make the image");
        LARGE_INTEGER t0 = now();
        int32_t rendered;
        {
            Attachment attached(window.handle(), &drawing);
            rendered =
                attached.status == VEC_OK ? Ko_VecRealize(&bitmap, &drawing, 1) : attached.status;
        }
        renderTime = milliseconds(t0, now());
        if (rendered == VEC_OK) outputs.push_back(Output{o.png, encodePng(bitmap)});
        IkBitmapFree(&bitmap);
        if (rendered != VEC_OK)
            return fail(kOutputFailed, std::string("cannot render: ") + statusName(rendered));
        if (outputs.back().bytes.empty()) return fail(kOutputFailed, "cannot encode the PNG image");
    }
    if (!o.svg.empty()) {
        std::string svg = drawingToSvg(&drawing, o.width, o.height);
        outputs.push_back(Output{o.svg, std::vector<unsigned char>(svg.begin(), svg.end())});
    }
    if (!o.emf.empty() || !o.wmf.empty()) {
        LARGE_INTEGER t0 = now();
        Attachment attached(window.handle(), &drawing);  // so that the export can fit its area
        if (!o.emf.empty()) {
            HENHMETAFILE m = Ko_VecConvertToEMF(screen, &drawing);
            outputs.push_back(Output{o.emf, enhancedBytes(m)});
            if (m != nullptr) DeleteEnhMetaFile(m);
            if (outputs.back().bytes.empty())
                return fail(kOutputFailed, "cannot export the enhanced metafile");
        }
        if (!o.wmf.empty()) {
            HMETAFILE m = Ko_VecConvertToWMF(screen, &drawing);
            outputs.push_back(Output{o.wmf, windowsBytes(m)});
            if (m != nullptr) DeleteMetaFile(m);
            if (outputs.back().bytes.empty())
                return fail(kOutputFailed, "cannot export the Windows metafile");
        }
        exportTime = milliseconds(t0, now());
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!writeFile(outputs[i].path, outputs[i].bytes.data(), outputs[i].bytes.size())) {
            for (size_t k = 0; k < i; ++k) std::remove(outputs[k].path.c_str());
            return fail(kOutputFailed, "cannot write '" + outputs[i].path + "'");
        }
    }

    std::printf("input:    %s\n", source.c_str());
    if (o.info && imported.report.size != 0) {
        std::fputs(describeReport(imported.report).c_str(), stdout);
    }
    printSummary(stdout, &drawing);
    if (o.info) printObjects(stdout, &drawing);
    std::printf("engine:   %d   image: %dx%d   view: %s\n", Ko_VecGetEngine(), o.width, o.height,
                Ko_VecGetViewMode(&drawing) ? "stretch" : "fit");
    std::printf("times:    import %.2f ms, render %.2f ms, export %.2f ms\n", importTime,
                renderTime, exportTime);
    for (const Output& out : outputs)
        std::printf("wrote:    %s (%zu bytes)\n", out.path.c_str(), out.bytes.size());
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!parseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "kovec-render: %s (see --help)\n", error.c_str());
        return kBadOption;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return kOk;
    }
    // Everything the library took from the imaging kernel must be back once the drawing is
    // freed and the engine shut down; a block left over is reported as a fault of its own.
    const int32_t blocks = IkLiveBlocks();
    const int code = run(options);
    const int32_t left = IkLiveBlocks() - blocks;
    if (left != 0) {
        std::fprintf(stderr,
                     "kovec-render: the library still holds %d block(s) of the imaging kernel\n",
                     static_cast<int>(left));
        return code == kOk ? kBlocksLeft : code;
    }
    return code;
}
