// parser.cpp: the line parser for file-format filters. The rest of an open file is read into
// one block in a single call and handed out line by line in place; where the next line begins
// is kept per thread, so parsers read on different threads never disturb each other.
#include <cstring>

#include "kernel/kernel.h"
#include "kovec.h"
#include "stream/number_conversion.h"

namespace vec {
namespace {

constexpr int32_t kSeekStart = 0;
constexpr int32_t kSeekCurrent = 1;
constexpr int32_t kSeekEnd = 2;

// The thread's continuation: where the next line begins, and in whose text. Keeping the text
// lets a parser that another parser on this thread has since moved away from answer "no line"
// instead of reading inside the other one's text, which may already have been released.
struct Continuation {
    const char* text = nullptr;
    char* next = nullptr;
};
thread_local Continuation continuation;

void clearParser(VecParser* parser) {
    parser->buffer = nullptr;
    parser->atStart = 1;
    parser->pending = 0;
    parser->pendingValue = 0;
}

// Sizes at and above 0x70000000 (a failed seek's -1 among them) are not believed until a
// byte has been read just before the end.
bool sizeNeedsProbe(uint32_t size) {
    return (size & 0x70000000u) == 0x70000000u;
}

int32_t parserOpen(VecParser* parser, int32_t file) {
    clearParser(parser);
    int32_t start = IkSeek(file, 0, kSeekCurrent);
    uint32_t size = static_cast<uint32_t>(IkSeek(file, 0, kSeekEnd)) - static_cast<uint32_t>(start);
    if (sizeNeedsProbe(size)) {
        char scratch;
        IkSeek(file, -1, kSeekCurrent);
        if (IkRead(file, &scratch, 1) != 1) return VEC_ERR_READ;
        size = static_cast<uint32_t>(IkSeek(file, 0, kSeekCurrent)) - static_cast<uint32_t>(start);
    }
    IkSeek(file, start, kSeekStart);
    int32_t length = static_cast<int32_t>(size);
    if (length <= 0) return VEC_ERR_READ;

    auto* buffer = static_cast<char*>(vecAllocateBytes(static_cast<uint64_t>(length) + 1));
    if (buffer == nullptr) return VEC_ERR_FAILURE;
    if (IkRead(file, buffer, length) != length) {
        vecReleaseBlock(buffer);
        return VEC_ERR_READ;
    }
    buffer[length] = 0;
    parser->buffer = buffer;
    return VEC_OK;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isTrailingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next nonempty line, its line feed overwritten with a zero, or null when the text is
// exhausted. With `trim`, leading spaces and tabs are skipped and trailing spaces, tabs and
// carriage returns overwritten, but never the first character that is left: a line of a lone
// carriage return stays one.
char* vecParserNextLine(VecParser* parser, int32_t trim) {
    if (parser->buffer == nullptr) return nullptr;
    char* s;
    if (parser->atStart != 0) {
        parser->atStart = 0;
        s = parser->buffer;
    } else {
        if (continuation.text != parser->buffer) return nullptr;
        s = continuation.next;
    }
    while (*s == '\n') ++s;
    continuation.text = parser->buffer;
    if (*s == 0) {
        continuation.next = s;
        return nullptr;
    }
    char* line = s;
    while (*s != 0 && *s != '\n') ++s;
    char* end = s;  // the line's terminating zero once the line feed is gone
    if (*s == '\n') {
        *s = 0;
        ++s;
    }
    continuation.next = s;

    if (trim != 0) {
        while (isBlank(*line)) ++line;
        if (line < end) {
            char* last = end - 1;
            while (last > line && isTrailingBlank(*last)) *last-- = 0;
        }
    }
    return line;
}

// Copies a line and its terminating zero; the caller's buffer holds the longest line.
void copyLine(char* destination, const char* line) {
    std::memcpy(destination, line, std::strlen(line) + 1);
}

}  // namespace
}  // namespace vec

extern "C" {

void VEC_STDCALL Ko_VecParserReset(VecParser* parser) {
    vec::clearParser(parser);
}

int32_t VEC_STDCALL Ko_VecParserOpen(VecParser* parser, int32_t file) {
    return vec::parserOpen(parser, file);
}

int32_t VEC_STDCALL Ko_VecParserClose(VecParser* parser) {
    vec::vecReleaseBlock(parser->buffer);
    vec::clearParser(parser);
    return 0;
}

int32_t VEC_STDCALL Ko_VecParserGetInteger(VecParser* parser, int32_t* value) {
    if (parser->pending != 0) {
        parser->pending = 0;
        *value = parser->pendingValue;
        return 1;
    }
    const char* line = vec::vecParserNextLine(parser, 1);
    if (line == nullptr) return 0;
    *value = vec::vecParseInteger(line);
    return 1;
}

int32_t VEC_STDCALL Ko_VecParserGetFloat(VecParser* parser, float* value) {
    char* line = vec::vecParserNextLine(parser, 1);
    if (line == nullptr) return 0;
    *value = vec::vecParseFloat(line);
    return 1;
}

int32_t VEC_STDCALL Ko_VecParserGetString(VecParser* parser, char* text) {
    const char* line = vec::vecParserNextLine(parser, 1);
    if (line == nullptr) return 0;
    vec::copyLine(text, line);
    return 1;
}

int32_t VEC_STDCALL Ko_VecParserGetText(VecParser* parser, char* text) {
    const char* line = vec::vecParserNextLine(parser, 0);
    if (line == nullptr) return 0;
    size_t length = std::strlen(line);
    std::memcpy(text, line, length + 1);
    if (length > 0 && text[length - 1] == '\r') text[length - 1] = 0;
    return 1;
}

int32_t VEC_STDCALL Ko_VecParserPushBackInteger(VecParser* parser, int32_t value) {
    if (parser->pending != 0) return 0;
    parser->pending = 1;
    parser->pendingValue = value;
    return 1;
}

}  // extern "C"
