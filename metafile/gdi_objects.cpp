// gdi_objects.cpp: the stock pens, brushes and fonts.
#include "metafile/gdi_objects.h"

#include <cstring>

namespace vec::playback {
namespace {

// Sets just kind, style and colour; hatch and the approximated mark keep their defaults, so a
// stock brush counts as kept exactly.
GdiObject brushOf(uint32_t style, uint32_t color) {
    GdiObject o;
    o.kind = ObjectKind::brush;
    o.brush.style = style;
    o.brush.color = color;
    return o;
}

// Width stays 0 and cosmetic stays true from the defaults of Pen, so a stock pen draws one device
// pixel whatever the mapping.
GdiObject penOf(uint32_t style, uint32_t color) {
    GdiObject o;
    o.kind = ObjectKind::pen;
    o.pen.style = style;
    o.pen.color = color;
    return o;
}

// The stock fonts as bitmap faces of the sizes the platform gives them, in device pixels.
GdiObject fontOf(const char* face, int32_t height, uint8_t charSet, uint8_t pitch) {
    GdiObject o;
    o.kind = ObjectKind::font;
    o.font.height = height;
    o.font.weight = 400;
    o.font.charSet = charSet;
    o.font.pitchAndFamily = pitch;
    // Copies at most 31 of the 32 bytes; face starts zeroed, so its last byte stays zero even for
    // a name that fills the rest.
    std::strncpy(o.font.face, face, sizeof o.font.face - 1);
    return o;
}

}  // namespace

// The index is matched as it stands. Index 9 and everything above 19 return false and leave
// *object untouched.
bool stockObject(uint32_t index, GdiObject* object) {
    switch (index) {
        case 0:
            *object = brushOf(kBrushSolid, 0xFFFFFF);
            return true;
        case 1:
            *object = brushOf(kBrushSolid, 0xC0C0C0);
            return true;
        case 2:
            *object = brushOf(kBrushSolid, 0x808080);
            return true;
        case 3:
            *object = brushOf(kBrushSolid, 0x404040);
            return true;
        case 4:
            *object = brushOf(kBrushSolid, 0);
            return true;
        case 5:
            *object = brushOf(kBrushNull, 0);
            return true;
        case 6:
            *object = penOf(kPenSolid, 0xFFFFFF);
            return true;
        case 7:
            *object = penOf(kPenSolid, 0);
            return true;
        case 8:
            *object = penOf(kPenNull, 0);
            return true;
        case 10:
            *object = fontOf("Terminal", 12, 255, 0x31);
            return true;
        case 11:
            *object = fontOf("Courier", 13, 0, 0x31);
            return true;
        case 12:
            *object = fontOf("MS Sans Serif", 13, 0, 0x22);
            return true;
        case 13:
        case 14:
        case 16:
            *object = fontOf("System", 16, 0, 0x22);
            return true;
        // A negative height asks for a character height of 11, where the other stock fonts give
        // the height of the cell.
        case 17:
            *object = fontOf("MS Shell Dlg", -11, 0, 0x22);
            return true;
        case 18:  // the device context's own brush, white until set
            *object = brushOf(kBrushSolid, 0xFFFFFF);
            return true;
        case 19:
            *object = penOf(kPenSolid, 0);
            return true;
        case 15:  // the default palette
            // Only the kind is written: pen, brush and font keep whatever *object held, so a
            // caller goes by kind before reading them.
            object->kind = ObjectKind::other;
            return true;
        default:
            return false;
    }
}

}  // namespace vec::playback
