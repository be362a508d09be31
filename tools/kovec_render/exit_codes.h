// exit_codes.h: what the exit code of kovec-render (and of kovec-convert, which keeps its codes)
// says, and the one line that tells why.
#ifndef KOVEC_TOOLS_RENDER_EXIT_CODES_H
#define KOVEC_TOOLS_RENDER_EXIT_CODES_H

#include <cstdio>
#include <string>

#include "ImagingKernel.h"
#include "common/typed_paths.h"

constexpr int kOk = 0;
constexpr int kBadOption = 2;
constexpr int kBadInput = 3;
constexpr int kImportFailed = 4;
constexpr int kOutputFailed = 5;
constexpr int kEngineFailed = 6;
constexpr int kBlocksLeft = 7;
constexpr int kFilesRefused = 8;  // a batch went past files it could not convert

// The program's name, which starts its messages; each program's main.cpp defines it.
const char* programName();

// Writes the reason for failing on standard error and gives the exit code back.
inline int fail(int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", programName(), asTyped(message).c_str());
    return code;
}

// Runs the program's work and gives its exit code, or kBlocksLeft (with its message) when the
// library holds more blocks of the imaging kernel afterwards than before: everything it took
// must be back once the drawings are freed.
template <typename Work>
int withBlocksChecked(Work work) {
    const int32_t blocks = IkLiveBlocks();
    const int code = work();
    const int32_t left = IkLiveBlocks() - blocks;
    if (left == 0) return code;
    std::fprintf(stderr, "%s: the library still holds %d block(s) of the imaging kernel\n",
                 programName(), static_cast<int>(left));
    return code == kOk ? kBlocksLeft : code;
}

#endif
