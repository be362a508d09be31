// enhanced_metafile_check.cpp: the walk over an enhanced metafile's bytes. One table describes
// every record type the format defines: its number, its fixed length and the check of what it
// carries beyond that (counts, offsets and object indices that must name something inside the
// record or the handle table). A record of a type not in the table fails the walk, because the
// conversion cannot be trusted with what it does not know. Fields are read by the names the
// format's layouts (emf_record_layouts.h) give their offsets.
#include <array>
#include <cstdint>

#include "metafile/checks/metafile_checks.h"
#include "metafile/emf_record_layouts.h"
#include "metafile/emf_record_types.h"
#include "metafile/metafile_bytes.h"

namespace vec {
namespace {

using namespace emf;
using namespace emf::layout;

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kStockObject = 0x80000000u;

constexpr uint32_t kTextOptionPdy = 0x2000;         // the spacing holds x and y per character
constexpr uint32_t kTextOptionNoRect = 0x0100;      // a small text out without its clip box
constexpr uint32_t kTextOptionSmallChars = 0x0200;  // a small text out with 8-bit characters

// ---- The record and its checks ---------------------------------------------------------------

// One record: its bytes and its length, which lies inside the file.
struct Record {
    const uint8_t* bytes;
    uint32_t size;
    uint32_t handles;  // entries of the handle table, from the header

    // The 32-bit value at `offset`; the fixed part of the record's type holds it.
    uint32_t at(uint32_t offset) const { return Bytes(bytes, size).u32(offset); }

    // Whether `length` bytes at `offset` lie inside the record; 64-bit, so nothing wraps.
    bool holds(uint64_t offset, uint64_t length) const {
        return offset <= size && length <= size - offset;
    }

    // An object index that must name an entry of the handle table.
    bool names(uint32_t index) const { return index < handles; }
    // The same, or a stock object.
    bool namesOrStock(uint32_t index) const { return (index & kStockObject) != 0 || names(index); }
};

// `count` elements of `size` bytes at `offset`.
bool holdsArray(const Record& r, uint64_t offset, uint64_t count, uint64_t size) {
    return r.holds(offset, count * size);
}

// Region data of `length` bytes at `offset`: its header and the rectangles it counts.
bool holdsRegion(const Record& r, uint32_t offset, uint32_t length) {
    if (!r.holds(offset, length) || length < regionData::smallest) return false;
    const uint64_t headerSize = r.at(offset + regionData::headerSize);
    const uint64_t rectangles =
        static_cast<uint64_t>(r.at(offset + regionData::rectangles)) * regionData::rectangle;
    return headerSize >= regionData::smallest && headerSize <= length &&
           rectangles <= length - headerSize;
}

constexpr uint32_t kPaletteIndices = 1;  // a colour table of 16-bit indices, not RGBQUADs
constexpr uint32_t kNoColourTable = 2;   // a monochrome bitmap with no colour table at all

// The header of a bitmap as the checks need it.
struct BitmapHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint32_t bitCount;
    uint32_t compression;
    uint32_t imageSize;
    uint32_t coloursUsed;
};

// The header of the bitmap at `offset` inside the record.
BitmapHeader bitmapHeaderAt(const Record& r, uint32_t offset) {
    const Bytes info = Bytes(r.bytes, r.size).slice(offset, bitmapInfo::smallest);
    return BitmapHeader{info.u32(bitmapInfo::size),        info.s32(bitmapInfo::width),
                        info.s32(bitmapInfo::height),      info.u16(bitmapInfo::bitCount),
                        info.u32(bitmapInfo::compression), info.u32(bitmapInfo::imageSize),
                        info.u32(bitmapInfo::coloursUsed)};
}

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The bytes of the scan lines a plain bitmap header describes.
uint64_t lineBytes(const BitmapHeader& h) {
    return (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
}

uint64_t lineCount(const BitmapHeader& h) {
    return h.height < 0 ? 0 - static_cast<int64_t>(h.height) : h.height;
}

// A device-independent bitmap: its header (BITMAPINFOHEADER or a later one) with its masks and
// colour table inside its header length, and every scan line it describes inside its bits
// length. Compressed bits must hold the size the header gives them.
bool holdsBitmap(const Record& r, uint32_t headerOffset, uint32_t headerLength, uint32_t bitsOffset,
                 uint32_t bitsLength, uint32_t usage) {
    if (!r.holds(headerOffset, headerLength) || !r.holds(bitsOffset, bitsLength)) return false;
    if (headerLength < bitmapInfo::smallest) return false;
    const BitmapHeader h = bitmapHeaderAt(r, headerOffset);
    if (h.size < bitmapInfo::smallest || h.size > headerLength || h.width < 0) return false;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
        h.bitCount != 24 && h.bitCount != 32) {
        return false;
    }
    uint64_t masks = 0;
    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
            if (h.bitCount != 8 || h.height < 0) return false;
            break;
        case kRle4:
            if (h.bitCount != 4 || h.height < 0) return false;
            break;
        case kBitFields:
            if (h.bitCount != 16 && h.bitCount != 32) return false;
            if (h.size == bitmapInfo::smallest) masks = 12;  // later headers hold their masks
            break;
        default:
            return false;
    }
    uint64_t colours = h.coloursUsed;
    if (colours == 0 && h.bitCount <= 8) colours = uint64_t{1} << h.bitCount;
    uint64_t colourBytes = colours * (usage == kPaletteIndices ? 2 : 4);
    if (usage == kNoColourTable) colourBytes = 0;
    if (masks + colourBytes > headerLength - h.size) return false;

