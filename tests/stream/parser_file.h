// parser_file.h: a parser opened on a scratch file of given text, and readers that drain it,
// for the parser's and the conversions' tests.
#ifndef KOVEC_TESTS_STREAM_PARSER_FILE_H
#define KOVEC_TESTS_STREAM_PARSER_FILE_H

#include <cstring>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/temp_file.h"

// The file stays open for the object's life; the parser is closed before the file.
class ParserFile {
  public:
    explicit ParserFile(const std::string& text) : file_(text) {
        handle_ = IkFileOpen(file_.path().c_str());
        Ko_VecParserReset(&parser_);
    }
    ~ParserFile() {
        Ko_VecParserClose(&parser_);
        IkFileClose(handle_);
    }
    ParserFile(const ParserFile&) = delete;
    ParserFile& operator=(const ParserFile&) = delete;

    int32_t open() { return Ko_VecParserOpen(&parser_, handle_); }
    VecParser* parser() { return &parser_; }
    int32_t handle() const { return handle_; }

  private:
    TempFile file_;
    int32_t handle_;
    VecParser parser_;
};

using LineReader = int32_t(VEC_STDCALL*)(VecParser*, char*);

// Every line the reader hands out until it answers 0.
inline std::vector<std::string> readAllLines(VecParser* parser, LineReader read) {
    std::vector<std::string> lines;
    char text[512];
    for (;;) {
        std::memset(text, '#', sizeof text);
        if (read(parser, text) == 0) break;
        lines.emplace_back(text);
        if (lines.size() > 1000) break;  // a reader that never ends
    }
    return lines;
}

#endif
