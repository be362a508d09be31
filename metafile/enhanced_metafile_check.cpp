// enhanced_metafile_check.cpp: the walk over an enhanced metafile's bytes. Every record type
// the format defines has its fixed length here and, where the record carries counts, offsets or
// object indices, the check that what they name lies inside the record or the handle table. A
// record of a type not listed fails the walk, because the conversion cannot be trusted with
// what it does not know.
#include <array>
#include <cstdint>

#include "metafile/metafile_checks.h"

namespace vec {
namespace {

// Record types, as the format numbers them.
enum RecordType : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetBrushOrgEx = 13,
    kEof = 14,
    kSetPixelV = 15,
    kSetMapperFlags = 16,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchBltMode = 21,
    kSetTextAlign = 22,
    kSetColorAdjustment = 23,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kMoveToEx = 27,
    kSetMetaRgn = 28,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kAngleArc = 41,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kSelectPalette = 48,
    kCreatePalette = 49,
    kSetPaletteEntries = 50,
    kResizePalette = 51,
    kRealizePalette = 52,
    kExtFloodFill = 53,
    kLineTo = 54,
    kArcTo = 55,
    kPolyDraw = 56,
    kSetArcDirection = 57,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kFlattenPath = 65,
    kWidenPath = 66,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kGdiComment = 70,
    kFillRgn = 71,
    kFrameRgn = 72,
    kInvertRgn = 73,
    kPaintRgn = 74,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kMaskBlt = 78,
    kPlgBlt = 79,
    kSetDIBitsToDevice = 80,
    kStretchDIBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kPolyDraw16 = 92,
    kCreateMonoBrush = 93,
    kCreateDIBPatternBrushPt = 94,
    kExtCreatePen = 95,
    kPolyTextOutA = 96,
    kPolyTextOutW = 97,
    kSetIcmMode = 98,
    kCreateColorSpace = 99,
    kSetColorSpace = 100,
    kDeleteColorSpace = 101,
    kGlsRecord = 102,
    kGlsBoundedRecord = 103,
    kPixelFormat = 104,
    kDrawEscape = 105,
    kExtEscape = 106,
    kSmallTextOut = 108,
    kForceUfiMapping = 109,
    kNamedEscape = 110,
    kColorCorrectPalette = 111,
    kSetIcmProfileA = 112,
    kSetIcmProfileW = 113,
    kAlphaBlend = 114,
    kSetLayout = 115,
    kTransparentBlt = 116,
    kGradientFill = 118,
    kSetLinkedUfis = 119,
    kSetTextJustification = 120,
    kColorMatchToTargetW = 121,
    kCreateColorSpaceW = 122,
};

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kSmallestHeader = 88;     // the header without its pixel-format extension
constexpr uint32_t kStockObject = 0x80000000u;

constexpr uint32_t kTextOptionPdy = 0x2000;         // the spacing holds x and y per character
constexpr uint32_t kTextOptionNoRect = 0x0100;      // a small text out without its clip box
constexpr uint32_t kTextOptionSmallChars = 0x0200;  // a small text out with 8-bit characters

uint32_t doubleWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// One record: its bytes and its length, which lies inside the file.
struct Record {
    const uint8_t* bytes;
    uint32_t size;
    uint32_t handles;  // entries of the handle table, from the header

    // The 32-bit value at `offset`; callers have checked that the fixed part holds it.
    uint32_t at(uint32_t offset) const { return doubleWord(bytes + offset); }

    // Whether `length` bytes at `offset` lie inside the record; 64-bit, so nothing wraps.
    bool holds(uint64_t offset, uint64_t length) const {
        return offset <= size && length <= size - offset;
    }