    // The image size, where the header gives one, is what a copy of the bits takes, whatever
    // the lines would need.
    if (h.imageSize > bitsLength) return false;
    if (h.compression == kRle8 || h.compression == kRle4) return h.imageSize > 0;
    const uint64_t bytesPerLine = lineBytes(h);
    return bytesPerLine == 0 || lineCount(h) <= bitsLength / bytesPerLine;
}

bool holdsBitmap(const Record& r, const BitmapFields& f) {
    return holdsBitmap(r, r.at(f.header), r.at(f.headerLength), r.at(f.bits), r.at(f.bitsLength),
                       r.at(f.usage));
}

// A blt's source, which a header offset of 0 leaves out (the blt is then a pattern fill); any
// other offset is followed, whatever the lengths say.
bool holdsOptionalBitmap(const Record& r, const BitmapFields& f) {
    return r.at(f.header) == 0 || holdsBitmap(r, f);
}

// The text of an EMRTEXT at `at`: its characters and their spacing. A single text out leaves the
// spacing out with an offset of 0; the texts of a poly text out are read with theirs always.
bool holdsText(const Record& r, uint32_t at, uint32_t characterSize, bool spacingOptional) {
    const uint32_t characters = r.at(at + emrText::characters);
    if (characters == 0) return true;
    const uint32_t options = r.at(at + emrText::options);
    const uint64_t spacing = (options & kTextOptionPdy) != 0 ? 8 : 4;
    const uint32_t spacingAt = r.at(at + emrText::spacingOffset);
    return holdsArray(r, r.at(at + emrText::stringOffset), characters, characterSize) &&
           ((spacingOptional && spacingAt == 0) || holdsArray(r, spacingAt, characters, spacing));
}

// Brush styles whose hatch is a hatch index and no handle or address: solid, null and hatched.
bool isPlainBrushStyle(uint32_t style) {
    return style == 0 || style == 1 || style == 2;
}

bool nothingMore(const Record&) {
    return true;
}

template <uint32_t pointSize>
bool holdsPoints(const Record& r) {
    return holdsArray(r, poly::points, r.at(poly::count), pointSize);
}

// The point counts adding up to no more points than there are.
template <uint32_t pointSize>
bool holdsFigures(const Record& r) {
    const uint32_t figures = r.at(polyPoly::figures), points = r.at(polyPoly::points);
    if (!holdsArray(r, polyPoly::counts, figures, 4)) return false;
    const uint64_t pointsAt = polyPoly::counts + static_cast<uint64_t>(figures) * 4;
    if (!holdsArray(r, pointsAt, points, pointSize)) return false;
    uint64_t counted = 0;
    for (uint32_t i = 0; i < figures; ++i) counted += r.at(polyPoly::counts + 4 * i);
    return counted <= points;
}

bool holdsEofPalette(const Record& r) {
    return r.at(eof::paletteEntries) == 0 ||
           holdsArray(r, r.at(eof::paletteOffset), r.at(eof::paletteEntries), 4);
}

