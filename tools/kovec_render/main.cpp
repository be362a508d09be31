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
#include "common/sample_drawing.h"
#include "common/typed_paths.h"
#include "common/user_value.h"
#include "kovec.h"
#include "kovec_render/batch.h"
#include "kovec_render/clock.h"
#include "kovec_render/drawing_outputs.h"
#include "kovec_render/exit_codes.h"
#include "kovec_render/gallery.h"
#include "kovec_render/options.h"
#include "kovec_render/progress.h"
#include "kovec_render/summary.h"

namespace {

// Runs the command line tool: main parses the options and hands over to the batch, the gallery or
// run, which handles a single drawing. In run the drawing is imported or built, then the engine,
// the view and the viewport are set, the selection is applied, and the outputs are made and
// written. Each step works on the same handle and depends on the ones before it, and a failure
// returns its own exit code. main counts the imaging kernel's blocks around the whole of it.
int32_t VEC_CDECL clearSelection(VecHandle* h, VecObject* object, int32_t) {
    Ko_VecSelectObject(h, object, 0);
    return VEC_OK;
}

// What selectInside needs and gives back during one enumeration: the rectangle to test against and
// the number of objects found in it.
struct RectSelection {
    RECT rect;
    int32_t count;
};

int32_t VEC_CDECL selectInside(VecHandle* h, VecObject* object, int32_t user) {
    auto* selection = UserValue::state<RectSelection>(user);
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
        UserValue user(&selection);
        Ko_VecEnumObjects(h, selectInside, user.value());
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
    const Instant started = now();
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
                        "cannot import '" + o.input + "': " + importFailure(imported.status));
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
    std::string refused;
    if (!setImageViewport(o, window.handle(), &drawing, &refused))
        return fail(kEngineFailed, refused);
    applySelection(o, &drawing);

    // Outputs, all in memory first.
    std::vector<Output> outputs;
    OutputTimes times;
    if (!makeOutputs(o, window.handle(), screen, &drawing, &outputs, &times, &refused))
        return fail(kOutputFailed, refused);
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!writeFile(outputs[i].path, outputs[i].bytes.data(), outputs[i].bytes.size())) {
            for (size_t k = 0; k < i; ++k) std::remove(outputs[k].path.c_str());
            return fail(kOutputFailed, "cannot write '" + outputs[i].path + "'");
        }
    }

    std::printf("input:    %s\n", asTyped(source).c_str());
    if (o.info && imported.report.size != 0) {
        std::fputs(describeReport(imported.report).c_str(), stdout);
    }
    printSummary(stdout, &drawing);
    if (o.info) printObjects(stdout, &drawing);
    std::printf("engine:   %d   image: %dx%d   view: %s\n", Ko_VecGetEngine(), o.width, o.height,
                Ko_VecGetViewMode(&drawing) ? "stretch" : "fit");
    std::printf("times:    import %.2f ms, render %.2f ms, export %.2f ms\n", importTime,
                times.render, times.exportTime);
    for (const Output& out : outputs)
        std::printf("wrote:    %s (%zu bytes)\n", asTyped(out.path).c_str(), out.bytes.size());
    return kOk;
}

}  // namespace

const char* programName() {
    return "kovec-render";
}

int main(int argc, char** argv) {
    // The C library writes to a console one character at a time unless its output is buffered,
    // and a console draws each write on its own.
    if (isConsole(stdout)) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 14);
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
    return withBlocksChecked([&options] {
        return !options.batchInput.empty()      ? runBatch(options)
               : !options.galleryOutput.empty() ? runGallery(options)
                                                : run(options);
    });
}