    // An object index that must name an entry of the handle table.
    bool names(uint32_t index) const { return index < handles; }
    // The same, or a stock object.
    bool namesOrStock(uint32_t index) const { return (index & kStockObject) != 0 || names(index); }
};

// The fixed length of every record type the format defines, its type and size included.
struct KnownType {
    uint32_t type;
    uint32_t fixedLength;
};

constexpr KnownType kKnownTypes[] = {
    {kHeader, kSmallestHeader},
    {kPolyBezier, 28},
    {kPolygon, 28},
    {kPolyline, 28},
    {kPolyBezierTo, 28},
    {kPolylineTo, 28},
    {kPolyPolyline, 32},
    {kPolyPolygon, 32},
    {kSetWindowExtEx, 16},
    {kSetWindowOrgEx, 16},
    {kSetViewportExtEx, 16},
    {kSetViewportOrgEx, 16},
    {kSetBrushOrgEx, 16},
    {kEof, 20},
    {kSetPixelV, 20},
    {kSetMapperFlags, 12},
    {kSetMapMode, 12},
    {kSetBkMode, 12},
    {kSetPolyFillMode, 12},
    {kSetRop2, 12},
    {kSetStretchBltMode, 12},
    {kSetTextAlign, 12},
    {kSetColorAdjustment, 32},
    {kSetTextColor, 12},
    {kSetBkColor, 12},
    {kOffsetClipRgn, 16},
    {kMoveToEx, 16},
    {kSetMetaRgn, 8},
    {kExcludeClipRect, 24},
    {kIntersectClipRect, 24},
    {kScaleViewportExtEx, 24},
    {kScaleWindowExtEx, 24},
    {kSaveDC, 8},
    {kRestoreDC, 12},
    {kSetWorldTransform, 32},
    {kModifyWorldTransform, 36},
    {kSelectObject, 12},
    {kCreatePen, 28},
    {kCreateBrushIndirect, 24},
    {kDeleteObject, 12},
    {kAngleArc, 28},
    {kEllipse, 24},
    {kRectangle, 24},
    {kRoundRect, 32},
    {kArc, 40},
    {kChord, 40},
    {kPie, 40},
    {kSelectPalette, 12},
    {kCreatePalette, 16},
    {kSetPaletteEntries, 20},
    {kResizePalette, 16},
    {kRealizePalette, 8},
    {kExtFloodFill, 24},
    {kLineTo, 16},
    {kArcTo, 40},
    {kPolyDraw, 28},
    {kSetArcDirection, 12},
    {kSetMiterLimit, 12},
    {kBeginPath, 8},
    {kEndPath, 8},
    {kCloseFigure, 8},
    {kFillPath, 24},
    {kStrokeAndFillPath, 24},
    {kStrokePath, 24},
    {kFlattenPath, 8},
    {kWidenPath, 8},
    {kSelectClipPath, 12},
    {kAbortPath, 8},
    {kGdiComment, 12},
    {kFillRgn, 32},
    {kFrameRgn, 40},
    {kInvertRgn, 28},
    {kPaintRgn, 28},
    {kExtSelectClipRgn, 16},
    {kBitBlt, 100},
    {kStretchBlt, 108},
    {kMaskBlt, 128},
    {kPlgBlt, 140},
    {kSetDIBitsToDevice, 76},
    {kStretchDIBits, 80},
    {kExtCreateFontIndirectW, 104},  // at least a whole LOGFONTW
    {kExtTextOutA, 76},
    {kExtTextOutW, 76},
    {kPolyBezier16, 28},
    {kPolygon16, 28},
    {kPolyline16, 28},
    {kPolyBezierTo16, 28},
    {kPolylineTo16, 28},
    {kPolyPolyline16, 32},
    {kPolyPolygon16, 32},
    {kPolyDraw16, 28},
    {kCreateMonoBrush, 32},
    {kCreateDIBPatternBrushPt, 32},
    {kExtCreatePen, 52},
    {kPolyTextOutA, 40},
    {kPolyTextOutW, 40},
    {kSetIcmMode, 12},
    {kCreateColorSpace, 340},
    {kSetColorSpace, 12},
    {kDeleteColorSpace, 12},
    {kGlsRecord, 12},
    {kGlsBoundedRecord, 28},
    {kPixelFormat, 48},
    {kDrawEscape, 16},
    {kExtEscape, 16},
    {kSmallTextOut, 36},
    {kForceUfiMapping, 16},
    {kNamedEscape, 20},
    {kColorCorrectPalette, 24},
    {kSetIcmProfileA, 20},
    {kSetIcmProfileW, 20},
    {kAlphaBlend, 108},
    {kSetLayout, 12},
    {kTransparentBlt, 108},
    {kGradientFill, 36},
    {kSetLinkedUfis, 12},
    {kSetTextJustification, 16},
    {kColorMatchToTargetW, 24},
    {kCreateColorSpaceW, 608},
};

constexpr uint32_t kLastType = kCreateColorSpaceW;

constexpr auto kFixedLengths = [] {
    std::array<uint16_t, kLastType + 1> lengths{};
    for (const KnownType& known : kKnownTypes)
        lengths[known.type] = static_cast<uint16_t>(known.fixedLength);
    return lengths;
}();

// 0 for a type the format does not define.
uint32_t fixedLength(uint32_t type) {
    return type <= kLastType ? kFixedLengths[type] : 0;
}

// `count` elements of `size` bytes at `offset`.
bool holdsArray(const Record& r, uint64_t offset, uint64_t count, uint64_t size) {
    return r.holds(offset, count * size);
}

// Region data of `length` bytes at `offset`: its 32-byte header and the rectangles it counts.
bool holdsRegion(const Record& r, uint32_t offset, uint32_t length) {
    if (!r.holds(offset, length) || length < 32) return false;
    const uint64_t headerSize = r.at(offset);
    const uint64_t rectangles = static_cast<uint64_t>(r.at(offset + 8)) * 16;
    return headerSize >= 32 && headerSize <= length && rectangles <= length - headerSize;
}

constexpr uint32_t kPaletteIndices = 1;  // a colour table of 16-bit indices, not RGBQUADs
constexpr uint32_t kNoColourTable = 2;   // a monochrome bitmap with no colour table at all

// A device-independent bitmap: its header (BITMAPINFOHEADER or a later one) with its masks and
// colour table inside its `headerLength` bytes, and every scan line it describes inside its
// `bitsLength` bytes. Compressed bits must hold the size the header gives them.
bool holdsBitmap(const Record& r, uint32_t headerOffset, uint32_t headerLength, uint32_t bitsOffset,
                 uint32_t bitsLength, uint32_t usage) {
    if (!r.holds(headerOffset, headerLength) || !r.holds(bitsOffset, bitsLength)) return false;
    if (headerLength < 40) return false;
    const uint8_t* info = r.bytes + headerOffset;
    const uint32_t infoSize = doubleWord(info);
    const int32_t width = static_cast<int32_t>(doubleWord(info + 4));
    const int32_t height = static_cast<int32_t>(doubleWord(info + 8));
    const uint32_t bitCount = static_cast<uint32_t>(info[14] | info[15] << 8);
    const uint32_t compression = doubleWord(info + 16);
    const uint32_t imageSize = doubleWord(info + 20);
    const uint32_t coloursUsed = doubleWord(info + 32);
    if (infoSize < 40 || infoSize > headerLength || width < 0) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32) {
        return false;
    }
    enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };
    uint64_t masks = 0;
    switch (compression) {
        case kRgb:
            break;
        case kRle8:
            if (bitCount != 8 || height < 0) return false;
            break;
        case kRle4:
            if (bitCount != 4 || height < 0) return false;
            break;
        case kBitFields:
            if (bitCount != 16 && bitCount != 32) return false;
            if (infoSize == 40) masks = 12;  // later headers hold their masks
            break;
        default:
            return false;
    }
    uint64_t colours = coloursUsed;
    if (colours == 0 && bitCount <= 8) colours = uint64_t{1} << bitCount;
    uint64_t colourBytes = colours * (usage == kPaletteIndices ? 2 : 4);
    if (usage == kNoColourTable) colourBytes = 0;
    if (masks + colourBytes > headerLength - infoSize) return false;

    // The image size, where the header gives one, is what a copy of the bits takes, whatever
    // the lines would need.
    if (imageSize > bitsLength) return false;
    if (compression == kRle8 || compression == kRle4) return imageSize > 0;
    const uint64_t lineBytes = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    const uint64_t lines = height < 0 ? 0 - static_cast<int64_t>(height) : height;
    return lineBytes == 0 || lines <= bitsLength / lineBytes;
}

