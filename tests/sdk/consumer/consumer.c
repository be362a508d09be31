/* A caller of kovec built from the SDK alone: it draws a line, renders it into a bitmap of the
 * imaging kernel and hits it, switches to an engine library and back, and checks that the
 * header's version macro, the CMake package's version and kovec.dll's version resource give one
 * version. It prints "consumer: ok VERSION" and exits 0, or says what failed and exits 1. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "ImagingKernel.h"
#include "kovec.h"

static int failed(const char* what) {
    printf("consumer: %s\n", what);
    return 1;
}

/* The FileVersion text of the kovec.dll this process loaded. */
static int resourceVersion(char* text, size_t size) {
    char path[MAX_PATH];
    DWORD ignored = 0, length;
    char* info;
    char* value = NULL;
    UINT valueLength = 0;
    int found;
    if (GetModuleFileNameA(GetModuleHandleA("kovec.dll"), path, sizeof path) == 0) return 0;
    length = GetFileVersionInfoSizeA(path, &ignored);
    if (length == 0 || (info = (char*)HeapAlloc(GetProcessHeap(), 0, length)) == NULL) return 0;
    found = GetFileVersionInfoA(path, 0, length, info) &&
            VerQueryValueA(info, "\\StringFileInfo\\040904B0\\FileVersion", (void**)&value,
                           &valueLength) &&
            valueLength > 0 && strlen(value) < size;
    if (found) strcpy(text, value);
    HeapFree(GetProcessHeap(), 0, info);
    return found;
}

int main(void) {
    VecHandle drawing;
    VecPen pen;
    VecLineInput line;
    IkBitmap bitmap;
    POINT onLine = {100, 50};
    HDC dc;
    COLORREF drawn;
    char version[64];
    int engineData = 0;
    const int32_t blocks = IkLiveBlocks();

    if (strcmp(KOVEC_VERSION, PACKAGE_VERSION) != 0) return failed("the package's version differs");
    if (!resourceVersion(version, sizeof version)) return failed("kovec.dll has no version");
    if (strcmp(version, KOVEC_VERSION) != 0) return failed("kovec.dll's version differs");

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
    if (Ko_VecAddLine(&drawing, &line) != VEC_OK) return failed("cannot add the line");
    Ko_VecCreateObjects(&drawing);

    if (!IkBitmapCreate(&bitmap, 200, 100, 32)) return failed("cannot make the bitmap");
    drawing.viewport.right = 200;
    drawing.viewport.bottom = 100;
    Ko_VecSetBackgroundColor(&drawing, RGB(255, 255, 255));
    dc = IkOpenBitmapDC(&bitmap);
    Ko_VecRealizeDC(dc, &drawing, 1);
    IkReleaseBitmapDC(dc);
    drawn = *(const COLORREF*)((const char*)bitmap.bits + 50 * bitmap.bytesPerLine + 100 * 4);
    IkBitmapFree(&bitmap);
    if ((drawn & 0xFFFFFF) != 0xC80000) return failed("the line is not drawn"); /* BGR in memory */
    if (Ko_VecHitTest(&drawing, &onLine) == NULL) return failed("the line is not hit");
    Ko_VecFree(&drawing);

    /* The engine libraries are found beside the program. */
    if (Ko_VecSetEngine(&engineData, VEC_ENGINE_GL, 0) != VEC_OK) return failed("no engine 1");
    Ko_VecSetEngine(NULL, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);

    if (IkLiveBlocks() != blocks) return failed("the library kept blocks of the imaging kernel");
    printf("consumer: ok %s\n", KOVEC_VERSION);
    return 0;
}
