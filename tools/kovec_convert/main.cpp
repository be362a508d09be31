// kovec-convert: converts Windows and enhanced metafiles into PNG, SVG and PDF natively, with
// the faithful import, the native renderer and the SVG writer: one file, a folder (--batch) or
// a page to look at them (--gallery). Every output is made in memory first, so a failure writes
// nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/metafile_bytes.h"
#include "kovec.h"
#include "kovec_convert/convert_batch.h"
#include "kovec_convert/convert_gallery.h"
#include "kovec_convert/convert_options.h"
#include "kovec_convert/picture.h"
#include "kovec_render/exit_codes.h"
#include "kovec_render/folder_files.h"

namespace {

int convertOne(const ConvertOptions& o) {
    std::vector<unsigned char> input;
    std::string error;
    if (!readFile(o.input, &input, &error)) return fail(kBadInput, error);
    std::vector<unsigned char> bytes;
    const PictureOutcome outcome = convertPicture(input, o.format, o.picture, &bytes);
    if (outcome.code == kBadInput) return fail(kBadInput, "'" + o.input + "' is not a metafile");
    if (outcome.code != kOk) return fail(outcome.code, "'" + o.input + "': " + outcome.error);
    if (!writeWhole(o.output, bytes, &error)) return fail(kOutputFailed, error);
    std::printf("wrote:    %s (%s, %d x %d pixels, %zu bytes)\n", o.output.c_str(),
                extensionOf(o.format), static_cast<int>(outcome.width),
                static_cast<int>(outcome.height), bytes.size());
    return kOk;
}

}  // namespace

const char* programName() {
    return "kovec-convert";
}

int main(int argc, char** argv) {
    ConvertOptions options;
    std::string error;
    if (!parseConvertOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "kovec-convert: %s (see --help)\n", error.c_str());
        return kBadOption;
    }
    if (options.help) {
        std::fputs(convertUsageText(), stdout);
        return kOk;
    }
    // Everything the library took from the imaging kernel must be back once each drawing is
    // freed; a block left over is reported as a fault of its own.
    return withBlocksChecked([&options] {
        return !options.batchInput.empty()      ? runConvertBatch(options)
               : !options.galleryOutput.empty() ? runConvertGallery(options)
                                                : convertOne(options);
    });
}