// The bitmap whose header offset, header length, bits offset and bits length are at `at`, its
// usage just before them.
bool holdsBitmapAt(const Record& r, uint32_t at) {
    return holdsBitmap(r, r.at(at), r.at(at + 4), r.at(at + 8), r.at(at + 12), r.at(at - 4));
}

// A blt's source, which a header offset of 0 leaves out (the blt is then a pattern fill); any
// other offset is followed, whatever the lengths say.
bool holdsOptionalBitmap(const Record& r, uint32_t at) {
    return r.at(at) == 0 || holdsBitmapAt(r, at);
}

// An alpha blend copies its bits length whole into a bitmap made from its header, so the bits
// must not be longer than the lines that header describes.
bool holdsBlendSource(const Record& r) {
    constexpr uint32_t at = 84;
    if (r.at(at) == 0) return true;
    if (!holdsBitmapAt(r, at)) return false;
    const uint8_t* info = r.bytes + r.at(at);
    const int32_t width = static_cast<int32_t>(doubleWord(info + 4));
    const int32_t height = static_cast<int32_t>(doubleWord(info + 8));
    const uint32_t bitCount = static_cast<uint32_t>(info[14] | info[15] << 8);
    const uint32_t compression = doubleWord(info + 16);
    if (compression != 0 && compression != 3) return false;  // only plain and bit-field bits
    const uint64_t lineBytes = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    const uint64_t lines = height < 0 ? 0 - static_cast<int64_t>(height) : height;
    return r.at(at + 12) <= lineBytes * lines;
}

