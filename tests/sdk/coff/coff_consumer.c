/* A caller linked by a COFF linker against the SDK's COFF import libraries, without any C
 * runtime: it draws a line, renders it into a bitmap of the imaging kernel, hits it and checks
 * that every block of the imaging kernel came back. It writes "coff consumer: ok VERSION" and
 * exits with 0, or 1 when a step failed. */
#include <windows.h>

#include "ImagingKernel.h"
#include "kovec.h"

/* A program without a C runtime supplies what the compiler may call for a record's clearing. */
void* memset(void* to, int value, size_t size) {
    unsigned char* p = (unsigned char*)to;
    while (size-- > 0) *p++ = (unsigned char)value;
    return to;
}

void consumerMain(void) {
    static const char ok[] = "coff consumer: ok " KOVEC_VERSION "\n";
    VecHandle drawing;
    VecPen pen;
    VecLineInput line;
    IkBitmap bitmap;
    POINT onLine = {100, 50};
    DWORD written;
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
        drawn = *(const COLORREF*)((const char*)bitmap.bits + 50 * bitmap.bytesPerLine + 400);
        IkBitmapFree(&bitmap);
    }
    good = good && (drawn & 0xFFFFFF) == 0xC80000 && Ko_VecHitTest(&drawing, &onLine) != NULL;
    Ko_VecFree(&drawing);
    good = good && IkLiveBlocks() == blocks;
    if (good) WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), ok, sizeof ok - 1, &written, NULL);
    ExitProcess(good ? 0 : 1);
}
