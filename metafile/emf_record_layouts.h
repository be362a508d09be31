// emf_record_layouts.h: where the fields of an enhanced metafile's records lie, as byte
// offsets from the start of a record, for the walk over the bytes and for the reader alike.
#ifndef KOVEC_METAFILE_EMF_RECORD_LAYOUTS_H
#define KOVEC_METAFILE_EMF_RECORD_LAYOUTS_H

#include <cstdint>

namespace vec::emf::layout {

// Every record: its type and its size in bytes.
namespace record {
constexpr uint32_t type = 0, size = 4;
}

namespace header {
constexpr uint32_t frame = 24 /* four 32-bit sides */, signature = 40, bytes = 48;
constexpr uint32_t handles = 56 /* 16 bits */;
constexpr uint32_t devicePixels = 72, deviceMillimetres = 80 /* each x, then y */;
constexpr uint32_t descriptionCharacters = 60, descriptionOffset = 64;
constexpr uint32_t pixelFormatLength = 88, pixelFormatOffset = 92;
constexpr uint32_t smallest = 88;          // without the pixel-format extension
constexpr uint32_t withPixelFormat = 100;  // with it
}  // namespace header

// Any record that creates, selects or deletes an object names it first.
namespace object {
constexpr uint32_t index = 8;
}

// Polylines, polygons, Béziers and poly-draws: a bounding box, a count and the points (a
// poly-draw's point types follow them).
namespace poly {
constexpr uint32_t count = 24, points = 28;
}

// Poly-polylines and poly-polygons: the number of figures, the number of points, the point
// count of every figure, then the points.
namespace polyPoly {
constexpr uint32_t figures = 24, points = 28, counts = 32;
}

namespace eof {
constexpr uint32_t paletteEntries = 8, paletteOffset = 12;
}

namespace createPalette {
constexpr uint32_t versionAndEntries = 12 /* the entries in the high 16 bits */, entries = 16;
}

namespace setPaletteEntries {
constexpr uint32_t count = 16, entries = 20;
}

namespace createBrushIndirect {
constexpr uint32_t style = 12, color = 16, hatch = 20, length = 24;
}

namespace createPen {
constexpr uint32_t style = 12, width = 16, color = 24, length = 28;
}

// A LOGFONTW from `logFont` on: sizes and angles of 32 bits, then bytes, then the face.
namespace extCreateFontIndirectW {
constexpr uint32_t height = 12, width = 16, escapement = 20, orientation = 24, weight = 28;
constexpr uint32_t italic = 32, underline = 33, strikeOut = 34, charSet = 35;
constexpr uint32_t outPrecision = 36, clipPrecision = 37, quality = 38, pitchAndFamily = 39;
constexpr uint32_t face = 40 /* 32 UTF-16 units */, length = 104;
}  // namespace extCreateFontIndirectW

namespace createColorSpaceW {
constexpr uint32_t dataLength = 604, data = 608;
}

namespace extCreatePen {
constexpr uint32_t penStyle = 28, width = 32, brushStyle = 36, color = 40;
constexpr uint32_t styleEntries = 48, styleEntry = 52;
}  // namespace extCreatePen

// Comments and the bounded and unbounded GL records: a length and the data.
namespace comment {
constexpr uint32_t dataLength = 8, data = 12;
}
namespace glsBounded {
constexpr uint32_t dataLength = 24, data = 28;
}
namespace escape {
constexpr uint32_t dataLength = 12, data = 16;
}
namespace namedEscape {
constexpr uint32_t driverNameLength = 12, dataLength = 16, data = 20;
}
namespace icmProfile {
constexpr uint32_t nameLength = 12, dataLength = 16, data = 20;
}
namespace colorMatchToTarget {
constexpr uint32_t nameLength = 16, dataLength = 20, data = 24;
}
namespace linkedUfis {
constexpr uint32_t count = 8, ufis = 12;
}
namespace pixelFormat {
constexpr uint32_t descriptor = 8 /* its size in the low 16 bits */;
}

// Regions: a length and the region data, some with a brush.
namespace fillRgn {
constexpr uint32_t regionLength = 24, brush = 28, region = 32;
}
namespace frameRgn {
constexpr uint32_t regionLength = 24, brush = 28, region = 40;
}
namespace paintRgn {
constexpr uint32_t regionLength = 24, region = 28;
}
namespace clipRect {
constexpr uint32_t rect = 8, length = 24;
}
namespace offsetClipRgn {
constexpr uint32_t offset = 8, length = 16;
}
namespace extSelectClipRgn {
constexpr uint32_t regionLength = 8, mode = 12, region = 16;
}
// The region data itself: a 32-byte header, then its rectangles of 16 bytes.
namespace regionData {
constexpr uint32_t headerSize = 0, rectangles = 8, smallest = 32, rectangle = 16;
}

// A device-independent bitmap carried by a record: where the record keeps its colour-table
// usage, the offset and length of its header, and the offset and length of its bits.
struct BitmapFields {
    uint32_t usage, header, headerLength, bits, bitsLength;
};
constexpr BitmapFields kBltSource{80, 84, 88, 92, 96};  // bit, stretch, transparent, alpha blts
constexpr BitmapFields kMaskBltMask{108, 112, 116, 120, 124};
constexpr BitmapFields kPlgBltSource{92, 96, 100, 104, 108};
constexpr BitmapFields kPlgBltMask{120, 124, 128, 132, 136};
constexpr BitmapFields kDIBits{64, 48, 52, 56, 60};  // set-DI-bits and stretch-DI-bits
constexpr BitmapFields kPatternBrush{12, 16, 20, 24, 28};
// A pen's brush keeps the usage where a plain one keeps its colour.
constexpr BitmapFields kPenPattern{40, 12, 16, 20, 24};

// The bitmap's own header (BITMAPINFOHEADER or a later one), from its start.
namespace bitmapInfo {
constexpr uint32_t size = 0, width = 4, height = 8, bitCount = 14 /* 16 bits */;
constexpr uint32_t compression = 16, imageSize = 20, coloursUsed = 32;
constexpr uint32_t smallest = 40;
}  // namespace bitmapInfo

// Texts: an EMRTEXT (the single text out keeps one at `text`, the poly text outs an array).
namespace extTextOut {
constexpr uint32_t graphicsMode = 24, text = 36, length = 76;
}
namespace emrText {
constexpr uint32_t reference = 0, characters = 8, stringOffset = 12, options = 16, rect = 20;
constexpr uint32_t spacingOffset = 36, length = 40;
}  // namespace emrText
namespace polyTextOut {
constexpr uint32_t graphicsMode = 24, strings = 36, texts = 40;
}
namespace smallTextOut {
constexpr uint32_t reference = 8, characters = 16, options = 20, graphicsMode = 24, rect = 36;
constexpr uint32_t textWithoutRect = 36, textWithRect = 52;
}  // namespace smallTextOut

namespace gradientFill {
constexpr uint32_t vertices = 24, shapes = 28, mode = 32, vertexArray = 36;
constexpr uint32_t vertex = 16;
}  // namespace gradientFill

// Records of one value (a mode, a colour, a level, an object index) after the type and size.
namespace value {
constexpr uint32_t value = 8, length = 12;
}

// Records of one point or size: the window's and viewport's origins and extents, moves, lines.
namespace point {
constexpr uint32_t point = 8, length = 16;
}

// The scaling of an extent: x numerator and denominator, then y's.
namespace scaleExtent {
constexpr uint32_t xNum = 8, xDenom = 12, yNum = 16, yDenom = 20, length = 24;
}

namespace setPixelV {
constexpr uint32_t point = 8, color = 16, length = 20;
}

// An XFORM: six floats, m11, m12, m21, m22, dx, dy.
namespace setWorldTransform {
constexpr uint32_t transform = 8, length = 32;
}
namespace modifyWorldTransform {
constexpr uint32_t transform = 8, mode = 32, length = 36;
}

// Shapes in a box: rectangles and ellipses, rounded rectangles with their corner, arcs, chords
// and pies with their start and end points.
namespace box {
constexpr uint32_t box = 8, length = 24;
}
namespace roundRect {
constexpr uint32_t box = 8, corner = 24, length = 32;
}
namespace arc {
constexpr uint32_t box = 8, start = 24, end = 32, length = 40;
}
namespace angleArc {
constexpr uint32_t center = 8, radius = 16, start = 20, sweep = 24, length = 28;
}

// Bit and stretch blts: the destination, the raster operation, and the source bitmap (none
// makes a rectangle blit). Alpha blends keep their blend function and transparent blts their
// colour where the others keep the raster operation; stretching blts keep the source's size
// at the end. Mask blts add the mask's point after the source's bitmap; parallelogram blts
// begin with the three corners, then the source rectangle and its transform.
namespace blt {
constexpr uint32_t x = 24, y = 28, cx = 32, cy = 36, rop = 40, blend = 40;
constexpr uint32_t source = 44, transform = 52, sourceSize = 100;
constexpr uint32_t maskPoint = 100;
constexpr uint32_t plgDest = 24, plgSource = 48, plgTransform = 64, plgMaskPoint = 112;
constexpr uint32_t bitBltLength = 100, stretchBltLength = 108, maskBltLength = 128;
constexpr uint32_t plgBltLength = 140, setDIBitsLength = 76, stretchDIBitsLength = 80;
}  // namespace blt

// Setting and stretching device-independent bits: the destination, the source's point and
// size, and for the stretch the raster operation and the destination's size.
namespace dibits {
constexpr uint32_t dest = 24, source = 32, sourceSize = 40, rop = 68, destSize = 72;
constexpr uint32_t startScan = 68, scans = 72;
}  // namespace dibits

}  // namespace vec::emf::layout

#endif
