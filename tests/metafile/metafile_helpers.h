// metafile_helpers.h: Windows metafiles for the metafile tests, recorded with GDI or built word
// by word, their records read back, imports into drawings that free themselves, and the
// reference device context the imports measure text in.
#ifndef KOVEC_TESTS_METAFILE_HELPERS_H
#define KOVEC_TESTS_METAFILE_HELPERS_H

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kovec.h"

// A Windows metafile handle, deleted with the object.
class Metafile {
  public:
    explicit Metafile(HMETAFILE handle = nullptr) : handle_(handle) {}
    ~Metafile() { reset(); }
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;
    HMETAFILE get() const { return handle_; }
    void reset(HMETAFILE handle = nullptr);

  private:
    HMETAFILE handle_;
};

// The calls `draw` makes on a metafile device context, as a Windows metafile.
template <class Draw>
HMETAFILE recordMetafile(Draw&& draw) {
    HDC dc = CreateMetaFileA(nullptr);
    draw(dc);
    return CloseMetaFile(dc);
}

// A Windows metafile put together word by word: the 9-word memory header, the records added,
// and the end record. Sizes in the header and in records added with record() are filled in.
class WmfBuilder {
  public:
    // A record of this function with these parameter words.
    WmfBuilder& record(uint16_t function, std::initializer_list<int> parameters);
    WmfBuilder& record(uint16_t function, const std::vector<uint16_t>& parameters);
    // META_TEXTOUT of `text` at (x, y): its length, the bytes padded to whole words, y, x.
    WmfBuilder& textOut(int x, int y, const std::string& text);
    // Words as they stand, for malformed records.
    WmfBuilder& raw(std::initializer_list<uint32_t> words);
    // Every record of a recorded metafile but its end record.
    WmfBuilder& recordsOf(HMETAFILE metafile);

    // The bytes, with the end record unless told otherwise.
    std::vector<uint8_t> bytes(bool withEnd = true) const;
    // The bytes made into a metafile, or null when the platform refuses them.
    HMETAFILE metafile(bool withEnd = true) const;

  private:
    std::vector<uint16_t> words_;
};

HMETAFILE metafileFromBytes(const std::vector<uint8_t>& bytes);

// The bits of a metafile.
std::vector<uint8_t> bitsOf(HMETAFILE metafile);

struct WmfRecord {
    uint16_t function;
    std::vector<uint16_t> parameters;
    int16_t at(size_t i) const { return static_cast<int16_t>(parameters.at(i)); }
    uint32_t doubleWord(size_t i) const {
        return parameters.at(i) | static_cast<uint32_t>(parameters.at(i + 1)) << 16;
    }
};

// The records of a metafile's bits, up to its end record (not included).
std::vector<WmfRecord> recordsOf(const std::vector<uint8_t>& bits);

// A memory device context as an import's reference device context.
class ReferenceDC {
  public:
    ReferenceDC() : dc_(CreateCompatibleDC(nullptr)) {}
    ~ReferenceDC() { DeleteDC(dc_); }
    ReferenceDC(const ReferenceDC&) = delete;
    ReferenceDC& operator=(const ReferenceDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

// A drawing handle that frees what it holds when it goes.
struct Drawing {
    Drawing() { Ko_VecInit(&handle); }
    ~Drawing() { Ko_VecFree(&handle); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    VecHandle handle;
};

// The point a vertex index names.
VecPoint pointAt(const VecHandle& handle, int32_t vertex);

// Whether the handle holds nothing: what a failed import leaves.
bool isEmpty(const VecHandle& handle);

// The whole file, or nothing when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);

#endif
