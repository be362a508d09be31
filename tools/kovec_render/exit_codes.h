// exit_codes.h: what kovec-render's exit code says, and the one line that tells why.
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

// Writes the reason for failing on standard error and gives the exit code back.
inline int fail(int code, const std::string& message) {
    std::fprintf(stderr, "kovec-render: %s\n", asTyped(message).c_str());
    return code;
}

#endif