// The text of an EMRTEXT at `at`: its characters and their spacing. A single text out leaves the
// spacing out with an offset of 0; the texts of a poly text out are read with theirs always.
bool holdsText(const Record& r, uint32_t at, uint32_t characterSize, bool spacingOptional) {
    const uint32_t characters = r.at(at + 8);
    if (characters == 0) return true;
    const uint32_t options = r.at(at + 16);
    const uint64_t spacing = (options & kTextOptionPdy) != 0 ? 8 : 4;
    const uint32_t spacingAt = r.at(at + 36);
    return holdsArray(r, r.at(at + 12), characters, characterSize) &&
           ((spacingOptional && spacingAt == 0) || holdsArray(r, spacingAt, characters, spacing));
}

// Brush styles whose hatch is a hatch index and no handle or address: solid, null and hatched.
bool isPlainBrushStyle(uint32_t style) {
    return style == 0 || style == 1 || style == 2;
}

// Poly-polygons and poly-polylines: the counts, then the points, with the counts adding up to
// no more points than there are.
bool holdsPolyPoly(const Record& r, uint32_t pointSize) {
    const uint32_t polygons = r.at(24), points = r.at(28);
    if (!holdsArray(r, 32, polygons, 4)) return false;
    const uint64_t pointsAt = 32 + static_cast<uint64_t>(polygons) * 4;
    if (!holdsArray(r, pointsAt, points, pointSize)) return false;
    uint64_t counted = 0;
    for (uint32_t i = 0; i < polygons; ++i) counted += r.at(32 + 4 * i);
    return counted <= points;
}

bool holdsGradient(const Record& r) {
    const uint32_t vertices = r.at(24), shapes = r.at(28), mode = r.at(32);
    enum : uint32_t { kRectH = 0, kRectV = 1, kTriangle = 2 };
    uint32_t corners;
    switch (mode) {
        case kRectH:
        case kRectV:
            corners = 2;
            break;
        case kTriangle:
            corners = 3;
            break;
        default:
            return false;
    }
    if (!holdsArray(r, 36, vertices, 16)) return false;
    const uint64_t meshAt = 36 + static_cast<uint64_t>(vertices) * 16;
    if (!holdsArray(r, meshAt, shapes, uint64_t{corners} * 4)) return false;
    // Every corner names one of the vertices.
    const uint64_t entries = uint64_t{shapes} * corners;
    for (uint64_t i = 0; i < entries; ++i) {
        if (r.at(static_cast<uint32_t>(meshAt + 4 * i)) >= vertices) return false;
    }
    return true;
}

