// metafile_helpers.h: Windows metafiles for the metafile tests, recorded with GDI or built word
// by word, their records read back, imports into drawings that free themselves, and the
// reference device context the imports measure text in. Imports go into vectest::TestDrawing
// handles, which free themselves.
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_METAFILE_HELPERS_H
#define KOVEC_TESTS_METAFILE_SUPPORT_METAFILE_HELPERS_H

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kovec.h"
#include "support/test_drawing.h"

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

// A move to (10, 20), a line to (30, 40), then a rectangle, an ellipse, an arc, a pie and a
// rounded rectangle in the box (0, 0)-(100, 50): one call of each box-shaped drawing call.
void drawEachShape(HDC dc);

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

// An enhanced metafile put together from 32-bit words: a 108-byte header with `handles`
// entries in its handle table, the records added, and the end record. The header's byte and
// record counts are filled in.
class EmfBuilder {
  public:
    explicit EmfBuilder(uint32_t handles = 4) : handles_(handles) {}
    // A record of this type with these words after its type and size.
    EmfBuilder& record(uint32_t type, const std::vector<uint32_t>& words);
    // Words as they stand, sizes and all, for malformed records.
    EmfBuilder& raw(const std::vector<uint32_t>& words);
    std::vector<uint8_t> bytes(bool withEnd = true) const;

  private:
    uint32_t handles_;
    uint32_t records_ = 0;
    std::vector<uint32_t> words_;
};

// The bits of an enhanced metafile, and an enhanced metafile made of bits (null when the
// platform refuses them).
std::vector<uint8_t> bitsOf(HENHMETAFILE metafile);
HENHMETAFILE enhancedFromBytes(const std::vector<uint8_t>& bytes);
// An enhanced metafile recorded by `draw` into a memory enhanced-metafile DC.
HENHMETAFILE recordEnhanced(void (*draw)(HDC));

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

// The records of a metafile's bits, up to its end record (not included). With `sound`, it is
// told whether the bits were a whole metafile: a 9-word header, records of at least 3 words
// inside the bits, and the end record.
std::vector<WmfRecord> recordsOf(const std::vector<uint8_t>& bits, bool* sound = nullptr);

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

// The point a vertex index names.
VecPoint pointAt(const VecHandle& handle, int32_t vertex);

// Whether the handle holds nothing: what a failed import leaves.
bool isEmpty(const VecHandle& handle);

// One line per object, in drawing order: its type, its points as coordinates and its resources,
// such as "line (10,-20) (30,-40) pen 0", "polygon (0,0) (100,0) (100,-50) (0,-50) pen 0
// brush 0", "ellipse (50,-25) radii (50,25) pen 0 brush 0", "arc (50,-25) from (100,-25) to
// (0,-25) radii (50,25) pen 0 brush 0" and "text 'abc' (10,-20) font 0".
std::vector<std::string> describeObjects(const VecHandle& handle);

// A pen or brush description as an import makes it from a record.
LOGPEN logPen(UINT style, LONG width, COLORREF color);
bool samePen(const VecHandle& handle, int32_t index, const LOGPEN& expected);
bool sameBrush(const VecHandle& handle, int32_t index, const LOGBRUSH& expected);

// The whole file, or nothing when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);

#endif
