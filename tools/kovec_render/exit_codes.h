// exit_codes.h: what the exit code of kovec-render (and of kovec-convert, which keeps its codes)
// says, and the one line that tells why.
#ifndef KOVEC_TOOLS_RENDER_EXIT_CODES_H
#define KOVEC_TOOLS_RENDER_EXIT_CODES_H

#include <cstdio>
#include <string>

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

#endif