bool namesObject(const Record& r) {
    return r.names(r.at(object::index));
}

bool namesObjectOrStock(const Record& r) {
    return r.namesOrStock(r.at(object::index));
}

bool holdsPalette(const Record& r) {
    return namesObject(r) &&
           holdsArray(r, createPalette::entries, r.at(createPalette::versionAndEntries) >> 16, 4);
}

bool holdsPaletteEntries(const Record& r) {
    return namesObject(r) &&
           holdsArray(r, setPaletteEntries::entries, r.at(setPaletteEntries::count), 4);
}

// The conversion makes the brush from the description as it stands, so a pattern style would
// have it take the hatch for the address of a bitmap.
bool holdsPlainBrush(const Record& r) {
    return namesObject(r) && isPlainBrushStyle(r.at(createBrushIndirect::style));
}

bool holdsColorSpaceData(const Record& r) {
    return namesObject(r) && r.holds(createColorSpaceW::data, r.at(createColorSpaceW::dataLength));
}

bool holdsPatternBrush(const Record& r) {
    return namesObject(r) && holdsBitmap(r, kPatternBrush);
}

// The same for the brush of a pen: the conversion passes its hatch on as it is.
bool holdsPen(const Record& r) {
    return namesObject(r) &&
           holdsArray(r, extCreatePen::styleEntry, r.at(extCreatePen::styleEntries), 4) &&
           isPlainBrushStyle(r.at(extCreatePen::brushStyle)) &&
           ((r.at(kPenPattern.headerLength) == 0 && r.at(kPenPattern.bitsLength) == 0) ||
            holdsBitmap(r, kPenPattern));
}

bool holdsComment(const Record& r) {
    return r.holds(comment::data, r.at(comment::dataLength));
}

bool holdsBoundedData(const Record& r) {
    return r.holds(glsBounded::data, r.at(glsBounded::dataLength));
}

bool holdsEscape(const Record& r) {
    return r.holds(escape::data, r.at(escape::dataLength));
}

bool holdsNamedEscape(const Record& r) {
    return r.holds(namedEscape::data,
                   uint64_t{r.at(namedEscape::driverNameLength)} + r.at(namedEscape::dataLength));
}

bool holdsProfile(const Record& r) {
    return r.holds(icmProfile::data,
                   uint64_t{r.at(icmProfile::nameLength)} + r.at(icmProfile::dataLength));
}

bool holdsColorMatch(const Record& r) {
    return r.holds(colorMatchToTarget::data, uint64_t{r.at(colorMatchToTarget::nameLength)} +
                                                 r.at(colorMatchToTarget::dataLength));
}

bool holdsUfis(const Record& r) {
    return holdsArray(r, linkedUfis::ufis, r.at(linkedUfis::count), 8);
}

bool holdsPixelFormat(const Record& r) {
    return (r.at(pixelFormat::descriptor) & 0xFFFF) <= r.size - pixelFormat::descriptor;
}

bool holdsFilledRegion(const Record& r) {
    return r.names(r.at(fillRgn::brush)) &&
           holdsRegion(r, fillRgn::region, r.at(fillRgn::regionLength));
}

bool holdsFramedRegion(const Record& r) {
    return r.names(r.at(frameRgn::brush)) &&
           holdsRegion(r, frameRgn::region, r.at(frameRgn::regionLength));
}

bool holdsPaintedRegion(const Record& r) {
    return holdsRegion(r, paintRgn::region, r.at(paintRgn::regionLength));
}

// The conversion reads a region wherever the record has room for one, whatever its length says.
bool holdsClipRegion(const Record& r) {
    const uint32_t room = r.size - extSelectClipRgn::region;
    if (room >= regionData::smallest && !holdsRegion(r, extSelectClipRgn::region, room)) {
        return false;
    }
    return r.at(extSelectClipRgn::regionLength) == 0 ||
           holdsRegion(r, extSelectClipRgn::region, r.at(extSelectClipRgn::regionLength));
}

bool holdsBltSource(const Record& r) {
    return holdsOptionalBitmap(r, kBltSource);
}

