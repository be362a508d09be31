// gdi_objects.cpp: reuse of pens, brushes and fonts across consecutive objects. A new GDI
// object is made only when the description differs from the current one, and the one it
// replaces is deleted at once, so a pass holds at most one object of each kind. The description
// of the current object is kept beside it: reading it back from GDI for every object would
// cost a call into GDI per object, and some GDI implementations pad the read-back differently.
#include <cstring>

#include "geometry/device_units.h"
#include "render/render_pass.h"

namespace vec {

void vecUsePen(RenderPass& pass, const VecPen* record, bool selected) {
    if (record == nullptr) return;
    LOGPEN wanted = record->logPen;
    if (selected) wanted.lopnStyle = PS_DOT;
    if (pass.pen != nullptr && std::memcmp(&pass.penDescription, &wanted, sizeof wanted) == 0) {
        if (pass.strokeSelected) SelectObject(pass.dc, pass.pen);
        pass.strokeSelected = false;
        return;
    }
    HPEN made = CreatePenIndirect(&wanted);
    if (made == nullptr) return;
    SelectObject(pass.dc, made);
    pass.strokeSelected = false;
    // The deselected pen is the previous current one; a stock or caller pen is never deleted.
    if (pass.pen != nullptr) DeleteObject(pass.pen);
    pass.pen = made;
    pass.penDescription = wanted;
}

bool vecUseStroke(RenderPass& pass, const GeometricPen& wanted) {
    if (pass.strokePen != nullptr &&
        std::memcmp(&pass.strokeDescription, &wanted, sizeof wanted) == 0) {
        if (!pass.strokeSelected) SelectObject(pass.dc, pass.strokePen);
        pass.strokeSelected = true;
        return true;
    }
    HPEN made = vecCreateGeometricPen(wanted);
    if (made == nullptr) return false;
    SelectObject(pass.dc, made);
    if (pass.strokePen != nullptr) DeleteObject(pass.strokePen);
    pass.strokePen = made;
    pass.strokeDescription = wanted;
    pass.strokeSelected = true;
    return true;
}

void vecUseBrush(RenderPass& pass, const VecBrush* record, bool selected, COLORREF hatchColor) {
    if (record == nullptr) return;
    LOGBRUSH wanted = record->logBrush;
    if (selected) {
        wanted.lbStyle = BS_HATCHED;
        wanted.lbHatch = HS_BDIAGONAL;
        wanted.lbColor = hatchColor;
    }
    if (pass.brush != nullptr && std::memcmp(&pass.brushDescription, &wanted, sizeof wanted) == 0) {
        return;
    }
    HBRUSH made = CreateBrushIndirect(&wanted);
    if (made == nullptr) return;
    SelectObject(pass.dc, made);
    if (pass.brush != nullptr) DeleteObject(pass.brush);
    pass.brush = made;
    pass.brushDescription = wanted;
}

void vecUseFont(RenderPass& pass, const LOGFONTA& wanted) {
    if (pass.font != nullptr && std::memcmp(&pass.fontDescription, &wanted, sizeof wanted) == 0) {
        return;
    }
    HFONT made = CreateFontIndirectA(&wanted);
    if (made == nullptr) return;
    SelectObject(pass.dc, made);
    if (pass.font != nullptr) DeleteObject(pass.font);
    pass.font = made;
    pass.fontDescription = wanted;
}

void vecDrawMarker(HDC dc, int32_t x, int32_t y) {
    HPEN markerPen = CreatePen(PS_SOLID, 1, 0x00FF0000);
    HGDIOBJ keptBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ keptPen = markerPen != nullptr ? SelectObject(dc, markerPen) : nullptr;
    // Corners wrap rather than overflow for points far outside any device.
    Rectangle(dc, vecDeviceSub(x, 4), vecDeviceSub(y, 4), vecDeviceAdd(x, 4), vecDeviceAdd(y, 4));
    SelectObject(dc, keptBrush);
    if (markerPen != nullptr) {
        SelectObject(dc, keptPen);
        DeleteObject(markerPen);
    }
}

}  // namespace vec
