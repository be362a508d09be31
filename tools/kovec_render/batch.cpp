// batch.cpp: the batch conversion. Each file is imported, viewed and converted in memory, the
// drawing freed and the imaging kernel's blocks counted before anything is written, so that a
// file that fails (a refused import, a block the library kept, an output that cannot be written)
// leaves nothing behind, and the next file starts from the same state.
#include "kovec_render/batch.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/metafile_file.h"
#include "common/typed_paths.h"
#include "kovec.h"
#include "kovec_render/drawing_import.h"
#include "kovec_render/drawing_outputs.h"
#include "kovec_render/exit_codes.h"
#include "kovec_render/folder_files.h"
#include "kovec_render/progress.h"
#include "kovec_render/summary.h"

namespace {

struct Planned {
    FolderFile input;
    std::string output;  // relative to the output folder, with '/' between folders
};

// Each input's output name: its own with the format's extension in place of its own, or, where
// two inputs would share that name (a.wmf and a.emf), the whole input name with the extension
// after it (a.wmf.png and a.emf.png). Names are compared as the platform does, without case.
std::vector<Planned> planOutputs(const std::vector<FolderFile>& inputs, const std::string& format) {
    auto replaced = [&format](const std::string& name) {
        const size_t dot = name.find_last_of('.');
        const size_t slash = name.find_last_of('/');
        const bool hasExtension =
            dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return (hasExtension ? name.substr(0, dot) : name) + "." + format;
    };
    std::map<std::string, int> uses;
    for (const FolderFile& file : inputs) ++uses[lowercase(replaced(file.name))];
    std::vector<Planned> plan;
    for (const FolderFile& file : inputs) {
        const std::string name = replaced(file.name);
        plan.push_back(Planned{file, uses[lowercase(name)] > 1 ? file.name + "." + format : name});
    }
    return plan;
}

// The options of one conversion: the batch's, with the one output in the batch's format.
RenderOptions oneOutput(const RenderOptions& o, const std::string& format,
                        const std::string& path) {
    RenderOptions one = o;
    (format == "svg"   ? one.svg
     : format == "emf" ? one.emf
     : format == "wmf" ? one.wmf
                       : one.png) = path;
    return one;
}

struct Converter {
    const RenderOptions& options;
    std::string format;
    HWND window;
    HDC screen;

    // The output's bytes, made from the file in memory; false with a one-line reason.
    bool convert(const Planned& file, const std::string& outputPath,
                 std::vector<unsigned char>* bytes, std::string* error) const {
        std::vector<unsigned char> input;
        if (!readFile(file.input.path, &input, error)) return false;
        const int32_t blocks = IkLiveBlocks();
        bool made;
        {
            VecHandle drawing;
            Ko_VecInit(&drawing);
            DrawingImport outcome;
            std::vector<Output> outputs;
            OutputTimes times;
            const RenderOptions one = oneOutput(options, format, outputPath);
            made = importDrawing(input, screen, options.width, options.height, &drawing, &outcome,
                                 error);
            if (made) {
                applyView(options, &drawing);
                made = setImageViewport(options, window, &drawing, error) &&
                       makeOutputs(one, window, screen, &drawing, &outputs, &times, error);
            }
            Ko_VecFree(&drawing);
            if (made) *bytes = std::move(outputs.front().bytes);
        }
        const int32_t kept = IkLiveBlocks() - blocks;
        if (kept != 0) {
            *error = "the library kept " + std::to_string(kept) + " block(s) of the imaging kernel";
            return false;
        }
        return made;
    }
};

struct Refusal {
    std::string name, reason;
};

void printBatchSummary(const RenderOptions& o, const std::string& format, size_t total,
                       const FolderListing& listing, const std::vector<Refusal>& refusals,
                       const Progress& progress) {
    std::printf("converted %zu of %zu metafile(s) to %s in %.1f s (%s): '%s' -> '%s'\n",
                total - refusals.size(), total, format.c_str(), progress.seconds(),
                progress.rate().c_str(), asTyped(o.batchInput).c_str(),
                asTyped(o.batchOutput).c_str());
    printPassedOver(stdout, listing);
    if (refusals.empty()) return;
    std::printf("refused %zu file(s):\n", refusals.size());
    for (const Refusal& r : refusals)
        std::printf("  %s: %s\n", r.name.c_str(), asTyped(r.reason).c_str());
}

}  // namespace

int runBatch(const RenderOptions& o) {
    const std::string format = o.format.empty() ? "png" : o.format;
    FolderListing listing;
    std::string error;
    if (!listMetafiles(o.batchInput, o.recursive, fullPath(o.batchOutput), &listing, &error))
        return fail(kBadInput, error);
    const std::vector<Planned> plan = planOutputs(listing.metafiles, format);
    bool madeOutput = false;
    if (!checkOutputFolder(o.batchOutput, &madeOutput, &error)) return fail(kOutputFailed, error);

    int engineData = 0;
    if (o.engine != VEC_ENGINE_BUILTIN) {
        const int32_t switched = Ko_VecSetEngine(&engineData, o.engine, 0);
        if (switched != VEC_OK) {
            return fail(kEngineFailed, "cannot switch to engine " + std::to_string(o.engine) +
                                           ": " + statusName(switched));
        }
    }
    struct Cleanup {
        HDC screen = GetDC(nullptr);
        ~Cleanup() {
            ReleaseDC(nullptr, screen);
            Ko_VecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);
        }
    } cleanup;
    HiddenWindow window;
    if (window.handle() == nullptr)
        return fail(kEngineFailed, "cannot make a window for the engine");

    const Converter converter{o, format, window.handle(), cleanup.screen};
    std::vector<Refusal> refusals;
    Progress progress(stdout, static_cast<int32_t>(plan.size()), isConsole(stdout));
    for (const Planned& file : plan) {
        progress.starting(file.input.name);
        const std::string outputPath = pathInFolder(o.batchOutput, file.output);
        std::vector<unsigned char> bytes;
        std::string reason = "its output would replace it";
        // Converting a folder into itself in its own format would overwrite the originals.
        const bool converted = !samePath(fullPath(outputPath), fullPath(file.input.path)) &&
                               converter.convert(file, outputPath, &bytes, &reason) &&
                               writeWhole(outputPath, bytes, &reason);
        if (converted) {
            progress.finished("converted " + file.input.name + " -> " + file.output, false);
        } else {
            refusals.push_back(Refusal{file.input.name, reason});
            progress.finished("refused " + file.input.name + ": " + reason, true);
        }
    }
    progress.close();
    // A folder made for outputs of which none was written is not left behind.
    if (madeOutput && refusals.size() == plan.size()) RemoveDirectoryA(o.batchOutput.c_str());
    printBatchSummary(o, format, plan.size(), listing, refusals, progress);
    return refusals.empty() ? kOk : kFilesRefused;
}
