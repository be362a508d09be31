/* A caller of kovec built from the SDK alone: it draws a line, renders it into a bitmap of the
 * imaging kernel and hits it, renders, exports, imports and picks a drawing of every kind
 * (picture_check.h), switches to an engine library and back, and checks that the header's
 * version macro, the CMake package's version and kovec.dll's version resource give one version
 * and that the package chose the program's architecture. It prints "consumer: ok VERSION ARCH"
 * and the picture's figures and exits 0, or says what failed and exits 1. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "ImagingKernel.h"
#include "kovec.h"
#include "line_check.h"
#include "picture_check.h"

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
    char version[64];
    char figures[160];
    int engineData = 0;
    const int32_t blocks = IkLiveBlocks();

    if (strcmp(KOVEC_VERSION, PACKAGE_VERSION) != 0) return failed("the package's version differs");
    if (!resourceVersion(version, sizeof version)) return failed("kovec.dll has no version");
    if (strcmp(version, KOVEC_VERSION) != 0) return failed("kovec.dll's version differs");
    if (strcmp(PACKAGE_ARCH, sizeof(void*) == 8 ? "x64" : "x86") != 0)
        return failed("the package chose the other architecture");
    if (!lineIsDrawnAndHit()) return failed("the line is not drawn or not hit");
    if (!pictureFigures(figures, sizeof figures)) return failed("the picture failed");

    /* The engine libraries are found beside the program. */
    if (Ko_VecSetEngine(&engineData, VEC_ENGINE_GL, 0) != VEC_OK) return failed("no engine 1");
    Ko_VecSetEngine(NULL, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);

    if (IkLiveBlocks() != blocks) return failed("the library kept blocks of the imaging kernel");
    printf("consumer: ok %s %s: %s\n", KOVEC_VERSION, PACKAGE_ARCH, figures);
    return 0;
}