// An alpha blend copies its bits length whole into a bitmap made from its header, so the bits
// must not be longer than the lines that header describes.
bool holdsBlendSource(const Record& r) {
    if (r.at(kBltSource.header) == 0) return true;
    if (!holdsBitmap(r, kBltSource)) return false;
    const BitmapHeader h = bitmapHeaderAt(r, r.at(kBltSource.header));
    if (h.compression != kRgb && h.compression != kBitFields) return false;
    return r.at(kBltSource.bitsLength) <= lineBytes(h) * lineCount(h);
}

// The conversion reads both the source and the mask of these, there or not.
bool holdsMaskBlt(const Record& r) {
    return holdsBitmap(r, kBltSource) && holdsBitmap(r, kMaskBltMask);
}

bool holdsPlgBlt(const Record& r) {
    return holdsBitmap(r, kPlgBltSource) && holdsBitmap(r, kPlgBltMask);
}

bool holdsDIBits(const Record& r) {
    return holdsBitmap(r, kDIBits);
}

template <uint32_t characterSize>
bool holdsExtText(const Record& r) {
    return holdsText(r, extTextOut::text, characterSize, true);
}

template <uint32_t characterSize>
bool holdsPolyText(const Record& r) {
    const uint32_t strings = r.at(polyTextOut::strings);
    if (!holdsArray(r, polyTextOut::texts, strings, emrText::length)) return false;
    for (uint32_t i = 0; i < strings; ++i) {
        if (!holdsText(r, polyTextOut::texts + emrText::length * i, characterSize, false)) {
            return false;
        }
    }
    return true;
}

bool holdsSmallText(const Record& r) {
    const uint32_t characters = r.at(smallTextOut::characters);
    const uint32_t options = r.at(smallTextOut::options);
    const uint32_t textAt = (options & kTextOptionNoRect) != 0 ? smallTextOut::textWithoutRect
                                                               : smallTextOut::textWithRect;
    return holdsArray(r, textAt, characters, (options & kTextOptionSmallChars) != 0 ? 1 : 2);
}