// What a record of a known type carries beyond its fixed part.
bool recordIsSound(const Record& r, uint32_t type) {
    switch (type) {
        case kPolyBezier:
        case kPolygon:
        case kPolyline:
        case kPolyBezierTo:
        case kPolylineTo:
            return holdsArray(r, 28, r.at(24), 8);
        case kPolyBezier16:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16:
        case kPolylineTo16:
            return holdsArray(r, 28, r.at(24), 4);
        case kPolyDraw:
            return holdsArray(r, 28, r.at(24), 8 + 1);
        case kPolyDraw16:
            return holdsArray(r, 28, r.at(24), 4 + 1);
        case kPolyPolyline:
        case kPolyPolygon:
            return holdsPolyPoly(r, 8);
        case kPolyPolyline16:
        case kPolyPolygon16:
            return holdsPolyPoly(r, 4);

        case kEof:
            return r.at(8) == 0 || holdsArray(r, r.at(12), r.at(8), 4);
        case kCreatePalette:
            return r.names(r.at(8)) && holdsArray(r, 16, r.at(12) >> 16, 4);
        case kSetPaletteEntries:
            return r.names(r.at(8)) && holdsArray(r, 20, r.at(16), 4);
        case kResizePalette:
            return r.names(r.at(8));
        case kSelectPalette:
            return r.namesOrStock(r.at(8));
        case kColorCorrectPalette:
            return r.names(r.at(8));

        case kSelectObject:
            return r.namesOrStock(r.at(8));
        case kDeleteObject:
            // Only a selection turns the stock bit into a stock object; a deletion, like the
            // colour-space records, takes the index into the table as it stands.
            return r.names(r.at(8));
        case kCreateBrushIndirect:
            // The conversion makes the brush from the description as it stands, so a pattern
            // style would have it take the hatch for the address of a bitmap.
            return r.names(r.at(8)) && isPlainBrushStyle(r.at(12));
        case kCreatePen:
        case kExtCreateFontIndirectW:
        case kCreateColorSpace:
        case kDeleteColorSpace:
            return r.names(r.at(8));
        case kSetColorSpace:
            return r.names(r.at(8));
        case kCreateColorSpaceW:
            return r.names(r.at(8)) && r.holds(608, r.at(604));
        case kCreateMonoBrush:
        case kCreateDIBPatternBrushPt:
            return r.names(r.at(8)) &&
                   holdsBitmap(r, r.at(16), r.at(20), r.at(24), r.at(28), r.at(12));
        case kExtCreatePen:
            // The same for the brush of a pen: the conversion passes its hatch on as it is.
            return r.names(r.at(8)) && holdsArray(r, 52, r.at(48), 4) &&
                   isPlainBrushStyle(r.at(36)) &&
                   ((r.at(16) == 0 && r.at(24) == 0) ||
                    holdsBitmap(r, r.at(12), r.at(16), r.at(20), r.at(24), r.at(40)));

        case kGdiComment:
        case kGlsRecord:
            return r.holds(12, r.at(8));
        case kGlsBoundedRecord:
            return r.holds(28, r.at(24));
        case kDrawEscape:
        case kExtEscape:
            return r.holds(16, r.at(12));
        case kNamedEscape:
            return r.holds(20, uint64_t{r.at(12)} + r.at(16));
        case kSetIcmProfileA:
        case kSetIcmProfileW:
            return r.holds(20, uint64_t{r.at(12)} + r.at(16));
        case kColorMatchToTargetW:
            return r.holds(24, uint64_t{r.at(16)} + r.at(20));
        case kSetLinkedUfis:
            return holdsArray(r, 12, r.at(8), 8);
        case kPixelFormat:
            return (r.at(8) & 0xFFFF) <= r.size - 8;

        case kFillRgn:
            return r.names(r.at(28)) && holdsRegion(r, 32, r.at(24));
        case kFrameRgn:
            return r.names(r.at(28)) && holdsRegion(r, 40, r.at(24));
        case kInvertRgn:
        case kPaintRgn:
            return holdsRegion(r, 28, r.at(24));
        case kExtSelectClipRgn:
            // The conversion reads a region wherever the record has room for one, whatever its
            // length says.
            if (r.size - 16 >= 32 && !holdsRegion(r, 16, r.size - 16)) return false;
            return r.at(8) == 0 || holdsRegion(r, 16, r.at(8));

        case kBitBlt:
        case kStretchBlt:
        case kTransparentBlt:
            return holdsOptionalBitmap(r, 84);
        case kAlphaBlend:
            return holdsBlendSource(r);
        case kMaskBlt:
            // The conversion reads both the source and the mask of these, there or not.
            return holdsBitmapAt(r, 84) && holdsBitmapAt(r, 112);
        case kPlgBlt:
            return holdsBitmapAt(r, 96) && holdsBitmapAt(r, 124);
        case kSetDIBitsToDevice:
        case kStretchDIBits:
            return holdsBitmap(r, r.at(48), r.at(52), r.at(56), r.at(60), r.at(64));

        case kExtTextOutA:
            return holdsText(r, 36, 1, true);
        case kExtTextOutW:
            return holdsText(r, 36, 2, true);
        case kPolyTextOutA:
        case kPolyTextOutW: {
            const uint32_t strings = r.at(36);
            if (!holdsArray(r, 40, strings, 40)) return false;
            for (uint32_t i = 0; i < strings; ++i) {
                if (!holdsText(r, 40 + 40 * i, type == kPolyTextOutA ? 1 : 2, false)) return false;
            }
            return true;
        }
        case kSmallTextOut: {
            const uint32_t characters = r.at(16), options = r.at(20);
            const uint32_t textAt = (options & kTextOptionNoRect) != 0 ? 36 : 52;
            return holdsArray(r, textAt, characters,
                              (options & kTextOptionSmallChars) != 0 ? 1 : 2);
        }
        case kGradientFill:
            return holdsGradient(r);
        default:
            return true;  // a fixed part and nothing more
    }
}

