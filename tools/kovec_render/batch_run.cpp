// batch_run.cpp: the batch conversion. Each file is converted in memory and the imaging
// kernel's blocks counted before anything is written, so that a file that fails (a refused
// import, a block the library kept, an output that cannot be written) leaves nothing behind,
// and the next file starts from the same state.
#include "kovec_render/batch_run.h"

#include <cstdio>
#include <map>

#include "ImagingKernel.h"
#include "common/metafile_bytes.h"
#include "common/typed_paths.h"
#include "kovec_render/folder_files.h"
#include "kovec_render/progress.h"

namespace {

struct Planned {
    FolderFile input;
    std::string output;  // relative to the output folder, with '/' between folders
};

// Each input's output name: its own with the format's extension in place of its own, or, where
// two inputs would share that name (a.wmf and a.emf), the whole input name with the extension
// after it (a.wmf.png and a.emf.png). Names are compared as the platform compares them.
std::vector<Planned> planOutputs(const std::vector<FolderFile>& inputs, const std::string& format) {
    auto replaced = [&format](const std::string& name) {
        const size_t dot = name.find_last_of('.');
        const size_t slash = name.find_last_of('/');
        const bool hasExtension =
            dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return (hasExtension ? name.substr(0, dot) : name) + "." + format;
    };
    std::map<std::string, int> uses;
    for (const FolderFile& file : inputs) ++uses[nameKey(replaced(file.name))];
    std::vector<Planned> plan;
    for (const FolderFile& file : inputs) {
        const std::string name = replaced(file.name);
        plan.push_back(Planned{file, uses[nameKey(name)] > 1 ? file.name + "." + format : name});
    }
    return plan;
}

// The output's bytes, or false with a one-line reason, the library's blocks counted around it.
bool convertFile(FileConverter* converter, const Planned& file, const std::string& outputPath,
                 std::vector<unsigned char>* bytes, std::string* error) {
    std::vector<unsigned char> input;
    if (!readFile(file.input.path, &input, error)) return false;
    const int32_t blocks = IkLiveBlocks();
    const bool made = converter->convert(input, outputPath, bytes, error);
    const int32_t kept = IkLiveBlocks() - blocks;
    if (kept != 0) {
        *error = "the library kept " + std::to_string(kept) + " block(s) of the imaging kernel";
        return false;
    }
    return made;
}

struct Refusal {
    std::string name, reason;
};

void printBatchSummary(const FolderBatch& batch, size_t total, const FolderListing& listing,
                       const std::vector<Refusal>& refusals, const Progress& progress) {
    std::printf("converted %zu of %zu metafile(s) to %s in %.1f s (%s): '%s' -> '%s'\n",
                total - refusals.size(), total, batch.format.c_str(), progress.seconds(),
                progress.rate().c_str(), asTyped(batch.input).c_str(),
                asTyped(batch.output).c_str());
    printPassedOver(stdout, listing);
    if (refusals.empty()) return;
    std::printf("refused %zu file(s):\n", refusals.size());
    for (const Refusal& r : refusals)
        std::printf("  %s: %s\n", r.name.c_str(), asTyped(r.reason).c_str());
}

}  // namespace

int runFolderBatch(const FolderBatch& batch, FileConverter* converter) {
    FolderListing listing;
    std::string error;
    if (!listMetafiles(batch.input, batch.recursive, fullPath(batch.output), &listing, &error))
        return fail(kBadInput, error);
    const std::vector<Planned> plan = planOutputs(listing.metafiles, batch.format);
    bool madeOutput = false;
    if (!checkOutputFolder(batch.output, &madeOutput, &error)) return fail(kOutputFailed, error);
    const int started = converter->start();
    if (started != kOk) return started;

    std::vector<Refusal> refusals;
    Progress progress(stdout, static_cast<int32_t>(plan.size()), isConsole(stdout));
    for (const Planned& file : plan) {
        progress.starting(file.input.name);
        const std::string outputPath = pathInFolder(batch.output, file.output);
        std::vector<unsigned char> bytes;
        std::string reason = "its output would replace it";
        // Converting a folder into itself in its own format would overwrite the originals.
        const bool converted = !samePath(fullPath(outputPath), fullPath(file.input.path)) &&
                               convertFile(converter, file, outputPath, &bytes, &reason) &&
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
    if (madeOutput && refusals.size() == plan.size()) removeFolder(batch.output);
    printBatchSummary(batch, plan.size(), listing, refusals, progress);
    return refusals.empty() ? kOk : kFilesRefused;
}
