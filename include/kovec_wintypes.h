/* kovec_wintypes.h: the few Windows data types the public header uses, for builds that have no
 * <windows.h> (the native host builds of the portable subsystems). Layouts match the Windows
 * definitions of the same architecture exactly (LONG stays 32 bits in 64-bit code, as on
 * Windows); handles are opaque pointers. Never included on Windows. */
#ifndef KOVEC_WINTYPES_H
#define KOVEC_WINTYPES_H

#ifdef _WIN32
#error "kovec_wintypes.h is for non-Windows builds; include <windows.h> instead"
#endif

#include <stdint.h>

typedef int32_t BOOL;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef uint32_t DWORD;
typedef uintptr_t ULONG_PTR; /* pointer-sized, as on Windows */
typedef uint8_t BYTE;
typedef char CHAR;
typedef DWORD COLORREF;

typedef struct HDC__* HDC;
typedef struct HWND__* HWND;
typedef struct HPALETTE__* HPALETTE;
typedef struct HBITMAP__* HBITMAP;
typedef struct HMETAFILE__* HMETAFILE;
typedef struct HENHMETAFILE__* HENHMETAFILE;
typedef struct HINSTANCE__* HMODULE;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
} LOGBRUSH;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((uint32_t)((BYTE)(g)) << 8)) | (((uint32_t)(BYTE)(b)) << 16)))
#define PS_SOLID 0
#define PS_DOT 2
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HATCHED 2
#define HS_BDIAGONAL 3

#endif /* KOVEC_WINTYPES_H */
