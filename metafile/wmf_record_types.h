// wmf_record_types.h: the function numbers of a Windows metafile's records, as the format
// numbers them, where the drawing records keep their parameters, and the view of a record's
// 16-bit parameter words, for the walk over the bytes, the reader that replays a file and the
// record handler of the specified import.
#ifndef KOVEC_METAFILE_WMF_RECORD_TYPES_H
#define KOVEC_METAFILE_WMF_RECORD_TYPES_H

#include <cstdint>

#include "metafile/metafile_bytes.h"

namespace vec::wmf {

enum Function : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kRealizePalette = 0x0035,
    kSetPalEntries = 0x0037,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetRelAbs = 0x0105,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kSetTextCharExtra = 0x0108,
    kRestoreDc = 0x0127,
    kInvertRegion = 0x012A,
    kPaintRegion = 0x012B,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kResizePalette = 0x0139,
    kDibCreatePatternBrush = 0x0142,
    kSetLayout = 0x0149,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetTextJustification = 0x020A,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kOffsetClipRgn = 0x0220,
    kFillRegion = 0x0228,
    kSetMapperFlags = 0x0231,
    kSelectPalette = 0x0234,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kFloodFill = 0x0419,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kFrameRegion = 0x0429,
    kAnimatePalette = 0x0436,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kExtFloodFill = 0x0548,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kEscape = 0x0626,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kBitBlt = 0x0922,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kStretchBlt = 0x0B23,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

// A record starts with its size in words (32 bits) and its function (16 bits); the parameter
// words follow.
constexpr uint32_t kRecordHeaderBytes = 6;
constexpr uint32_t kSmallestRecordWords = 3;

// Where the parameters of the drawing records lie, as word indices from the first parameter.
// A record gives its call's arguments last first, so a point is y then x.
namespace layout {
// SETBKCOLOR, SETTEXTCOLOR: a COLORREF in two words.
namespace color {
constexpr uint32_t color = 0, words = 2;
}
// MOVETO, LINETO.
namespace point {
constexpr uint32_t y = 0, x = 1, words = 2;
}
// CREATEPENINDIRECT: a LOGPEN (style, width as a point of which x counts, colour).
namespace createPenIndirect {
constexpr uint32_t style = 0, width = 1, color = 3, words = 5;
}
// CREATEBRUSHINDIRECT: a LOGBRUSH of 16 bits (style, colour, hatch).
namespace createBrushIndirect {
constexpr uint32_t style = 0, color = 1, hatch = 3, words = 4;
}
// POLYGON, POLYLINE: the count, then the points x, y.
namespace poly {
constexpr uint32_t count = 0, points = 1;
}
// RECTANGLE, ELLIPSE: the box.
namespace box {
constexpr uint32_t bottom = 0, right = 1, top = 2, left = 3, words = 4;
}
// ROUNDRECT: the corner's height and width, then the box.
namespace roundRect {
constexpr uint32_t cornerHeight = 0, cornerWidth = 1, bottom = 2, right = 3, top = 4, left = 5;
constexpr uint32_t words = 6;
}  // namespace roundRect
// ARC, PIE, CHORD: the end and start points, then the box.
namespace arc {
constexpr uint32_t endY = 0, endX = 1, startY = 2, startX = 3;
constexpr uint32_t bottom = 4, right = 5, top = 6, left = 7, words = 8;
}  // namespace arc
// SETPIXEL: the colour, then the point.
namespace setPixel {
constexpr uint32_t color = 0, y = 2, x = 3, words = 4;
}
// TEXTOUT: the length, the string padded to whole words, then y and x.
namespace textOut {
constexpr uint32_t length = 0, string = 1;
}
}  // namespace layout

// One record's parameters: the 16-bit words after its size and function, read inside their
// span only.
class Words {
  public:
    explicit Words(const Bytes& params) : params_(params) {}
    uint32_t count() const { return params_.size() / 2; }
    // Whether the record holds `n` parameter words; 64-bit, so no count wraps.
    bool hold(uint64_t n) const { return n <= count(); }
    int16_t s(uint32_t i) const { return params_.s16(2 * static_cast<uint64_t>(i)); }
    uint16_t u(uint32_t i) const { return params_.u16(2 * static_cast<uint64_t>(i)); }
    // Two words from i on, the low one first (a COLORREF, a 32-bit count).
    uint32_t dword(uint32_t i) const { return u(i) | static_cast<uint32_t>(u(i + 1)) << 16; }
    Bytes bytesFrom(uint32_t i) const {
        return params_.slice(2 * static_cast<uint64_t>(i),
                             params_.size() - 2 * static_cast<uint64_t>(i));
    }

  private:
    Bytes params_;
};

}  // namespace vec::wmf

#endif
