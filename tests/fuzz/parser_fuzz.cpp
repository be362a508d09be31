// Fuzz target: the line parser over a file of the imaging kernel. The input's first byte says
// how many of the bytes after it are a script of parser calls; the rest is the file's text. Two
// parsers read the same file through handles of their own, so that the script can read one,
// read the other, and come back, reopen or close either, and switch short reads on and off.
// Whatever the script does, what a reader hands out is one line of the text inside the caller's
// buffer, and every block is back with the kernel once both parsers are closed.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kovec.h"

namespace {

constexpr size_t kLongestScript = 64;
constexpr int kDrainLimit = 100000;

// The text as a file of its own, rewritten for each input; removed when the run ends.
const std::string& scratchPath() {
    static const std::string path = [] {
        std::string p = "/tmp/kovec-fuzz-parser-" + std::to_string(getpid()) + ".txt";
        std::atexit([] { unlink(scratchPath().c_str()); });
        return p;
    }();
    return path;
}

bool writeScratch(const uint8_t* text, size_t size) {
    std::FILE* f = std::fopen(scratchPath().c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = size == 0 || std::fwrite(text, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

struct Reader {
    VecParser parser;
    int32_t file = -1;
    bool open = false;
};

// A line handed out: terminated inside the buffer, with no line feed in it.
void checkLine(const std::vector<char>& buffer) {
    const void* end = std::memchr(buffer.data(), 0, buffer.size());
    fuzz::require(end != nullptr, "a line ends inside the caller's buffer");
    fuzz::require(
        std::memchr(buffer.data(), '\n', static_cast<const char*>(end) - buffer.data()) == nullptr,
        "a line holds no line feed");
}

// One call of the script on the reader; false when the reader said there is no further line.
bool step(Reader& r, uint8_t op, size_t textSize, std::vector<char>& buffer) {
    int32_t integer = 0;
    float number = 0;
    switch (op & 7) {
        case 0:
            return Ko_VecParserGetInteger(&r.parser, &integer) != 0;
        case 1:
            return Ko_VecParserGetFloat(&r.parser, &number) != 0;
        case 2:
        case 3: {
            std::memset(buffer.data(), '#', buffer.size());
            const int32_t got = (op & 7) == 2 ? Ko_VecParserGetString(&r.parser, buffer.data())
                                              : Ko_VecParserGetText(&r.parser, buffer.data());
            if (got != 0) checkLine(buffer);
            return got != 0;
        }
        case 4:
            Ko_VecParserPushBackInteger(&r.parser, op);
            return true;
        case 5:
            IkShortReads(op >> 7);
            return true;
        default: {
            // Close, and open again from a position inside the file.
            Ko_VecParserClose(&r.parser);
            IkSeek(r.file, static_cast<int32_t>(textSize == 0 ? 0 : (op >> 3) % (textSize + 1)), 0);
            r.open = Ko_VecParserOpen(&r.parser, r.file) == VEC_OK;
            return true;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t scriptSize = std::min<size_t>(data[0] % (kLongestScript + 1), size - 1);
    const uint8_t* script = data + 1;
    const uint8_t* text = script + scriptSize;
    const size_t textSize = size - 1 - scriptSize;
    if (!writeScratch(text, textSize)) return 0;

    fuzz::KernelBlocks blocks;
    Reader readers[2];
    for (Reader& r : readers) {
        Ko_VecParserReset(&r.parser);
        r.file = IkFileOpen(scratchPath().c_str());
        fuzz::require(r.file >= 0, "the scratch file opens");
        r.open = Ko_VecParserOpen(&r.parser, r.file) == VEC_OK;
    }
    std::vector<char> buffer(textSize + 1);
    size_t current = 0;
    for (size_t i = 0; i < scriptSize; ++i) {
        if ((script[i] & 0x40) != 0) current = 1 - current;  // the other parser from here on
        if (readers[current].open) step(readers[current], script[i], textSize, buffer);
    }
    IkShortReads(0);
    for (Reader& r : readers) {
        for (int n = 0; r.open && n < kDrainLimit && step(r, 3, textSize, buffer); ++n) {
        }
        Ko_VecParserClose(&r.parser);
        IkFileClose(r.file);
    }
    return 0;
}
