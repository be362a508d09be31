// batch_run.h: a folder's conversion, file by file, whatever makes each output: the outputs'
// names, the output folder, the progress, the refusals and the summary, the same for every
// program that converts folders.
#ifndef KOVEC_TOOLS_RENDER_BATCH_RUN_H
#define KOVEC_TOOLS_RENDER_BATCH_RUN_H

#include <string>
#include <vector>

#include "kovec_render/exit_codes.h"

struct FolderBatch {
    std::string input, output;  // the folders, as given
    std::string format;         // the outputs' extension, without its dot
    bool recursive = false;
};

// What makes one file's output from its bytes.
class FileConverter {
  public:
    virtual ~FileConverter() = default;
    // Once the output folder is known to be writable, before the first file: an exit code, kOk
    // to go on.
    virtual int start() { return kOk; }
    // The output's bytes, made in memory from the input's; false with a one-line reason. Every
    // block of the imaging kernel taken must be given back before it returns.
    virtual bool convert(const std::vector<unsigned char>& input, const std::string& outputPath,
                         std::vector<unsigned char>* output, std::string* error) = 0;
};

// Converts every metafile of batch.input (and of its folders, with batch.recursive) into
// batch.output, keeping the folders. Goes on past a file that fails, which leaves no output;
// shows its progress and ends with a summary. The exit code: 0 when every file was converted,
// kFilesRefused when any failed, kBadInput for a folder that cannot be read, kOutputFailed for
// an output folder that cannot be written, or what the converter's start() gave.
int runFolderBatch(const FolderBatch& batch, FileConverter* converter);

#endif
