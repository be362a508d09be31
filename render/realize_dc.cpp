// realize_dc.cpp: one rendering pass of a whole drawing into a device context (see
// realize_dc.h).
#include "render/realize_dc.h"

#include "model/drawing.h"
#include "render/clip_state.h"
#include "render/render_pass.h"

namespace vec {
namespace {

void drawObject(RenderPass& pass, const VecObject* object) {
    if (vecDrawSpecifiedKind(pass, object)) return;
    switch (object->type) {
        case VEC_PATH:
            vecDrawPath(pass, *reinterpret_cast<const VecPathObject*>(object));
            break;
        case VEC_IMAGE:
            vecDrawImage(pass, *reinterpret_cast<const VecImageObject*>(object));
            break;
        case VEC_PLACED_TEXT:
            vecDrawPlacedText(pass, *reinterpret_cast<const VecPlacedTextObject*>(object));
            break;
        case VEC_GRADIENT:
            vecDrawGradient(pass, *reinterpret_cast<const VecGradientObject*>(object));
            break;
        default:
            break;  // not an object type: skipped
    }
}

// A window's or a bitmap's device context in the text mapping without a world transform,
// drawing with R2_COPYPEN: where the platform's shape calls and its path form set the same
// pixels. A metafile records the calls rather than pixels, so it is given the path form as
// before.
bool isPlainDevice(HDC dc) {
    const DWORD type = GetObjectType(dc);
    return (type == OBJ_DC || type == OBJ_MEMDC) && GetMapMode(dc) == MM_TEXT &&
           GetGraphicsMode(dc) == GM_COMPATIBLE && GetROP2(dc) == R2_COPYPEN;
}

// Puts the caller's object back and deletes the one the renderer made, if it made one.
void restore(HDC dc, HGDIOBJ callers, HGDIOBJ made) {
    if (made == nullptr) return;
    // GDI does not delete a pen or brush that is still selected, so the caller's object goes back
    // in first.
    SelectObject(dc, callers);
    DeleteObject(made);
}

}  // namespace

int32_t vecRealizeDC(HDC dc, const VecHandle* handle, int32_t fillBackground) {
    return vecRealizeDCWithin(dc, handle, fillBackground, handle->viewport);
}

int32_t vecRealizeDCWithin(HDC dc, const VecHandle* handle, int32_t fillBackground,
                           const RECT& area) {
    RenderPass pass = {};
    pass.dc = dc;
    pass.view = vecBeginViewPass(handle);
    SetBkMode(dc, TRANSPARENT);
    HRGN clip = CreateRectRgnIndirect(&area);
    if (clip != nullptr) {
        // A Windows metafile keeps a selected region in the units of the device that plays it,
        // wherever that puts the picture; a clip rectangle follows the picture's mapping.
        if (GetObjectType(dc) == OBJ_METADC) {
            IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        } else {
            SelectClipRgn(dc, clip);
        }
    }
    HGDIOBJ callersPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ callersFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    HGDIOBJ callersBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (fillBackground) {
        HBRUSH background = CreateSolidBrush(handle->backgroundColor);
        if (background != nullptr) {
            FillRect(dc, &handle->viewport, background);
            DeleteObject(background);
        }
    }
    pass.frontal = vecIsFrontalView(handle);
    pass.axes = vecViewAxes(pass.view);
    pass.strokeScale = vecStrokeScale(pass.axes);
    pass.callersFillMode = GetPolyFillMode(dc);
    pass.plainDevice = isPlainDevice(dc);
    {
        ClipState clips(pass, clip);
        for (int32_t i = 0; i < handle->objects.count; ++i) {
            const VecObject* object = vecObjectAt(handle, i);
            if (object == nullptr) continue;
            if (!clips.visit(i, *object)) break;
            drawObject(pass, object);
        }
    }
    vecRestoreMiterLimit(pass);
    if (pass.scratch != nullptr) DeleteDC(pass.scratch);
    vecReleasePassBlocks(pass);
    vecReleasePensAndBrushes(pass, callersPen, callersBrush);
    restore(dc, callersFont, pass.font);
    if (clip != nullptr) {
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
    return VEC_OK;
}

}  // namespace vec

extern "C" int32_t VEC_STDCALL Ko_VecRealizeDC(HDC dc, VecHandle* handle, int32_t fillBackground) {
    if (dc == nullptr || handle == nullptr) return VEC_ERR_PARAM;
    return vec::vecRealizeDC(dc, handle, fillBackground);
}