bool holdsGradient(const Record& r) {
    const uint32_t vertices = r.at(gradientFill::vertices);
    const uint32_t shapes = r.at(gradientFill::shapes);
    enum : uint32_t { kRectH = 0, kRectV = 1, kTriangle = 2 };
    uint32_t corners;
    switch (r.at(gradientFill::mode)) {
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
    if (!holdsArray(r, gradientFill::vertexArray, vertices, gradientFill::vertex)) return false;
    const uint64_t meshAt =
        gradientFill::vertexArray + static_cast<uint64_t>(vertices) * gradientFill::vertex;
    if (!holdsArray(r, meshAt, shapes, uint64_t{corners} * 4)) return false;
    // Every corner names one of the vertices.
    const uint64_t entries = uint64_t{shapes} * corners;
    for (uint64_t i = 0; i < entries; ++i) {
        if (r.at(static_cast<uint32_t>(meshAt + 4 * i)) >= vertices) return false;
    }
    return true;
}

// ---- The table of record types ---------------------------------------------------------------

// One record type: its number, the length of its fixed part (its type and size included) and
// the check of what it carries beyond it.
struct RecordDescription {
    uint32_t type;
    uint32_t fixedLength;
    bool (*carries)(const Record&);
};

constexpr RecordDescription kRecordTypes[] = {
    {kHeader, header::smallest, nothingMore},  // checked on its own, first
    {kPolyBezier, 28, holdsPoints<8>},
    {kPolygon, 28, holdsPoints<8>},
    {kPolyline, 28, holdsPoints<8>},
    {kPolyBezierTo, 28, holdsPoints<8>},
    {kPolylineTo, 28, holdsPoints<8>},
    {kPolyPolyline, 32, holdsFigures<8>},
    {kPolyPolygon, 32, holdsFigures<8>},
    {kSetWindowExtEx, 16, nothingMore},
    {kSetWindowOrgEx, 16, nothingMore},
    {kSetViewportExtEx, 16, nothingMore},
    {kSetViewportOrgEx, 16, nothingMore},
    {kSetBrushOrgEx, 16, nothingMore},
    {kEof, 20, holdsEofPalette},
    {kSetPixelV, 20, nothingMore},
    {kSetMapperFlags, 12, nothingMore},
    {kSetMapMode, 12, nothingMore},
    {kSetBkMode, 12, nothingMore},
    {kSetPolyFillMode, 12, nothingMore},
    {kSetRop2, 12, nothingMore},
    {kSetStretchBltMode, 12, nothingMore},
    {kSetTextAlign, 12, nothingMore},
    {kSetColorAdjustment, 32, nothingMore},
    {kSetTextColor, 12, nothingMore},
    {kSetBkColor, 12, nothingMore},
    {kOffsetClipRgn, 16, nothingMore},
    {kMoveToEx, 16, nothingMore},
    {kSetMetaRgn, 8, nothingMore},
    {kExcludeClipRect, 24, nothingMore},
    {kIntersectClipRect, 24, nothingMore},
    {kScaleViewportExtEx, 24, nothingMore},
    {kScaleWindowExtEx, 24, nothingMore},
    {kSaveDc, 8, nothingMore},
    {kRestoreDc, 12, nothingMore},
    {kSetWorldTransform, 32, nothingMore},
    {kModifyWorldTransform, 36, nothingMore},
    {kSelectObject, 12, namesObjectOrStock},
    {kCreatePen, 28, namesObject},
    {kCreateBrushIndirect, 24, holdsPlainBrush},
    // Only a selection turns the stock bit into a stock object; a deletion, like the
    // colour-space records, takes the index into the table as it stands.
    {kDeleteObject, 12, namesObject},
    {kAngleArc, 28, nothingMore},
    {kEllipse, 24, nothingMore},
    {kRectangle, 24, nothingMore},
    {kRoundRect, 32, nothingMore},
    {kArc, 40, nothingMore},
    {kChord, 40, nothingMore},
    {kPie, 40, nothingMore},
    {kSelectPalette, 12, namesObjectOrStock},
    {kCreatePalette, 16, holdsPalette},
    {kSetPaletteEntries, 20, holdsPaletteEntries},
    {kResizePalette, 16, namesObject},
    {kRealizePalette, 8, nothingMore},
    {kExtFloodFill, 24, nothingMore},
    {kLineTo, 16, nothingMore},
    {kArcTo, 40, nothingMore},
    {kPolyDraw, 28, holdsPoints<8 + 1>},  // points and their kinds
    {kSetArcDirection, 12, nothingMore},
    {kSetMiterLimit, 12, nothingMore},
    {kBeginPath, 8, nothingMore},
    {kEndPath, 8, nothingMore},
    {kCloseFigure, 8, nothingMore},
    {kFillPath, 24, nothingMore},
    {kStrokeAndFillPath, 24, nothingMore},
    {kStrokePath, 24, nothingMore},
    {kFlattenPath, 8, nothingMore},
    {kWidenPath, 8, nothingMore},
    {kSelectClipPath, 12, nothingMore},
    {kAbortPath, 8, nothingMore},
    {kGdiComment, 12, holdsComment},
    {kFillRgn, 32, holdsFilledRegion},
    {kFrameRgn, 40, holdsFramedRegion},
    {kInvertRgn, 28, holdsPaintedRegion},
    {kPaintRgn, 28, holdsPaintedRegion},
    {kExtSelectClipRgn, 16, holdsClipRegion},
    {kBitBlt, 100, holdsBltSource},
    {kStretchBlt, 108, holdsBltSource},
    {kMaskBlt, 128, holdsMaskBlt},
    {kPlgBlt, 140, holdsPlgBlt},
    {kSetDIBitsToDevice, 76, holdsDIBits},
    {kStretchDIBits, 80, holdsDIBits},
    {kExtCreateFontIndirectW, 104, namesObject},  // at least a whole LOGFONTW
    {kExtTextOutA, 76, holdsExtText<1>},
    {kExtTextOutW, 76, holdsExtText<2>},
    {kPolyBezier16, 28, holdsPoints<4>},
    {kPolygon16, 28, holdsPoints<4>},
    {kPolyline16, 28, holdsPoints<4>},
    {kPolyBezierTo16, 28, holdsPoints<4>},
    {kPolylineTo16, 28, holdsPoints<4>},
    {kPolyPolyline16, 32, holdsFigures<4>},
    {kPolyPolygon16, 32, holdsFigures<4>},
    {kPolyDraw16, 28, holdsPoints<4 + 1>},
    {kCreateMonoBrush, 32, holdsPatternBrush},
    {kCreateDibPatternBrushPt, 32, holdsPatternBrush},
    {kExtCreatePen, 52, holdsPen},
    {kPolyTextOutA, 40, holdsPolyText<1>},
    {kPolyTextOutW, 40, holdsPolyText<2>},
    {kSetIcmMode, 12, nothingMore},
    {kCreateColorSpace, 340, namesObject},
    {kSetColorSpace, 12, namesObject},
    {kDeleteColorSpace, 12, namesObject},
    {kGlsRecord, 12, holdsComment},
    {kGlsBoundedRecord, 28, holdsBoundedData},
    {kPixelFormat, 48, holdsPixelFormat},
    {kDrawEscape, 16, holdsEscape},
    {kExtEscape, 16, holdsEscape},
    {kSmallTextOut, 36, holdsSmallText},
    {kForceUfiMapping, 16, nothingMore},
    {kNamedEscape, 20, holdsNamedEscape},
    {kColorCorrectPalette, 24, namesObject},
    {kSetIcmProfileA, 20, holdsProfile},
    {kSetIcmProfileW, 20, holdsProfile},
    {kAlphaBlend, 108, holdsBlendSource},
    {kSetLayout, 12, nothingMore},
    {kTransparentBlt, 108, holdsBltSource},
    {kGradientFill, 36, holdsGradient},
    {kSetLinkedUfis, 12, holdsUfis},
    {kSetTextJustification, 16, nothingMore},
    {kColorMatchToTargetW, 24, holdsColorMatch},
    {kCreateColorSpaceW, 608, holdsColorSpaceData},
};

constexpr uint32_t kLastType = kCreateColorSpaceW;

// The descriptions by type number; a type the format does not define has none.
constexpr auto kDescriptions = [] {
    std::array<const RecordDescription*, kLastType + 1> byType{};
    for (const RecordDescription& description : kRecordTypes)
        byType[description.type] = &description;
    return byType;
}();

const RecordDescription* describe(uint32_t type) {
    return type <= kLastType ? kDescriptions[type] : nullptr;
}

// The header: the file's own length, the signature, and its description and pixel format
// inside the header record.
bool headerIsSound(const uint8_t* bytes, size_t count, uint32_t* headerSize) {
    if (count < header::smallest) return false;
    const Bytes file(bytes, static_cast<uint32_t>(count));
    const Record h{bytes, file.u32(record::size), 0};
    if (h.at(record::type) != kHeader || h.size < header::smallest || h.size % 4 != 0 ||
        h.size > count) {
        return false;
    }
    // A count beyond 32 bits never equals nBytes.
    if (h.at(header::signature) != kSignature || h.at(header::bytes) != count) return false;
    if (h.at(header::descriptionCharacters) != 0 &&
        !holdsArray(h, h.at(header::descriptionOffset), h.at(header::descriptionCharacters), 2)) {
        return false;
    }
    if (h.size >= header::withPixelFormat && h.at(header::pixelFormatLength) != 0 &&
        !h.holds(h.at(header::pixelFormatOffset), h.at(header::pixelFormatLength))) {
        return false;
    }
    *headerSize = h.size;
    return true;
}

}  // namespace

bool vecEnhancedMetafileIsSound(const uint8_t* bytes, size_t count) {
    uint32_t headerSize = 0;
    // A count beyond 32 bits never equals the header's nBytes.
    if (bytes == nullptr || count > UINT32_MAX || !headerIsSound(bytes, count, &headerSize)) {
        return false;
    }
    const uint32_t total = static_cast<uint32_t>(count);
    const Bytes file(bytes, total);
    const uint32_t handles = file.u16(header::handles);
    // The enumeration goes on past an end record to the end of the file, so every record up to
    // there is checked.
    bool ended = false;
    for (uint32_t offset = headerSize; offset < total;) {
        if (total - offset < 8) return false;
        const uint32_t type = file.u32(offset + record::type);
        const uint32_t size = file.u32(offset + record::size);
        if (size < 8 || size % 4 != 0 || size > total - offset) return false;
        const RecordDescription* description = describe(type);
        if (description == nullptr || type == kHeader || size < description->fixedLength) {
            return false;
        }
        if (!description->carries(Record{bytes + offset, size, handles})) return false;
        ended = ended || type == kEof;
        offset += size;
    }
    return ended;
}

}  // namespace vec
