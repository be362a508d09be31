// gdi_objects.cpp: reuse of pens, brushes and fonts across objects. A new GDI object is made
// only when the description differs from the current one. On a plain device the pass keeps the
// last few pens and brushes it made, since imported pictures alternate between a handful of
// them object by object; elsewhere (a metafile records every object made, and a device that
// records them is given as few as before) the one replaced is deleted at once, so a pass holds
// at most one object of each kind. The description of each object is kept beside it: reading
// it back from GDI for every object would cost a call into GDI per object, and some GDI
// implementations pad the read-back differently.
#include <cstring>

#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "render/render_pass.h"

namespace vec {
namespace {

// The kept object made from `wanted`, or null.
template <class Kept, class Description>
decltype(Kept::handle) keptObject(const Kept* kept, int count, const Description& wanted) {
    for (int i = 0; i < count; ++i) {
        if (std::memcmp(&kept[i].description, &wanted, sizeof wanted) == 0) return kept[i].handle;
    }
    return nullptr;
}

// Keeps a new object, selected in dc already, deleting the oldest one kept when all places are
// taken (never the selected one, which is the newest).
template <class Kept, class Description>
void keep(Kept* kept, int* count, int* next, decltype(Kept::handle) made,
          const Description& description) {
    if (*count < kKeptObjects) {
        kept[(*count)++] = Kept{made, description};
        return;
    }
    DeleteObject(kept[*next].handle);
    kept[*next] = Kept{made, description};
    *next = (*next + 1) % kKeptObjects;
}

}  // namespace

void vecUsePen(RenderPass& pass, const VecPen* record, bool selected) {
    if (record == nullptr) {
        // An object without a pen draws with the pen selected before the null pen, as it did
        // before shape calls selected one.
        if (pass.nullPenSelected) {
            HGDIOBJ before = pass.strokeSelected ? pass.strokePen : pass.pen;
            SelectObject(pass.dc, before != nullptr ? before : GetStockObject(WHITE_PEN));
            pass.nullPenSelected = false;
        }
        return;
    }
    LOGPEN wanted = record->logPen;
    if (selected) wanted.lopnStyle = PS_DOT;
    if (pass.pen != nullptr && std::memcmp(&pass.penDescription, &wanted, sizeof wanted) == 0) {
        if (pass.strokeSelected || pass.nullPenSelected) SelectObject(pass.dc, pass.pen);
        pass.strokeSelected = false;
        pass.nullPenSelected = false;
        return;
    }
    if (pass.plainDevice) {
        if (HPEN kept = keptObject(pass.keptPens, pass.keptPenCount, wanted)) {
            SelectObject(pass.dc, kept);
            pass.strokeSelected = false;
            pass.nullPenSelected = false;
            pass.pen = kept;
            pass.penDescription = wanted;
            return;
        }
    }
    HPEN made = CreatePenIndirect(&wanted);
    if (made == nullptr) return;
    SelectObject(pass.dc, made);
    pass.strokeSelected = false;
    pass.nullPenSelected = false;
    if (pass.plainDevice) {
        keep(pass.keptPens, &pass.keptPenCount, &pass.nextKeptPen, made, wanted);
    } else if (pass.pen != nullptr) {
        // The deselected pen is the previous current one; a stock or caller pen is never
        // deleted.
        DeleteObject(pass.pen);
    }
    pass.pen = made;
    pass.penDescription = wanted;
}

bool vecUseStroke(RenderPass& pass, const GeometricPen& wanted) {
    if (pass.strokePen != nullptr &&
        std::memcmp(&pass.strokeDescription, &wanted, sizeof wanted) == 0) {
        if (!pass.strokeSelected || pass.nullPenSelected) SelectObject(pass.dc, pass.strokePen);
        pass.strokeSelected = true;
        pass.nullPenSelected = false;
        return true;
    }
    HPEN made = vecCreateGeometricPen(wanted);
    if (made == nullptr) return false;
    SelectObject(pass.dc, made);
    if (pass.strokePen != nullptr) DeleteObject(pass.strokePen);
    pass.strokePen = made;
    pass.strokeDescription = wanted;
    pass.strokeSelected = true;
    pass.nullPenSelected = false;
    return true;
}

void vecUseBrush(RenderPass& pass, const VecBrush* record, bool selected, COLORREF hatchColor) {
    if (record == nullptr) {
        if (pass.nullBrushSelected) {
            SelectObject(pass.dc, pass.brush != nullptr ? static_cast<HGDIOBJ>(pass.brush)
                                                        : GetStockObject(NULL_BRUSH));
            pass.nullBrushSelected = false;
        }
        return;
    }
    LOGBRUSH wanted = record->logBrush;
    if (selected) {
        wanted.lbStyle = BS_HATCHED;
        wanted.lbHatch = HS_BDIAGONAL;
        wanted.lbColor = hatchColor;
    }
    if (pass.brush != nullptr && std::memcmp(&pass.brushDescription, &wanted, sizeof wanted) == 0) {
        if (pass.nullBrushSelected) SelectObject(pass.dc, pass.brush);
        pass.nullBrushSelected = false;
        return;
    }
    if (pass.plainDevice) {
        if (HBRUSH kept = keptObject(pass.keptBrushes, pass.keptBrushCount, wanted)) {
            SelectObject(pass.dc, kept);
            pass.nullBrushSelected = false;
            pass.brush = kept;
            pass.brushDescription = wanted;
            return;
        }
    }
    HBRUSH made = CreateBrushIndirect(&wanted);
    if (made == nullptr) return;
    SelectObject(pass.dc, made);
    pass.nullBrushSelected = false;
    if (pass.plainDevice) {
        keep(pass.keptBrushes, &pass.keptBrushCount, &pass.nextKeptBrush, made, wanted);
    } else if (pass.brush != nullptr) {
        DeleteObject(pass.brush);
    }
    pass.brush = made;
    pass.brushDescription = wanted;
}

void vecUseNullPen(RenderPass& pass) {
    if (pass.nullPenSelected) return;
    SelectObject(pass.dc, GetStockObject(NULL_PEN));
    pass.nullPenSelected = true;
}

void vecUseNullBrush(RenderPass& pass) {
    if (pass.nullBrushSelected) return;
    SelectObject(pass.dc, GetStockObject(NULL_BRUSH));
    pass.nullBrushSelected = true;
}

void vecReleasePensAndBrushes(RenderPass& pass, HGDIOBJ callersPen, HGDIOBJ callersBrush) {
    if (pass.pen != nullptr || pass.strokePen != nullptr || pass.nullPenSelected) {
        SelectObject(pass.dc, callersPen);
    }
    if (pass.brush != nullptr || pass.nullBrushSelected) SelectObject(pass.dc, callersBrush);
    if (pass.strokePen != nullptr) DeleteObject(pass.strokePen);
    if (pass.plainDevice) {
        for (int i = 0; i < pass.keptPenCount; ++i) DeleteObject(pass.keptPens[i].handle);
        for (int i = 0; i < pass.keptBrushCount; ++i) DeleteObject(pass.keptBrushes[i].handle);
    } else {
        if (pass.pen != nullptr) DeleteObject(pass.pen);
        if (pass.brush != nullptr) DeleteObject(pass.brush);
    }
    pass.pen = nullptr;
    pass.brush = nullptr;
    pass.strokePen = nullptr;
    pass.keptPenCount = pass.keptBrushCount = 0;
}

namespace {

template <class T>
T* grown(T** block, int32_t* capacity, int32_t count) {
    if (count <= *capacity) return *block;
    // Doubling, so that a drawing of ever longer paths reallocates a few times only.
    int64_t wanted = *capacity > 0 ? int64_t{*capacity} * 2 : 64;
    while (wanted < count) wanted *= 2;
    T* larger = vecAllocateArray<T>(wanted);
    if (larger == nullptr) larger = vecAllocateArray<T>(count), wanted = count;
    if (larger == nullptr) return nullptr;
    vecReleaseBlock(*block);
    *block = larger;
    *capacity = static_cast<int32_t>(wanted);
    return larger;
}

}  // namespace

POINT* vecPassPoints(RenderPass& pass, int32_t count) {
    return grown(&pass.points, &pass.pointCapacity, count);
}

INT* vecPassFigureLengths(RenderPass& pass, int32_t count) {
    return grown(&pass.figureLengths, &pass.figureCapacity, count);
}

void vecReleasePassBlocks(RenderPass& pass) {
    vecReleaseBlock(pass.points);
    vecReleaseBlock(pass.figureLengths);
    pass.points = nullptr;
    pass.figureLengths = nullptr;
    pass.pointCapacity = pass.figureCapacity = 0;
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
