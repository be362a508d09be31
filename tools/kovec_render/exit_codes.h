// exit_codes.h: what kovec-render's exit code says.
#ifndef KOVEC_TOOLS_RENDER_EXIT_CODES_H
#define KOVEC_TOOLS_RENDER_EXIT_CODES_H

constexpr int kOk = 0;
constexpr int kBadOption = 2;
constexpr int kBadInput = 3;
constexpr int kImportFailed = 4;
constexpr int kOutputFailed = 5;
constexpr int kEngineFailed = 6;
constexpr int kBlocksLeft = 7;
constexpr int kFilesRefused = 8;  // a batch or gallery went past files it could not convert

#endif
