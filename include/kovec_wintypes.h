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

/* Gives code that names GDI types and constants what it needs to compile without the Windows
   headers: fixed-width integers, opaque handles, plain structures and macros, with no functions
   behind them. */
typedef int32_t BOOL;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef uint32_t DWORD;
typedef uintptr_t ULONG_PTR; /* pointer-sized, as on Windows */
typedef uint8_t BYTE;
typedef char CHAR;
typedef DWORD COLORREF;

/* Each handle points to its own struct, left incomplete here, so the compiler rejects an HWND
   passed as an HDC, and no handle can be dereferenced. */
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
    /* Only x carries the pen width; GDI ignores y. */
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    /* Pointer-sized because, depending on lbStyle, it holds an HS_ index or a bitmap handle or
       pointer. */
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
    /* The 32 characters include the terminating null, so a name has at most 31. */
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

/* Red lands in the lowest byte: RGB(0x12, 0x34, 0x56) gives 0x00563412. The BYTE casts drop higher
   bits, so 256 becomes 0. */
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((uint32_t)((BYTE)(g)) << 8)) | (((uint32_t)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((uint32_t)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)(((uint32_t)(rgb)) >> 16))
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_STYLE_MASK 0x0000000F
/* Zero, like PS_JOIN_ROUND, so no bit test finds it; mask with PS_ENDCAP_MASK and compare. */
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HATCHED 2
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define FW_NORMAL 400
#define FW_BOLD 700
/* Pitch takes the low bits and family the high four of lfPitchAndFamily: VARIABLE_PITCH | FF_SWISS
   is 0x22. */
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
/* Bits 16 to 23 of a raster operation are its truth table over pattern 0xF0, source 0xCC and
   destination 0xAA: SRCAND has 0xCC & 0xAA = 0x88. */
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define NOTSRCCOPY 0x00330008
#define DSTINVERT 0x00550009
#define PATCOPY 0x00F00021
#define PATINVERT 0x005A0049
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

#endif /* KOVEC_WINTYPES_H */
