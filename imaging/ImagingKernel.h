/* ImagingKernel.h: memory, file and bitmap services of ImagingKernel.dll.
 *
 * kovec.dll takes every block it owns, its file input, bitmap device contexts and palette
 * duplicates from here (it imports ordinals 1 to 8 by ordinal only). Callers use the file and
 * bitmap services (20 to 23); tests use the counters and fault injection (40 to 43). Every
 * function uses the standard Windows calling convention. The native host copy offers ordinals
 * 1 to 5, 20, 21 and 40 to 43 with the same meaning on the C library's heap and files. */
#ifndef IMAGING_KERNEL_H
#define IMAGING_KERNEL_H

#include <stdint.h>

#ifdef _WIN32
#include <windows.h>
#define IK_STDCALL __stdcall
#elif defined(__i386__)
#define IK_STDCALL __attribute__((stdcall))
#else
#define IK_STDCALL /* x86-64 has one calling convention */
#endif

#if defined(_WIN32) && !defined(IMAGING_KERNEL_BUILD)
#define IK_DECL __declspec(dllimport)
#else
#define IK_DECL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A top-down DIB section made by IkBitmapCreate. */
typedef struct IkBitmap {
    int32_t size;         /* 28; 40 in 64-bit code */
    int32_t bitsPerPixel; /* 24 or 32 */
    int32_t width;        /* pixels */
    int32_t height;       /* pixels */
    int32_t bytesPerLine; /* stride of one row */
    void* bits;           /* first byte of the top row */
#ifdef _WIN32
    HBITMAP dib;
#else
    void* dib;
#endif
} IkBitmap;

/* Services kovec.dll calls. A size of 0 or above 0x7FFFFFFF is refused. */
IK_DECL void* IK_STDCALL IkAllocate(uint32_t size);
IK_DECL void IK_STDCALL IkFree(void* block);
/* Null on failure, and the old block is untouched; a null block acts as IkAllocate. */
IK_DECL void* IK_STDCALL IkReallocate(void* block, uint32_t size);
/* origin 0 start, 1 current, 2 end; the new position or -1. */
IK_DECL int32_t IK_STDCALL IkSeek(int32_t file, int32_t offset, int32_t origin);
IK_DECL int32_t IK_STDCALL IkRead(int32_t file, void* buffer, int32_t count);
#ifdef _WIN32
IK_DECL HDC IK_STDCALL IkOpenBitmapDC(IkBitmap* bitmap);
IK_DECL void IK_STDCALL IkReleaseBitmapDC(HDC dc);
/* The duplicate is the caller's, deleted with DeleteObject. */
IK_DECL HPALETTE IK_STDCALL IkDuplicatePalette(HPALETTE palette);
#endif

/* Services for callers. */
IK_DECL int32_t IK_STDCALL IkFileOpen(const char* path);
IK_DECL int32_t IK_STDCALL IkFileClose(int32_t file);
#ifdef _WIN32
IK_DECL int32_t IK_STDCALL IkBitmapCreate(IkBitmap* bitmap, int32_t width, int32_t height,
                                          int32_t bitsPerPixel);
IK_DECL void IK_STDCALL IkBitmapFree(IkBitmap* bitmap);
#endif

/* Services for tests. */
IK_DECL int32_t IK_STDCALL IkLiveBlocks(void);
/* n >= 1: the n-th fallible call from now fails, and with persistent every one after it;
 * n <= 0 ends injected failure. Fallible: allocate, reallocate, duplicate palette, open DC. */
IK_DECL void IK_STDCALL IkFailAfter(int32_t n, int32_t persistent);
IK_DECL int32_t IK_STDCALL IkFallibleCalls(void);
IK_DECL void IK_STDCALL IkShortReads(int32_t on);

#ifdef __cplusplus
}
#endif

#endif /* IMAGING_KERNEL_H */
