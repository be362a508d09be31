// metafile_helpers.h: Windows metafiles for the metafile tests, recorded with GDI or made of
// the bytes metafile_records.h builds, imports into drawings that free themselves, and the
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
#include "metafile/support/metafile_records.h"
#include "support/test_drawing.h"

// The metafiles' bytes are built, and their records read back, by the one family of byte
// builders.
using vectest::EmfBytes;
using vectest::recordsOf;
using vectest::WmfBytes;
using vectest::WmfRecord;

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

HMETAFILE metafileFromBytes(const std::vector<uint8_t>& bytes);

// The bits of an enhanced metafile, and an enhanced metafile made of bits (null when the
// platform refuses them).
std::vector<uint8_t> bitsOf(HENHMETAFILE metafile);
HENHMETAFILE enhancedFromBytes(const std::vector<uint8_t>& bytes);
// An enhanced metafile recorded by `draw` into a memory enhanced-metafile DC.
HENHMETAFILE recordEnhanced(void (*draw)(HDC));

// The bits of a metafile.
std::vector<uint8_t> bitsOf(HMETAFILE metafile);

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
