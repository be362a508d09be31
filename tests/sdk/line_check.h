/* line_check.h: what both SDK consumers do with the library: a red line drawn across a 200 x 100
 * bitmap of the imaging kernel, found in its pixels and by a hit test, and every block of the
 * imaging kernel given back. Plain C that calls nothing but the two libraries, so that the
 * consumer without a C runtime can use it too (it supplies memset). */
#ifndef KOVEC_SDK_LINE_CHECK_H
#define KOVEC_SDK_LINE_CHECK_H

#include <string.h>

#include "ImagingKernel.h"
#include "kovec.h"

/* 1 when the line is drawn where it lies and hit there, and no block of the kernel is kept. */
static int lineIsDrawnAndHit(void) {
    VecHandle drawing;
    VecPen pen;
    VecLineInput line;
    IkBitmap bitmap;
    POINT onLine = {100, 50};
    HDC dc;
    COLORREF drawn = 0;
    const int32_t blocks = IkLiveBlocks();
    int good;

    Ko_VecInit(&drawing);
    memset(&pen, 0, sizeof pen);
    pen.logPen.lopnStyle = PS_SOLID;
    pen.logPen.lopnWidth.x = 3;
    pen.logPen.lopnColor = RGB(200, 0, 0);
    memset(&line, 0, sizeof line);
    line.size = sizeof line;
    line.type = VEC_LINE;
    line.endPoint.x = 200;
    line.endPoint.y = 100;
    line.pen = Ko_VecAddPen(&drawing, &pen);
    good = Ko_VecAddLine(&drawing, &line) == VEC_OK;
    Ko_VecCreateObjects(&drawing);
    drawing.viewport.right = 200;
    drawing.viewport.bottom = 100;
    Ko_VecSetBackgroundColor(&drawing, RGB(255, 255, 255));
    if (IkBitmapCreate(&bitmap, 200, 100, 32)) {
        dc = IkOpenBitmapDC(&bitmap);
        Ko_VecRealizeDC(dc, &drawing, 1);
        IkReleaseBitmapDC(dc);
        /* The pixel at (100, 50), stored blue, green, red: 0x00RRGGBB as a 32-bit word. */
        drawn = *(const COLORREF*)((const char*)bitmap.bits + 50 * bitmap.bytesPerLine + 100 * 4);
        IkBitmapFree(&bitmap);
    }
    good = good && (drawn & 0xFFFFFF) == 0xC80000 && Ko_VecHitTest(&drawing, &onLine) != NULL;
    Ko_VecFree(&drawing);
    return good && IkLiveBlocks() == blocks;
}

#endif
