// gdi_objects.h: the pens, brushes and fonts a metafile creates, as the reader keeps them:
// their descriptions in the file's own logical units, before any mapping. What a record
// describes that the drawing model cannot keep (a pattern, a geometric pen's caps) is marked
// so that the records drawing with it count as approximated.
#ifndef KOVEC_METAFILE_GDI_OBJECTS_H
#define KOVEC_METAFILE_GDI_OBJECTS_H

#include <cstdint>

namespace vec::playback {

// Pen styles, brush styles and hatches as the formats number them.
enum : uint32_t {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,
    kPenInsideFrame = 6,
    kPenUserStyle = 7,
    kPenAlternate = 8,
    kPenStyleMask = 0xF,
    kPenGeometric = 0x10000,
};

enum : uint32_t {
    kBrushSolid = 0,
    kBrushNull = 1,
    kBrushHatched = 2,
    kBrushPattern = 3,
    kBrushDibPattern = 5,
    kBrushDibPatternPt = 6,
};

struct Pen {
    uint32_t style = kPenSolid;  // the style bits, kPenStyleMask giving the dash style
    double width = 0;            // logical units; 0 draws one device pixel
    bool cosmetic = true;        // one device pixel whatever the mapping (width 0 too)
    uint32_t color = 0;          // COLORREF
    bool approximated = false;   // caps, joins, user dashes or a pattern the model loses
};

struct Brush {
    uint32_t style = kBrushSolid;
    uint32_t color = 0xFFFFFF;
    uint32_t hatch = 0;
    bool approximated = false;  // a pattern or bitmap brush, kept as one colour
};

struct Font {
    int32_t height = 0;      // logical units: below 0 the character height, above 0 the cell height
    int32_t width = 0;       // logical units, 0 for the face's own
    int32_t escapement = 0;  // tenths of a degree, counterclockwise
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char face[32] = {};  // zero-terminated within its 32 bytes
};

enum class ObjectKind : uint8_t { none, pen, brush, font, region, other };

// One entry of a metafile's object table. A region, selected, is a clip; `other` holds what
// takes a slot and plays no part in the drawing: palettes and colour spaces.
struct GdiObject {
    ObjectKind kind = ObjectKind::none;
    Pen pen;
    Brush brush;
    Font font;
    uint32_t region = 0;  // a region's rectangles as the playback keeps them, or 0
};

// The stock objects an enhanced metafile names by index, as the platform makes them; false for
// an index that names none of them.
bool stockObject(uint32_t index, GdiObject* object);

}  // namespace vec::playback

#endif