// The header: the file's own length, the signature, and its description and pixel format
// inside the header record.
bool headerIsSound(const uint8_t* bytes, size_t count, uint32_t* headerSize) {
    if (count < kSmallestHeader) return false;
    const Record header{bytes, doubleWord(bytes + 4), 0};
    if (header.at(0) != kHeader || header.size < kSmallestHeader || header.size % 4 != 0 ||
        header.size > count) {
        return false;
    }
    // A count beyond 32 bits never equals nBytes.
    if (header.at(40) != kSignature || header.at(48) != count) return false;
    if (header.at(60) != 0 && !holdsArray(header, header.at(64), header.at(60), 2)) return false;
    if (header.size >= 100 && header.at(88) != 0 && !header.holds(header.at(92), header.at(88))) {
        return false;
    }
    *headerSize = header.size;
    return true;
}

}  // namespace

bool vecEnhancedMetafileIsSound(const uint8_t* bytes, size_t count) {
    uint32_t headerSize = 0;
    if (bytes == nullptr || !headerIsSound(bytes, count, &headerSize)) return false;
    const uint32_t handles = static_cast<uint32_t>(bytes[56] | bytes[57] << 8);
    const uint32_t total = static_cast<uint32_t>(count);
    // The enumeration goes on past an end record to the end of the file, so every record up to
    // there is checked.
    bool ended = false;
    for (uint32_t offset = headerSize; offset < total;) {
        if (total - offset < 8) return false;
        const uint32_t type = doubleWord(bytes + offset);
        const uint32_t size = doubleWord(bytes + offset + 4);
        if (size < 8 || size % 4 != 0 || size > total - offset) return false;
        const uint32_t fixed = fixedLength(type);
        if (fixed == 0 || type == kHeader || size < fixed) return false;
        if (!recordIsSound(Record{bytes + offset, size, handles}, type)) return false;
        ended = ended || type == kEof;
        offset += size;
    }
    return ended;
}

}  // namespace vec
