/* kovec.h: the public interface of kovec.dll, a vector drawing kernel for 32-bit and 64-bit
 * Windows programs.
 *
 * Every record here is a binary interface: callers, file-format filters and engine libraries
 * read and write these layouts in place, so field order and widths never change. Each record
 * that the library defines begins with its own byte size. Records that hold a pointer or a
 * handle take the natural alignment of each architecture, so their sizes differ between 32-bit
 * and 64-bit code; the layout checks below state both. On 32-bit x86 all exports use the
 * standard Windows calling convention and the enumeration callbacks the C convention; x86-64 has
 * one convention, which the same macros name. Usable from C and C++. */
#ifndef KOVEC_H
#define KOVEC_H

/* ---- Version ------------------------------------------------------------------------------ */

/* The one version number of the library, its programs and its SDK: the build reads these three
 * lines for the version resources and the CMake package. */
#define KOVEC_VERSION_MAJOR 1
#define KOVEC_VERSION_MINOR 0
#define KOVEC_VERSION_PATCH 0

/* 10000 * major + 100 * minor + patch, for comparisons in the preprocessor. */
#define KOVEC_VERSION_NUMBER \
    (KOVEC_VERSION_MAJOR * 10000 + KOVEC_VERSION_MINOR * 100 + KOVEC_VERSION_PATCH)
/* The version as text, "1.0.0". */
#define KOVEC_VERSION_TEXT_(major, minor, patch) #major "." #minor "." #patch
#define KOVEC_VERSION_TEXT(major, minor, patch) KOVEC_VERSION_TEXT_(major, minor, patch)
#define KOVEC_VERSION \
    KOVEC_VERSION_TEXT(KOVEC_VERSION_MAJOR, KOVEC_VERSION_MINOR, KOVEC_VERSION_PATCH)

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#include <windows.h>
#else
#include "kovec_wintypes.h"
#endif

/* ---- Calling conventions and linkage ------------------------------------------------------ */

#if defined(_WIN32)
#define VEC_STDCALL __stdcall
#define VEC_CDECL __cdecl
#elif defined(__i386__)
#define VEC_STDCALL __attribute__((stdcall))
#define VEC_CDECL __attribute__((cdecl))
#else
#define VEC_STDCALL
#define VEC_CDECL
#endif

/* A record size or field offset on this architecture: the first for 32-bit code, the second for
 * 64-bit code. */
#if UINTPTR_MAX > 0xFFFFFFFFu
#define VEC_ARCH_SIZE(size32, size64) (size64)
#else
#define VEC_ARCH_SIZE(size32, size64) (size32)
#endif

/* Callers import from kovec.dll; the library itself and the host build define the functions. */
#if defined(_WIN32) && !defined(KOVEC_BUILD)
#define VEC_DECL __declspec(dllimport)
#else
#define VEC_DECL
#endif

#ifdef __cplusplus
#define VEC_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define VEC_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* ---- Status codes, type codes and constants ----------------------------------------------- */

#define VEC_OK 1
#define VEC_ERR_FAILURE (-1)        /* allocation or operation failed */
#define VEC_ERR_READ (-7)           /* a file cannot be read */
#define VEC_ERR_PARAM (-13)         /* null or foreign argument, missing engine entry */
#define VEC_ERR_MEMORY (-14)        /* the native renderer's memory ran out */
#define VEC_ERR_INVALID_ARGUMENT 87 /* Ko_VecSelectObject's answer to a null handle or object */

#define VEC_LINE 0
#define VEC_TEXT 1
#define VEC_POLYGON 2
#define VEC_ELLIPTICAL 3
#define VEC_SPLINE 4

#define VEC_ENGINE_BUILTIN 0
#define VEC_ENGINE_GL 1
#define VEC_ENGINE_DX 2
#define VEC_ENGINE_BACKBUFFER 1 /* engine flag: draw each window through a back buffer */

#define VEC_SIZE_FIT 0
#define VEC_SIZE_STRETCH 1
#define VEC_SIZE_FIT_WIDTH 2
#define VEC_SIZE_FIT_HEIGHT 3

/* ---- Geometry: points and matrices --------------------------------------------------------- */

/* A point or vector. In a drawing's vertex array the fourth word counts the object references
 * that share the vertex; point operations write x, y and z only. */
typedef struct VecPoint {
    float x;
    float y;
    float z;
    int32_t useCount;
} VecPoint;

/* Sixteen floats, m[4 * row + column]; points are row vectors (x, y, z, 1) multiplied from the
 * left, so a translation sits in m[12..14]. */
typedef struct VecMatrix {
    float m[16];
} VecMatrix;

/* ---- Model: the growable array ------------------------------------------------------------- */

/* One contiguous block of fixed-size slots that grows and shrinks by growBy slots. The record is
 * the caller's; the block belongs to the array and comes from the imaging kernel. */
typedef struct VecArray {
    int32_t size;        /* 24; 32 in 64-bit code */
    int32_t count;       /* elements in use */
    int32_t elementSize; /* bytes per slot */
    int32_t growBy;      /* slots per growth or shrink step */
    int32_t capacity;    /* slots in the block; 0 without a block */
    void* data;          /* owned block, or null */
} VecArray;

/* ---- Model: resources ---------------------------------------------------------------------- */

/* Shared, reference-counted GDI descriptions. Adds compare the description bytes only. */
typedef struct VecPen {
    int32_t size; /* 24 */
    int32_t refCount;
    LOGPEN logPen; /* 16 bytes compared */
} VecPen;

typedef struct VecFont {
    int32_t size; /* 68 */
    int32_t refCount;
    LOGFONTA logFont; /* 60 bytes compared, face name bytes after its zero included */
} VecFont;

typedef struct VecBrush {
    int32_t size; /* 20; 24 in 64-bit code */
    int32_t refCount;
    LOGBRUSH logBrush; /* 12 bytes compared; 16 in 64-bit code */
} VecBrush;

/* ---- Model: stored objects ----------------------------------------------------------------- */

/* The header every stored object and every input record starts with. */
#define VEC_OBJECT_HEADER                                                         \
    int32_t size;    /* byte size of this record */                               \
    int32_t type;    /* VEC_LINE ... VEC_GRADIENT */                              \
    int32_t tag;     /* the caller's value, kept and copied, never interpreted */ \
    int32_t selected /* 1 when selected */

typedef struct VecObject {
    VEC_OBJECT_HEADER;
} VecObject;

/* Objects hold indices into the drawing's vertex, pen, font and brush arrays. */
typedef struct VecLineObject { /* 28 bytes */
    VEC_OBJECT_HEADER;
    int32_t startVertex;
    int32_t endVertex;
    int32_t pen;
} VecLineObject;

typedef struct VecTextObject { /* 56 bytes; 64 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t positionVertex; /* corner from which the text box extends by extent */
    COLORREF color;
    int32_t textValue; /* the caller's value, never interpreted */
    int32_t font;
    VecPoint extent; /* width, height, depth of the text box in drawing units */
    int32_t angle;   /* whole degrees, added to the drawing's rotation.z when drawn */
    char* text;      /* owned zero-terminated copy, from the imaging kernel */
} VecTextObject;

typedef struct VecPolygonObject { /* 40 bytes */
    VEC_OBJECT_HEADER;
    int32_t corners[4]; /* corner vertices in outline order; a triangle repeats one */
    int32_t pen;
    int32_t brush;
} VecPolygonObject;

typedef struct VecEllipticalObject { /* 56 bytes */
    VEC_OBJECT_HEADER;
    int32_t centerVertex;
    int32_t startVertex; /* -1 for a whole ellipse */
    int32_t endVertex;   /* -1 for a whole ellipse */
    int32_t fullEllipse; /* nonzero: whole ellipse; zero: arc from start to end */
    VecPoint radii;      /* x and y radii; z stored, not used */
    int32_t pen;
    int32_t brush;
} VecEllipticalObject;

typedef struct VecSplineObject { /* 28 bytes; 32 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t* vertexIndices; /* owned block of pointCount indices, from the imaging kernel */
    int32_t pointCount;     /* a start point, then three points per Bezier segment */
    int32_t pen;
} VecSplineObject;

/* ---- Model: input records (points as coordinates) ------------------------------------------ */

/* The add functions read these; the per-type projection functions fill the same layouts with
 * device coordinates. Of the header only tag is read. */
typedef struct VecLineInput { /* 52 bytes */
    VEC_OBJECT_HEADER;
    VecPoint startPoint;
    VecPoint endPoint;
    int32_t pen;
} VecLineInput;

typedef struct VecTextInput { /* 68 bytes; 72 in 64-bit code */
    VEC_OBJECT_HEADER;
    VecPoint position;
    COLORREF color;
    int32_t textValue;
    int32_t font;
    VecPoint extent;
    int32_t angle;
    const char* text; /* borrowed; the object gets its own copy */
} VecTextInput;

typedef struct VecPolygonInput { /* 88 bytes */
    VEC_OBJECT_HEADER;
    VecPoint cornerPoints[4];
    int32_t pen;
    int32_t brush;
} VecPolygonInput;

typedef struct VecEllipticalInput { /* 92 bytes */
    VEC_OBJECT_HEADER;
    VecPoint centerPoint;
    VecPoint startPoint; /* read only for an arc */
    VecPoint endPoint;   /* read only for an arc */
    int32_t fullEllipse;
    VecPoint radii;
    int32_t pen;
    int32_t brush;
} VecEllipticalInput;

typedef struct VecSplineInput { /* 28 bytes; 32 in 64-bit code */
    VEC_OBJECT_HEADER;
    VecPoint* points; /* borrowed on input; a projection output owns a kernel block */
    int32_t pointCount;
    int32_t pen;
} VecSplineInput;

/* ---- Model: paths, images, clips, placed texts and gradients ------------------------------- */

/* Five further kinds, stored in the same objects array as the five above and drawn in the same
 * order. What they hold beyond their slot (point lists, pixels, strings, strokes) lives in
 * blocks of the imaging kernel that the record owns: made by the add from copies of the
 * caller's input, released with the object (Ko_VecRemoveObject, Ko_VecDeleteObjects,
 * Ko_VecFree) and duplicated by Ko_VecCopy. Their vertex, pen, font and brush indices are
 * references as the first five kinds' are: counted, renumbered when an element leaves its
 * array, rebuilt by the binding-mode switch, and moved by the vertex edits and
 * Ko_VecApplyTransformation. Those edits also change what is a length or a direction beside
 * the vertices: turned about z, a placed text turns its escapement and orientation; scaled, its
 * height follows the y factor and its width and advances the x factor, and a path's stroke
 * scales its width and dashes by the square root of the product of the x and y factors.
 * A caller that knows only the first five kinds reads their header and passes them by; the
 * specified functions answer for them as the header says below. */
#define VEC_PATH 5
#define VEC_IMAGE 6
#define VEC_CLIP 7
#define VEC_PLACED_TEXT 8
#define VEC_GRADIENT 9

/* Point types of a path or clip outline, the platform's PolyDraw values: a sub-path starts with
 * a move, goes on by one or more lines and cubic Bezier segments (three points each: two
 * control points without the close flag, and the end), and is closed back to its start when its
 * last point carries the close flag; a move or the end of the outline follows a close. A move
 * never carries the flag. A figure that is filled is closed for the fill whether or not it is
 * flagged. */
#define VEC_PT_CLOSEFIGURE 0x01
#define VEC_PT_LINETO 0x02
#define VEC_PT_BEZIERTO 0x04
#define VEC_PT_MOVETO 0x06

/* Fill rules, the platform's polygon fill modes. */
#define VEC_FILL_ALTERNATE 1 /* even-odd */
#define VEC_FILL_WINDING 2   /* nonzero */

/* A geometric pen: a stroke whose width and dashes are in drawing units, so that it scales with
 * the view as the platform's geometric pens scale with the mapping. style holds the platform's
 * pen style bits: one line style (PS_SOLID 0, PS_DASH 1, PS_DOT 2, PS_DASHDOT 3, PS_DASHDOTDOT
 * 4, PS_NULL 5, PS_USERSTYLE 7; PS_INSIDEFRAME 6 draws solid), one end cap (PS_ENDCAP_ROUND 0,
 * PS_ENDCAP_SQUARE 0x100, PS_ENDCAP_FLAT 0x200) and one join (PS_JOIN_ROUND 0, PS_JOIN_BEVEL
 * 0x1000, PS_JOIN_MITER 0x2000); PS_GEOMETRIC (0x10000) is implied and may be given. The
 * platform's own dash styles are in multiples of the width, as its geometric pens draw them.
 * The dash lengths follow the record: dashCount floats, dash and gap alternately from a dash. */
typedef struct VecStroke {
    int32_t size;      /* 24 + 4 * dashCount */
    COLORREF color;    /* solid colour */
    float width;       /* drawing units, 0 or more; 0 draws one pixel wide at any scale */
    uint32_t style;    /* line style | end cap | join, as above */
    float miterLimit;  /* longest miter as a multiple of half the width, 1 or more; 10 default */
    int32_t dashCount; /* 1 to 16 with PS_USERSTYLE (lengths 0 or more, not all 0); else 0 */
} VecStroke;

/* The dash lengths after a stroke record. */
#define VEC_STROKE_DASHES(stroke) ((float*)((char*)(stroke) + sizeof(VecStroke)))

/* A path: sub-paths of lines and Bezier segments over the drawing's vertices, filled with its
 * brush by its fill rule and outlined by its stroke, or by its pen when it has no stroke. It is
 * what a polyline, a many-cornered polygon, a poly-polygon with holes, a rounded rectangle, a
 * pie, a chord and a recorded path are. */
typedef struct VecPathObject { /* 40 bytes; 56 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t pointCount;     /* 2 or more */
    int32_t* vertexIndices; /* owned block: pointCount vertex indices, then pointCount VEC_PT_...
                               bytes (VEC_PATH_TYPES) */
    int32_t pen;            /* cosmetic pen, or -1; not drawn while stroke is set, but still a
                               reference of the path, released with it */
    int32_t brush;          /* fill, or -1 for none */
    int32_t fillRule;       /* VEC_FILL_ALTERNATE or VEC_FILL_WINDING */
    VecStroke* stroke;      /* owned block of stroke->size bytes: the geometric pen, or null */
} VecPathObject;

/* The point types of a path's or clip's vertex index block. */
#define VEC_PATH_TYPES(indices, pointCount) ((uint8_t*)((indices) + (pointCount)))

/* An image's pixels: kept as 32-bit pixels whatever depth and compression they came in, rows
 * from the top, each pixel the bytes blue, green, red and a fourth. */
typedef struct VecImagePixels {
    int32_t size;    /* 32 + 4 * width * height */
    int32_t width;   /* 1 or more */
    int32_t height;  /* 1 or more */
    int32_t sourceX; /* the part of the pixels placed on the parallelogram: inside them, */
    int32_t sourceY; /* width and height 1 or more */
    int32_t sourceWidth;
    int32_t sourceHeight;
    int32_t flags; /* VEC_IMAGE_ALPHA: the fourth byte is alpha, the colours premultiplied by
                      it; otherwise it is not read */
} VecImagePixels;

#define VEC_IMAGE_ALPHA 1

/* The pixels after an image's pixel record. */
#define VEC_IMAGE_BITS(pixels) ((uint32_t*)((char*)(pixels) + sizeof(VecImagePixels)))

/* Alpha beside the raster operation: with alpha -1 the raster operation combines source,
 * destination and the brush's pattern; otherwise the source is blended over the destination
 * as the platform's AlphaBlend does, with the constant alpha (0 to 255) and, when
 * VEC_IMAGE_PIXEL_ALPHA is added, the pixels' own alpha as well. */
#define VEC_IMAGE_PIXEL_ALPHA 0x100

/* An image: pixels placed on the parallelogram of three of the drawing's vertices. */
typedef struct VecImageObject { /* 48 bytes; 56 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t corners[3];       /* vertices of the source rectangle's top-left, top-right and
                                 bottom-left corners; the fourth is top-right + bottom-left - top-left */
    uint32_t rop;             /* the platform's ternary raster operation (SRCCOPY 0x00CC0020,
                                 SRCAND, SRCPAINT, SRCINVERT, DSTINVERT, PATCOPY, PATINVERT, ...),
                                 no bit above the low 24 set */
    int32_t brush;            /* the pattern of operations that read one, or -1 */
    int32_t alpha;            /* -1, or 0 to 255 with VEC_IMAGE_PIXEL_ALPHA optionally added */
    int32_t transparentColor; /* a source colour (COLORREF) left undrawn, or -1 */
    VecImagePixels* pixels;   /* owned block of pixels->size bytes */
} VecImageObject;

/* Clip operations. A clip object changes the clip of the objects after it in drawing order: the
 * drawing starts unclipped, each clip combines its outline (filled by its fill rule) with the
 * clip so far, SAVE keeps the clip so far and RESTORE brings back the last one kept, as the
 * platform's SaveDC and RestoreDC do; what a save leaves open ends with the drawing. The add
 * refuses a restore without an open save; one whose save was removed later restores nothing.
 * The first five are the platform's region combine codes. */
#define VEC_CLIP_RESET 0     /* unclipped again; no outline */
#define VEC_CLIP_INTERSECT 1 /* the clip and the outline */
#define VEC_CLIP_UNION 2     /* the clip or the outline */
#define VEC_CLIP_XOR 3       /* one of the two only */
#define VEC_CLIP_EXCLUDE 4   /* the clip without the outline */
#define VEC_CLIP_SET 5       /* the outline alone */
#define VEC_CLIP_SAVE 6      /* no outline */
#define VEC_CLIP_RESTORE 7   /* no outline; needs a save before it not yet restored */

typedef struct VecClipObject { /* 32 bytes; 40 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t pointCount;     /* 0 for reset, save and restore; else 2 or more */
    int32_t* vertexIndices; /* owned block laid out as a path's, or null without an outline */
    int32_t operation;      /* VEC_CLIP_... */
    int32_t fillRule;       /* VEC_FILL_ALTERNATE or VEC_FILL_WINDING; ALTERNATE without an
                               outline (the input's is not read then) */
} VecClipObject;

/* A placed text's characters and advances. */
typedef struct VecTextRun {
    int32_t size;         /* 12 + 4 * advanceCount + 2 * (length + 1) */
    int32_t length;       /* UTF-16 units, 1 or more */
    int32_t advanceCount; /* 0 (the font's own advances) or length */
    /* then advanceCount floats, the distance from each unit's reference point to the next one's
       along the baseline in drawing units (as the platform's ExtTextOut dx); then length UTF-16
       units and a zero */
} VecTextRun;

#define VEC_TEXT_RUN_ADVANCES(run) ((float*)((char*)(run) + sizeof(VecTextRun)))
#define VEC_TEXT_RUN_TEXT(run) \
    ((uint16_t*)((char*)(run) + sizeof(VecTextRun) + 4 * (run)->advanceCount))

/* Text alignment, the platform's TA_ values: one of left (0), right (2) and centre (6), plus one
 * of top (0), bottom (8) and baseline (24) of the reference point. */
#define VEC_ALIGN_LEFT 0
#define VEC_ALIGN_RIGHT 2
#define VEC_ALIGN_CENTER 6
#define VEC_ALIGN_TOP 0
#define VEC_ALIGN_BOTTOM 8
#define VEC_ALIGN_BASELINE 24

/* A placed text: one run on one baseline through a reference point, with sizes and advances in
 * drawing units, so that it scales with the view exactly. */
typedef struct VecPlacedTextObject { /* 52 bytes; 56 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t positionVertex; /* the reference point */
    COLORREF color;
    int32_t font;        /* a font of the drawing: face, weight, italic, underline, strike-out
                            and character set; its height, width, escapement and orientation
                            are not read */
    float height;        /* as the font's lfHeight in drawing units: negative the character
                            (em) height, positive the cell height; not 0 */
    float width;         /* average character width in drawing units, 0 for the face's own */
    int32_t align;       /* VEC_ALIGN_... horizontal + vertical */
    int32_t escapement;  /* tenths of a degree counterclockwise: the baseline's direction */
    int32_t orientation; /* tenths of a degree counterclockwise: each character's */
    VecTextRun* run;     /* owned block of run->size bytes */
} VecPlacedTextObject;

/* A gradient vertex's colour: 16 bits a channel, as the platform's TRIVERTEX has them. */
typedef struct VecGradientColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    uint16_t alpha;
} VecGradientColor;

/* Gradient modes, the platform's GradientFill modes. */
#define VEC_GRADIENT_RECT_H 0   /* rectangles, colour changing left to right */
#define VEC_GRADIENT_RECT_V 1   /* rectangles, colour changing top to bottom */
#define VEC_GRADIENT_TRIANGLE 2 /* triangles, colour interpolated between the corners */

/* A gradient: rectangles (two opposite corners each) or triangles over coloured vertices. */
typedef struct VecGradientObject { /* 32 bytes; 40 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t mode;           /* VEC_GRADIENT_... */
    int32_t vertexCount;    /* 1 or more */
    int32_t* vertexIndices; /* owned block: vertexCount vertex indices, then vertexCount
                               VecGradientColor (VEC_GRADIENT_COLORS), then meshCount meshes of
                               two (rectangles) or three (triangles) uint32_t positions in the
                               vertex list (VEC_GRADIENT_MESHES) */
    int32_t meshCount;      /* 1 or more */
} VecGradientObject;

#define VEC_GRADIENT_COLORS(gradient) \
    ((VecGradientColor*)((gradient)->vertexIndices + (gradient)->vertexCount))
#define VEC_GRADIENT_MESHES(gradient) \
    ((uint32_t*)(VEC_GRADIENT_COLORS(gradient) + (gradient)->vertexCount))

/* Input records of the further kinds: points as coordinates, every pointer borrowed and copied
 * into the object's own blocks. Of the header only tag is read. */
typedef struct VecPathInput { /* 44 bytes; 64 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t pointCount;        /* 2 or more */
    const VecPoint* points;    /* pointCount; x, y and z read */
    const uint8_t* pointTypes; /* VEC_PT_... per point, or null: one open figure of lines */
    int32_t pen;               /* one of the drawing's pens, or -1 */
    int32_t brush;             /* one of the drawing's brushes, or -1 */
    int32_t fillRule;
    const VecStroke* stroke; /* stroke->size bytes, or null */
} VecPathInput;

typedef struct VecImageInput { /* 112 bytes; 120 in 64-bit code */
    VEC_OBJECT_HEADER;
    VecPoint corners[3]; /* top-left, top-right, bottom-left of the placed source rectangle */
    const void* bits;    /* width * height 32-bit pixels, rows from the top; 32 + 4 * width *
                            height fits in 31 bits */
    int32_t width;
    int32_t height;
    int32_t sourceX;
    int32_t sourceY;
    int32_t sourceWidth;
    int32_t sourceHeight;
    int32_t flags; /* 0 or VEC_IMAGE_ALPHA */
    uint32_t rop;
    int32_t brush;            /* one of the drawing's brushes, or -1 */
    int32_t alpha;            /* -1, or 0 to 255 with VEC_IMAGE_PIXEL_ALPHA optionally added */
    int32_t transparentColor; /* -1, or a colour 0x00BBGGRR */
} VecImageInput;

typedef struct VecClipInput { /* 36 bytes; 48 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t operation;
    int32_t pointCount;        /* 0 for reset, save and restore */
    const VecPoint* points;    /* a rectangle is its four corners */
    const uint8_t* pointTypes; /* or null: one figure of lines */
    int32_t fillRule;          /* read only with an outline */
} VecClipInput;

typedef struct VecPlacedTextInput { /* 72 bytes; 80 in 64-bit code */
    VEC_OBJECT_HEADER;
    VecPoint position;
    COLORREF color;
    int32_t font;  /* one of the drawing's fonts */
    float height;  /* finite, not 0 */
    float width;   /* finite, 0 or more */
    int32_t align; /* one horizontal and one vertical VEC_ALIGN_... value, nothing else */
    int32_t escapement;
    int32_t orientation;
    int32_t length;        /* UTF-16 units of text, 1 or more */
    const uint16_t* text;  /* no terminating zero needed */
    const float* advances; /* length finite advances, or null */
} VecPlacedTextInput;

typedef struct VecGradientInput { /* 40 bytes; 56 in 64-bit code */
    VEC_OBJECT_HEADER;
    int32_t mode;
    int32_t vertexCount;            /* 1 or more */
    const VecPoint* points;         /* vertexCount */
    const VecGradientColor* colors; /* vertexCount */
    int32_t meshCount;              /* 1 or more */
    const uint32_t* meshes; /* meshCount * 2 or * 3 positions in points, each below vertexCount */
} VecGradientInput;

/* ---- View: camera ------------------------------------------------------------------------- */

typedef struct VecCamera {
    int32_t size; /* 16 */
    int32_t turn; /* degrees about the z axis, 0 to 359, counterclockwise on the device */
    int32_t tilt; /* degrees about the device's horizontal axis, 0 to 359 */
    int32_t zoom; /* percent, follows scale.z */
} VecCamera;

/* ---- Model: the drawing handle ------------------------------------------------------------ */

/* The drawing. The record is the caller's; the library owns the blocks of its arrays, the text
 * strings and spline index blocks of its objects, and its palette. Engines read it in place. */
typedef struct VecHandle {
    int32_t size;      /* 304; 352 in 64-bit code */
    int32_t is3D;      /* 1 once the drawing has depth */
    int32_t frozen;    /* nonzero while attached through engine 2: the model refuses changes */
    VecPoint minPoint; /* bounding box of the vertices */
    VecPoint maxPoint;
    VecPoint center;          /* midpoint of the box, the pivot of the drawing's transform */
    int32_t bindVerticesMode; /* 0: equal points share a vertex; 1: every point its own */
    VecArray objects;         /* VecObject records in drawing order, VEC_OBJECT_SLOT bytes each */
    VecArray vertices;        /* VecPoint with use counts */
    VecArray pens;            /* VecPen */
    VecArray fonts;           /* VecFont */
    VecArray brushes;         /* VecBrush */
    RECT viewport;            /* device rectangle the drawing is shown in */
    POINT pan;                /* pan offset in device units */
    VecCamera camera;
    COLORREF backgroundColor;
    int32_t anySelected;
    int32_t viewMode; /* 0: fit with one scale; 1: x and y scaled separately */
    VecPoint scale;
    VecPoint rotation; /* degrees about x, y, z */
    VecPoint translation;
    int32_t polygonMode;  /* stored for engines; not read by the library */
    int32_t useLights;    /* stored for engines; not read by the library */
    int32_t ambientLight; /* stored for engines; not read by the library */
    HPALETTE palette;     /* owned duplicate of the caller's palette, or null */
    void* engineObject;   /* owned by the active engine that made it */
} VecHandle;

/* The slot of the objects array: the largest stored object, 56 bytes (64 in 64-bit code). */
#define VEC_OBJECT_SLOT VEC_ARCH_SIZE(56, 64)

/* ---- View and transform snapshots ---------------------------------------------------------- */

/* Filled by Ko_VecProjectionInit once per drawing pass. */
typedef struct VecProjectionInfo {
    VecCamera camera;
    VecPoint center;
    int32_t halfWidth;
    int32_t halfHeight;
    int32_t panOffsetX;
    int32_t panOffsetY;
    float scaleX; /* device units per drawing unit */
    float scaleY;
    float sinTurn;
    float cosTurn;
    float cosTilt;
    float negSinTilt;
    float sinTurnCosTilt;
    float cosTurnNegSinTilt;
    float sinTurnNegSinTilt;
    float cosTurnCosTilt;
} VecProjectionInfo;

/* Filled by Ko_VecTransformInit or Ko_VecTransformInitEx once per pass. */
typedef struct VecTransformInfo {
    VecPoint center;
    VecPoint scale;
    VecPoint rotation;
    VecPoint translation;
    VecMatrix matrixX;
    VecMatrix matrixY;
    VecMatrix matrixZ;
} VecTransformInfo;

/* ---- Text stream services ------------------------------------------------------------------ */

typedef struct VecParser {
    char* buffer;         /* owned copy of the file's text, zero-terminated, or null */
    int32_t atStart;      /* nonzero: the next read starts at the beginning of buffer */
    int32_t pending;      /* nonzero while a pushed-back integer waits */
    int32_t pendingValue; /* the pushed-back integer */
} VecParser;

/* Called with the buffered bytes. 0 or less: the bytes are done with; n > 0: keep them and grow
 * the buffer by n bytes. */
typedef int32_t(VEC_STDCALL* VecWriterCallback)(void* buffer, int32_t count, int32_t userData);

typedef struct VecWriter {
    VecWriterCallback callback; /* or null */
    int32_t userData;
    int32_t bufferSize;
    int32_t available; /* free bytes, compared unsigned */
    void* buffer;      /* owned block, or null */
    char* cursor;      /* where the next byte goes */
} VecWriter;

/* ---- Enumeration callbacks (C calling convention) ------------------------------------------ */

typedef int32_t(VEC_CDECL* VecObjectCallback)(VecHandle* handle, VecObject* object, int32_t user);
typedef int32_t(VEC_CDECL* VecVertexCallback)(VecHandle* handle, VecPoint* vertex, int32_t user);

/* ---- Engine entry-point contract ----------------------------------------------------------- */

/* An engine library exports these seven under the names Ko_VecEngineInit, Ko_VecEngineDeinit,
 * Ko_VecEngineCreate, Ko_VecEngineFree, Ko_VecEngineSetViewport, Ko_VecEnginePaint and
 * Ko_VecEngineRealize. */
typedef void*(VEC_STDCALL* VecEngineInitProc)(void* engineData, int32_t flags, int32_t* status);
typedef int32_t(VEC_STDCALL* VecEngineDeinitProc)(void* context);
typedef void*(VEC_STDCALL* VecEngineCreateProc)(void* context, HWND window, VecHandle* handle,
                                                int32_t* status);
typedef int32_t(VEC_STDCALL* VecEngineFreeProc)(void* context, void* engineObject);
typedef int32_t(VEC_STDCALL* VecEngineSetViewportProc)(void* context, VecHandle* handle,
                                                       const RECT* viewport);
typedef int32_t(VEC_STDCALL* VecEnginePaintProc)(void* context, HDC dc, VecHandle* handle,
                                                 int32_t fillBackground);
typedef int32_t(VEC_STDCALL* VecEngineRealizeProc)(void* context, HDC dc, VecHandle* handle,
                                                   int32_t bitsPerPixel, int32_t fillBackground);

/* ---- Faithful metafile import ------------------------------------------------------------- */

#define VEC_FORMAT_UNKNOWN 0
#define VEC_FORMAT_WMF 1           /* a Windows metafile */
#define VEC_FORMAT_PLACEABLE_WMF 2 /* a Windows metafile after a 22-byte placeable header */
#define VEC_FORMAT_EMF 3           /* an enhanced metafile */

#define VEC_FRAME_NONE 0      /* no frame: the picture keeps its logical units as pixels */
#define VEC_FRAME_PLACEABLE 1 /* the placeable header's box, in logical units */
#define VEC_FRAME_WINDOW 2    /* the first window origin and extent, in logical units */
#define VEC_FRAME_EMF 3       /* the header's frame, in hundredths of a millimetre */

/* Option flags. By default the frame's corners are marked by two empty texts, so that fitting
 * the drawing places the picture as the platform does, and what falls outside the view (the
 * frame fitted and centred in it) is left out, as it never shows there. */
#define VEC_IMPORT_NO_FRAME 1        /* leave out the frame's marks */
#define VEC_IMPORT_KEEP_OUTSIDE 2    /* keep what falls outside the view */
#define VEC_IMPORT_SPECIFIED_KINDS 4 /* the five specified kinds only: bitmaps passed over */

/* Ko_VecImportMetafile's options. The caller sets size to the bytes it filled in (an older,
 * smaller record is honoured: fields past its size take their defaults). */
typedef struct VecImportOptions {
    int32_t size;
    int32_t flags;      /* VEC_IMPORT_... */
    HDC referenceDC;    /* borrowed: measure text in this device context (MM_TEXT), or null to
                         * measure it in one of the import's own (estimated where none can be
                         * made) */
    int32_t viewWidth;  /* the view the frame is fitted into, in drawing units (0: 800), and
                         * cut at unless VEC_IMPORT_KEEP_OUTSIDE. Paths keep unrounded points and
                         * pens that scale, so that the drawing matches the platform shown
                         * fitted at any size; under VEC_IMPORT_SPECIFIED_KINDS the units are
                         * whole pixels, right when shown fitted at this size */
    int32_t viewHeight; /* 0: 800 */
} VecImportOptions;

typedef struct VecRecordCount {
    int32_t type; /* the record's function (Windows metafile) or type (enhanced metafile) */
    int32_t count;
} VecRecordCount;

#define VEC_REPORT_TYPES 8

/* What an import found. The caller sets size; the library fills only the fields inside it. */
typedef struct VecImportReport {
    int32_t size;
    int32_t format;       /* VEC_FORMAT_... */
    int32_t records;      /* records read, the end record among them */
    int32_t exact;        /* drawn or applied as the platform does */
    int32_t approximated; /* drawn with something the drawing model cannot keep */
    int32_t passedOver;   /* nothing in the drawing model for them, or not known */
    int32_t malformed;    /* of those, records whose contents do not fit inside them */
    /* The types passed over most often with their counts, the most frequent first; zeros after. */
    VecRecordCount passedOverTypes[VEC_REPORT_TYPES];
    int32_t frameKind; /* VEC_FRAME_... */
    RECT frame;        /* the frame the picture was mapped from, in its own units */
    float viewWidth;   /* the frame's size in drawing units (pixels of the view) */
    float viewHeight;
    int32_t overBudget; /* of those passed over, records past the import's memory budget */
} VecImportReport;

/* The imaging kernel's bitmap record (ImagingKernel.h); the library reads width and height. */
struct IkBitmap;

/* ---- Record layout checks ------------------------------------------------------------------ */

/* Each size and offset as VEC_ARCH_SIZE(32-bit code, 64-bit code) where the two differ. */
VEC_STATIC_ASSERT(sizeof(VecPoint) == 16, "VecPoint is 16 bytes");
VEC_STATIC_ASSERT(sizeof(VecMatrix) == 64, "VecMatrix is 64 bytes");
VEC_STATIC_ASSERT(sizeof(VecArray) == VEC_ARCH_SIZE(24, 32), "VecArray is 24 or 32 bytes");
VEC_STATIC_ASSERT(sizeof(VecCamera) == 16, "VecCamera is 16 bytes");
VEC_STATIC_ASSERT(sizeof(LOGPEN) == 16 && sizeof(LOGBRUSH) == VEC_ARCH_SIZE(12, 16) &&
                      sizeof(LOGFONTA) == 60,
                  "GDI descriptions have their Windows sizes");
VEC_STATIC_ASSERT(sizeof(VecPen) == 24, "VecPen is 24 bytes");
VEC_STATIC_ASSERT(sizeof(VecFont) == 68, "VecFont is 68 bytes");
VEC_STATIC_ASSERT(sizeof(VecBrush) == VEC_ARCH_SIZE(20, 24), "VecBrush is 20 or 24 bytes");
VEC_STATIC_ASSERT(sizeof(VecObject) == 16, "object header is 16 bytes");
VEC_STATIC_ASSERT(sizeof(VecLineObject) == 28, "VecLineObject is 28 bytes");
VEC_STATIC_ASSERT(sizeof(VecTextObject) == VEC_ARCH_SIZE(56, 64),
                  "VecTextObject is 56 or 64 bytes");
VEC_STATIC_ASSERT(sizeof(VecPolygonObject) == 40, "VecPolygonObject is 40 bytes");
VEC_STATIC_ASSERT(sizeof(VecEllipticalObject) == 56, "VecEllipticalObject is 56 bytes");
VEC_STATIC_ASSERT(sizeof(VecSplineObject) == VEC_ARCH_SIZE(28, 32),
                  "VecSplineObject is 28 or 32 bytes");
VEC_STATIC_ASSERT(VEC_OBJECT_SLOT >= sizeof(VecTextObject) &&
                      VEC_OBJECT_SLOT >= sizeof(VecEllipticalObject) &&
                      VEC_OBJECT_SLOT == VEC_ARCH_SIZE(56, 64),
                  "an object slot holds every stored object");
VEC_STATIC_ASSERT(sizeof(VecLineInput) == 52, "VecLineInput is 52 bytes");
VEC_STATIC_ASSERT(sizeof(VecTextInput) == VEC_ARCH_SIZE(68, 72), "VecTextInput is 68 or 72 bytes");
VEC_STATIC_ASSERT(sizeof(VecPolygonInput) == 88, "VecPolygonInput is 88 bytes");
VEC_STATIC_ASSERT(sizeof(VecEllipticalInput) == 92, "VecEllipticalInput is 92 bytes");
VEC_STATIC_ASSERT(sizeof(VecSplineInput) == VEC_ARCH_SIZE(28, 32),
                  "VecSplineInput is 28 or 32 bytes");
VEC_STATIC_ASSERT(sizeof(VecStroke) == 24 && sizeof(VecImagePixels) == 32 &&
                      sizeof(VecTextRun) == 12 && sizeof(VecGradientColor) == 8,
                  "blocks of the further kinds");
VEC_STATIC_ASSERT(sizeof(VecPathObject) == VEC_ARCH_SIZE(40, 56) &&
                      sizeof(VecImageObject) == VEC_ARCH_SIZE(48, 56) &&
                      sizeof(VecClipObject) == VEC_ARCH_SIZE(32, 40) &&
                      sizeof(VecPlacedTextObject) == VEC_ARCH_SIZE(52, 56) &&
                      sizeof(VecGradientObject) == VEC_ARCH_SIZE(32, 40),
                  "the further stored objects");
VEC_STATIC_ASSERT(VEC_OBJECT_SLOT >= sizeof(VecPathObject) &&
                      VEC_OBJECT_SLOT >= sizeof(VecImageObject) &&
                      VEC_OBJECT_SLOT >= sizeof(VecPlacedTextObject),
                  "an object slot holds the further kinds");
VEC_STATIC_ASSERT(offsetof(VecPathObject, vertexIndices) == VEC_ARCH_SIZE(20, 24) &&
                      offsetof(VecClipObject, vertexIndices) == VEC_ARCH_SIZE(20, 24) &&
                      offsetof(VecPathObject, stroke) == VEC_ARCH_SIZE(36, 48) &&
                      offsetof(VecImageObject, pixels) == VEC_ARCH_SIZE(44, 48) &&
                      offsetof(VecPlacedTextObject, run) == 48 &&
                      offsetof(VecGradientObject, meshCount) == VEC_ARCH_SIZE(28, 32),
                  "fields of the further stored objects");
VEC_STATIC_ASSERT(sizeof(VecPathInput) == VEC_ARCH_SIZE(44, 64) &&
                      sizeof(VecImageInput) == VEC_ARCH_SIZE(112, 120) &&
                      sizeof(VecClipInput) == VEC_ARCH_SIZE(36, 48) &&
                      sizeof(VecPlacedTextInput) == VEC_ARCH_SIZE(72, 80) &&
                      sizeof(VecGradientInput) == VEC_ARCH_SIZE(40, 56),
                  "input records of the further kinds");
VEC_STATIC_ASSERT(sizeof(VecHandle) == VEC_ARCH_SIZE(304, 352), "VecHandle is 304 or 352 bytes");
VEC_STATIC_ASSERT(sizeof(VecParser) == VEC_ARCH_SIZE(16, 24), "VecParser is 16 or 24 bytes");
VEC_STATIC_ASSERT(sizeof(VecWriter) == VEC_ARCH_SIZE(24, 40), "VecWriter is 24 or 40 bytes");
VEC_STATIC_ASSERT(sizeof(VecImportOptions) == VEC_ARCH_SIZE(20, 24),
                  "VecImportOptions is 20 or 24 bytes");
VEC_STATIC_ASSERT(sizeof(VecRecordCount) == 8, "VecRecordCount is 8 bytes");
VEC_STATIC_ASSERT(sizeof(VecImportReport) == 124, "VecImportReport is 124 bytes");
VEC_STATIC_ASSERT(offsetof(VecImportOptions, referenceDC) == 8 &&
                      offsetof(VecImportOptions, viewWidth) == VEC_ARCH_SIZE(12, 16),
                  "VecImportOptions fields");
VEC_STATIC_ASSERT(offsetof(VecImportReport, passedOverTypes) == 28 &&
                      offsetof(VecImportReport, frameKind) == 92 &&
                      offsetof(VecImportReport, frame) == 96,
                  "VecImportReport fields");
VEC_STATIC_ASSERT(sizeof(VecProjectionInfo) == 88, "VecProjectionInfo is 88 bytes");
VEC_STATIC_ASSERT(sizeof(VecTransformInfo) == 256, "VecTransformInfo is 256 bytes");

VEC_STATIC_ASSERT(offsetof(VecHandle, minPoint) == 12 && offsetof(VecHandle, center) == 44 &&
                      offsetof(VecHandle, bindVerticesMode) == 60,
                  "VecHandle bounding box fields");
VEC_STATIC_ASSERT(offsetof(VecHandle, objects) == 64 &&
                      offsetof(VecHandle, vertices) == VEC_ARCH_SIZE(88, 96) &&
                      offsetof(VecHandle, pens) == VEC_ARCH_SIZE(112, 128) &&
                      offsetof(VecHandle, fonts) == VEC_ARCH_SIZE(136, 160) &&
                      offsetof(VecHandle, brushes) == VEC_ARCH_SIZE(160, 192),
                  "VecHandle arrays");
VEC_STATIC_ASSERT(offsetof(VecHandle, viewport) == VEC_ARCH_SIZE(184, 224) &&
                      offsetof(VecHandle, pan) == VEC_ARCH_SIZE(200, 240) &&
                      offsetof(VecHandle, camera) == VEC_ARCH_SIZE(208, 248) &&
                      offsetof(VecHandle, backgroundColor) == VEC_ARCH_SIZE(224, 264),
                  "VecHandle view fields");
VEC_STATIC_ASSERT(offsetof(VecHandle, scale) == VEC_ARCH_SIZE(236, 276) &&
                      offsetof(VecHandle, rotation) == VEC_ARCH_SIZE(252, 292) &&
                      offsetof(VecHandle, translation) == VEC_ARCH_SIZE(268, 308) &&
                      offsetof(VecHandle, polygonMode) == VEC_ARCH_SIZE(284, 324),
                  "VecHandle transform fields");
VEC_STATIC_ASSERT(offsetof(VecHandle, palette) == VEC_ARCH_SIZE(296, 336) &&
                      offsetof(VecHandle, engineObject) == VEC_ARCH_SIZE(300, 344),
                  "VecHandle palette and engine object");
VEC_STATIC_ASSERT(offsetof(VecArray, data) == VEC_ARCH_SIZE(20, 24), "VecArray data");
VEC_STATIC_ASSERT(offsetof(VecTextObject, extent) == 32 &&
                      offsetof(VecTextObject, text) == VEC_ARCH_SIZE(52, 56),
                  "VecTextObject fields");
VEC_STATIC_ASSERT(offsetof(VecEllipticalObject, radii) == 32 &&
                      offsetof(VecEllipticalObject, brush) == 52,
                  "VecEllipticalObject fields");
VEC_STATIC_ASSERT(offsetof(VecSplineObject, vertexIndices) == 16 &&
                      offsetof(VecSplineObject, pointCount) == VEC_ARCH_SIZE(20, 24),
                  "VecSplineObject fields");
VEC_STATIC_ASSERT(offsetof(VecTextInput, extent) == 44 && offsetof(VecTextInput, text) == 64,
                  "VecTextInput fields");
VEC_STATIC_ASSERT(offsetof(VecEllipticalInput, fullEllipse) == 64 &&
                      offsetof(VecEllipticalInput, radii) == 68,
                  "VecEllipticalInput fields");
VEC_STATIC_ASSERT(offsetof(VecProjectionInfo, scaleX) == 48, "VecProjectionInfo fields");
VEC_STATIC_ASSERT(offsetof(VecTransformInfo, matrixX) == 64, "VecTransformInfo fields");
VEC_STATIC_ASSERT(offsetof(VecParser, atStart) == VEC_ARCH_SIZE(4, 8) &&
                      offsetof(VecWriter, buffer) == VEC_ARCH_SIZE(16, 24) &&
                      offsetof(VecWriter, cursor) == VEC_ARCH_SIZE(20, 32),
                  "VecParser and VecWriter fields");

/* ---- Drawing handle (ordinals 100 to 107, 139 to 144, 149, 150) ---------------------------- */

VEC_DECL int32_t VEC_STDCALL Ko_VecInit(VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecFree(VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecCopy(VecHandle* destination, const VecHandle* source);
VEC_DECL int32_t VEC_STDCALL Ko_VecIs3D(const VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetBackgroundColor(VecHandle* handle, COLORREF color);
VEC_DECL COLORREF VEC_STDCALL Ko_VecGetBackgroundColor(const VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetViewMode(VecHandle* handle, int32_t mode);
VEC_DECL int32_t VEC_STDCALL Ko_VecGetViewMode(const VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetPolygonMode(VecHandle* handle, int32_t mode);
VEC_DECL int32_t VEC_STDCALL Ko_VecGetPolygonMode(const VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetUseLights(VecHandle* handle, int32_t useLights);
VEC_DECL int32_t VEC_STDCALL Ko_VecGetUseLights(const VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetAmbientLight(VecHandle* handle, int32_t ambientLight);
VEC_DECL int32_t VEC_STDCALL Ko_VecGetAmbientLight(const VecHandle* handle);
/* The handle keeps a duplicate; the caller keeps and releases its own palette. */
VEC_DECL int32_t VEC_STDCALL Ko_VecSetPalette(VecHandle* handle, HPALETTE palette);
/* Still owned by the handle. */
VEC_DECL HPALETTE VEC_STDCALL Ko_VecGetPalette(const VecHandle* handle);

/* ---- Growable arrays (ordinals 200 to 205) ------------------------------------------------- */

VEC_DECL void VEC_STDCALL Ko_VecArrayReset(VecArray* array, int32_t elementSize, int32_t growBy);
VEC_DECL void VEC_STDCALL Ko_VecArrayFree(VecArray* array);
/* The destination must hold no block. */
VEC_DECL int32_t VEC_STDCALL Ko_VecArrayCopy(VecArray* destination, const VecArray* source);
VEC_DECL int32_t VEC_STDCALL Ko_VecArrayAdd(VecArray* array, const void* element, uint32_t length);
/* The address stays valid until the array next changes. */
VEC_DECL void* VEC_STDCALL Ko_VecArrayGet(const VecArray* array, int32_t index);
VEC_DECL int32_t VEC_STDCALL Ko_VecArrayRemove(VecArray* array, int32_t index);

/* ---- Pens, fonts and brushes (ordinals 239 to 241, 248 to 250) ----------------------------- */

VEC_DECL int32_t VEC_STDCALL Ko_VecAddPen(VecHandle* handle, const VecPen* pen);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddFont(VecHandle* handle, const VecFont* font);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddBrush(VecHandle* handle, const VecBrush* brush);
VEC_DECL int32_t VEC_STDCALL Ko_VecRemovePen(VecHandle* handle, int32_t index);
VEC_DECL int32_t VEC_STDCALL Ko_VecRemoveFont(VecHandle* handle, int32_t index);
VEC_DECL int32_t VEC_STDCALL Ko_VecRemoveBrush(VecHandle* handle, int32_t index);

/* ---- Building and removing objects (ordinals 242 to 247, 251) ------------------------------ */

VEC_DECL int32_t VEC_STDCALL Ko_VecAddLine(VecHandle* handle, const VecLineInput* line);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddText(VecHandle* handle, const VecTextInput* text);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddPolygon(VecHandle* handle, const VecPolygonInput* polygon);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddElliptical(VecHandle* handle,
                                                 const VecEllipticalInput* elliptical);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddSpline(VecHandle* handle, const VecSplineInput* spline);
VEC_DECL int32_t VEC_STDCALL Ko_VecCreateObjects(VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecRemoveObject(VecHandle* handle, int32_t index);

/* ---- Enumeration, selection and deletion (ordinals 131 to 135) ----------------------------- */

VEC_DECL int32_t VEC_STDCALL Ko_VecEnumObjects(VecHandle* handle, VecObjectCallback callback,
                                               int32_t user);
VEC_DECL int32_t VEC_STDCALL Ko_VecEnumVertices(VecHandle* handle, VecVertexCallback callback,
                                                int32_t user);
VEC_DECL int32_t VEC_STDCALL Ko_VecDeleteObjects(VecHandle* handle, const VecObject* object,
                                                 int32_t selectedOnly);
VEC_DECL int32_t VEC_STDCALL Ko_VecSelectObject(VecHandle* handle, VecObject* object,
                                                int32_t select);
VEC_DECL int32_t VEC_STDCALL Ko_VecIsObjectSelected(const VecHandle* handle,
                                                    const VecObject* object);

/* ---- Point and matrix arithmetic (ordinals 218 to 236) ------------------------------------- */

VEC_DECL float VEC_STDCALL Ko_VecSin(int32_t degrees);
VEC_DECL float VEC_STDCALL Ko_VecCos(int32_t degrees);
VEC_DECL void VEC_STDCALL Ko_VecPointReset(VecPoint* point);
VEC_DECL int32_t VEC_STDCALL Ko_VecPointIsEqual(const VecPoint* a, const VecPoint* b);
VEC_DECL void VEC_STDCALL Ko_VecPointCopy(VecPoint* destination, const VecPoint* source);
VEC_DECL void VEC_STDCALL Ko_VecPointNormalize(VecPoint* point);
VEC_DECL float VEC_STDCALL Ko_VecPointMagnitude(const VecPoint* point);
VEC_DECL void VEC_STDCALL Ko_VecPointCross(VecPoint* result, const VecPoint* a, const VecPoint* b);
VEC_DECL void VEC_STDCALL Ko_VecPointGetNormal(VecPoint* result, const VecPoint* p1,
                                               const VecPoint* p2, const VecPoint* p3);
VEC_DECL void VEC_STDCALL Ko_VecMatrixReset(VecMatrix* matrix);
VEC_DECL void VEC_STDCALL Ko_VecMatrixSet(VecMatrix* matrix, float m0, float m1, float m2, float m3,
                                          float m4, float m5, float m6, float m7, float m8,
                                          float m9, float m10, float m11, float m12, float m13,
                                          float m14, float m15);
VEC_DECL void VEC_STDCALL Ko_VecMatrixCopy(VecMatrix* destination, const VecMatrix* source);
VEC_DECL void VEC_STDCALL Ko_VecMatrixIdentity(VecMatrix* matrix);
VEC_DECL void VEC_STDCALL Ko_VecMatrixRotateZ(VecMatrix* matrix, int32_t degrees);
VEC_DECL void VEC_STDCALL Ko_VecMatrixScale(VecMatrix* matrix, const VecPoint* scale);
/* result = b x a: a point transformed by the result goes through b first, then a. */
VEC_DECL void VEC_STDCALL Ko_VecMatrixMultiply(VecMatrix* result, const VecMatrix* a,
                                               const VecMatrix* b);
VEC_DECL void VEC_STDCALL Ko_VecMatrixMulByVector(VecPoint* result, const VecMatrix* matrix,
                                                  const VecPoint* vector);
VEC_DECL void VEC_STDCALL Ko_VecMatrixInverse(VecMatrix* result, const VecMatrix* matrix);
VEC_DECL void VEC_STDCALL Ko_VecRotationTransform(VecMatrix* matrix, const VecPoint* axis,
                                                  int32_t degrees);

/* ---- View parameters and projection (ordinals 110 to 114, 238, 255 to 261) ----------------- */

VEC_DECL int32_t VEC_STDCALL Ko_VecSetPan(VecHandle* handle, int32_t x, int32_t y);
VEC_DECL void VEC_STDCALL Ko_VecGetPan(const VecHandle* handle, POINT* pan);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetCamera(VecHandle* handle, const VecCamera* camera);
/* Writes turn, tilt and zoom; size is left to the caller. */
VEC_DECL void VEC_STDCALL Ko_VecGetCamera(const VecHandle* handle, VecCamera* camera);
VEC_DECL int32_t VEC_STDCALL Ko_VecLogicalToPhysical(const VecHandle* handle, POINT* device,
                                                     const VecPoint* point);
/* width and height are read as the requested size and written with the fitted size. */
VEC_DECL void VEC_STDCALL Ko_VecGetSize(const VecHandle* handle, int32_t mode, uint32_t* width,
                                        uint32_t* height);
VEC_DECL void VEC_STDCALL Ko_VecProjectionInit(VecProjectionInfo* info, const VecHandle* handle);
VEC_DECL void VEC_STDCALL Ko_VecProjection(const VecProjectionInfo* info, POINT* device,
                                           const VecPoint* point);
VEC_DECL int32_t VEC_STDCALL Ko_VecProjectionLine(const VecHandle* handle,
                                                  const VecProjectionInfo* projection,
                                                  const VecTransformInfo* transform,
                                                  const VecLineObject* object, VecLineInput* out);
VEC_DECL int32_t VEC_STDCALL Ko_VecProjectionText(const VecHandle* handle,
                                                  const VecProjectionInfo* projection,
                                                  const VecTransformInfo* transform,
                                                  const VecTextObject* object, VecTextInput* out);
VEC_DECL int32_t VEC_STDCALL Ko_VecProjectionPolygon(const VecHandle* handle,
                                                     const VecProjectionInfo* projection,
                                                     const VecTransformInfo* transform,
                                                     const VecPolygonObject* object,
                                                     VecPolygonInput* out, VecPoint* normal);
VEC_DECL int32_t VEC_STDCALL Ko_VecProjectionElliptical(const VecHandle* handle,
                                                        const VecProjectionInfo* projection,
                                                        const VecTransformInfo* transform,
                                                        const VecEllipticalObject* object,
                                                        VecEllipticalInput* out);
/* On success out->points is a kernel block the caller releases with IkFree. */
VEC_DECL int32_t VEC_STDCALL Ko_VecProjectionSpline(const VecHandle* handle,
                                                    const VecProjectionInfo* projection,
                                                    const VecTransformInfo* transform,
                                                    const VecSplineObject* object,
                                                    VecSplineInput* out);

/* ---- Paths, images, clips, placed texts and gradients (ordinals 320 to 326) -------------- */

/* Each adds one object after the others from an input record of its kind, sharing its points'
 * vertices as the binding mode says, and returns VEC_OK; VEC_ERR_PARAM for a null or malformed
 * input (a count below its least, a sub-path without a segment, a Bezier segment short of
 * points, an unknown point type, mode or operation, a pen, font or brush the drawing does not
 * have, a stroke whose size or dashes do not fit, pixels or a source rectangle that do not fit
 * their size, a mesh position past the vertices, a restore without a save open before it) or a
 * frozen drawing; VEC_ERR_FAILURE when memory runs out. Any failure leaves the drawing as it
 * was. */
VEC_DECL int32_t VEC_STDCALL Ko_VecAddPath(VecHandle* handle, const VecPathInput* path);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddImage(VecHandle* handle, const VecImageInput* image);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddClip(VecHandle* handle, const VecClipInput* clip);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddPlacedText(VecHandle* handle, const VecPlacedTextInput* text);
VEC_DECL int32_t VEC_STDCALL Ko_VecAddGradient(VecHandle* handle, const VecGradientInput* gradient);
/* The drawing coordinates of the object's vertices in the order of its record's fields (a
 * path's and clip's in outline order, an image's three corners, a gradient's vertices, and for
 * the first five kinds the vertices their fields name), each with its fourth field 0, as many
 * as capacity holds: returns how many the object has (0 or more), or VEC_ERR_PARAM for a null
 * handle or object, a negative capacity, an object not in the drawing or one naming a vertex
 * the drawing lacks. points may be null with capacity 0. */
VEC_DECL int32_t VEC_STDCALL Ko_VecGetObjectPoints(const VecHandle* handle, const VecObject* object,
                                                   VecPoint* points, int32_t capacity);
/* The same points as the view shows them, in device coordinates (Ko_VecProjection of each after
 * the transform, as floats holding whole numbers, z 0); VEC_ERR_PARAM as above and for a null
 * projection or transform. */
VEC_DECL int32_t VEC_STDCALL Ko_VecProjectionPoints(const VecHandle* handle,
                                                    const VecProjectionInfo* projection,
                                                    const VecTransformInfo* transform,
                                                    const VecObject* object, VecPoint* points,
                                                    int32_t capacity);

/* ---- Transforms and binding mode (ordinals 117 to 124, 151, 252 to 254) -------------------- */

VEC_DECL void VEC_STDCALL Ko_VecTransformInit(VecTransformInfo* info, const VecHandle* handle);
VEC_DECL void VEC_STDCALL Ko_VecTransformInitEx(VecTransformInfo* info, const VecPoint* scale,
                                                const VecPoint* rotation,
                                                const VecPoint* translation,
                                                const VecPoint* center);
VEC_DECL void VEC_STDCALL Ko_VecTransform(const VecTransformInfo* info, VecPoint* result,
                                          const VecPoint* point);
/* With object null and selectedOnly 0 these set the drawing's own value; otherwise they edit
 * the vertices of the object and, with selectedOnly, of the selected objects. */
VEC_DECL int32_t VEC_STDCALL Ko_VecSetTranslation(VecHandle* handle, const VecPoint* offset,
                                                  const VecObject* object, int32_t selectedOnly);
VEC_DECL void VEC_STDCALL Ko_VecGetTranslation(const VecHandle* handle, VecPoint* translation);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetRotation(VecHandle* handle, const VecPoint* angles,
                                               const VecObject* object, const VecPoint* pivot,
                                               int32_t selectedOnly);
VEC_DECL void VEC_STDCALL Ko_VecGetRotation(const VecHandle* handle, VecPoint* rotation);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetScale(VecHandle* handle, const VecPoint* factors,
                                            const VecObject* object, const VecPoint* pivot,
                                            int32_t selectedOnly);
VEC_DECL void VEC_STDCALL Ko_VecGetScale(const VecHandle* handle, VecPoint* scale);
VEC_DECL int32_t VEC_STDCALL Ko_VecApplyTransformation(VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetBindVerticesMode(VecHandle* handle, int32_t mode);
VEC_DECL int32_t VEC_STDCALL Ko_VecGetBindVerticesMode(const VecHandle* handle);

/* ---- Rendering engines, painting and device-context rendering (126 to 130, 108, 109, 237) -- */

VEC_DECL int32_t VEC_STDCALL Ko_VecSetEngine(void* engineData, int32_t engine, int32_t flags);
VEC_DECL int32_t VEC_STDCALL Ko_VecGetEngine(void);
VEC_DECL int32_t VEC_STDCALL Ko_VecRealizeDC(HDC dc, VecHandle* handle, int32_t fillBackground);
VEC_DECL int32_t VEC_STDCALL Ko_VecAttachToWindow(HWND window, VecHandle* handle);
VEC_DECL int32_t VEC_STDCALL Ko_VecSetViewport(VecHandle* handle, const RECT* viewport);
VEC_DECL void VEC_STDCALL Ko_VecGetViewport(const VecHandle* handle, RECT* viewport);
VEC_DECL int32_t VEC_STDCALL Ko_VecPaint(HDC dc, VecHandle* handle, int32_t fillBackground);
VEC_DECL int32_t VEC_STDCALL Ko_VecRealize(struct IkBitmap* bitmap, VecHandle* handle,
                                           int32_t fillBackground);

/* ---- Hit testing, extents and containment (ordinals 115, 116, 136 to 138) ------------------ */

/* The further kinds in these four: Ko_VecHitTest hits a path, image, placed text or gradient
 * where its drawn figure (as the picks below measure it, fills included) comes within a pixel of
 * the point, and never a clip object; where a clip hides an object of any kind at the point, it
 * is not hit there, and when memory for following the clips runs out nothing is hit. The extents
 * and containment take a path's points (control points included, which hold its curves), an
 * image's four corners (the fourth completing the parallelogram), a placed text's box as the
 * picks estimate it, and a gradient's mesh corners (a rectangle's four); a clip object has no
 * points: alone it gives the empty rectangle and leaves the box unwritten, and it is never
 * inside. */

/* The address of the hit object's record, valid until the object array next changes. */
VEC_DECL VecObject* VEC_STDCALL Ko_VecHitTest(VecHandle* handle, const POINT* point);
VEC_DECL void VEC_STDCALL Ko_VecGetObjectParallelogram(const VecHandle* handle,
                                                       const VecObject* object,
                                                       int32_t selectedOnly, VecPoint* minPoint,
                                                       VecPoint* maxPoint);
VEC_DECL void VEC_STDCALL Ko_VecGetObjectRect(const VecHandle* handle, const VecObject* object,
                                              int32_t selectedOnly, RECT* rect);
VEC_DECL int32_t VEC_STDCALL Ko_VecIsObjectInsideRect(const VecHandle* handle,
                                                      const VecObject* object, const RECT* rect);
VEC_DECL int32_t VEC_STDCALL Ko_VecIsObjectInsideParallelogram(const VecHandle* handle,
                                                               const VecObject* object,
                                                               const VecPoint* corner1,
                                                               const VecPoint* corner2);

/* ---- Picking: the pick query, the band query and the pick index (ordinals 310 to 314) ------ */

/* These measure what the renderer paints: a line, outline, arc or curve where its pen draws it,
 * as wide as the pen (half a pixel each side at least, round at the ends); the inside of a
 * polygon or whole ellipse whose brush fills it (a hollow brush does not); a text's box at its
 * angle; splines along the curve. Objects the renderer does not draw in the view (texts and
 * elliptical objects outside the face-on view, a null pen without a fill) are never found.
 * Device coordinates are pixel centres. The platform paints a little beyond the ideal figure,
 * so a pick allows a margin beyond the tolerance: half a pixel for one-pixel pens and fills,
 * 1.5 pixels for texts, 1.75 for wider pens and two for splines and paths with curves. Bands
 * test the figure itself.
 * A text's box is its extent: descenders reach below a box as high as the character height.
 *
 * The further kinds: a path's fill by its fill rule (every sub-path closed for it) where its
 * brush fills, and its outline (open sub-paths left open, curves flattened in device pixels) as
 * wide as its cosmetic pen, round at ends and corners, or as its geometric stroke's width times
 * the view's scale (at least a pixel) with the stroke's caps and joins (a miter over its limit
 * bevelled; the joins between the chords of a curve round); dashes are not followed, so the
 * gaps of a dashed outline are found as its dashes are. An image's parallelogram, whatever its
 * raster operation and alpha. A placed text's box along its baseline, turned by its
 * escapement, in the face-on view only: as long as its advances reach, or without advances
 * half an em a character (its width a character when it gives one), from 0.9 em above the
 * baseline to 0.22 em below it (a positive height is the cell of 1.12 em), placed by its
 * alignment: an estimate, not the face's own metrics. A gradient's meshes. A clip object is
 * never found itself, nor held by a pick index; an object counts only where the clip in force
 * for it lets it show: a point the clip hides never finds it (the tolerance does not reach
 * across the clip's edge), and a band finds it only where a pixel centre of the band inside the
 * viewport, on its figure, shows (a band inside which it lies wholly holds it when some of it
 * shows there).
 * Following the clips takes one block of the imaging kernel per query: VEC_ERR_FAILURE when it
 * cannot be had. */

#define VEC_PICK_NEAREST 0 /* the nearest object only */
#define VEC_PICK_ALL 1     /* every object within the tolerance, nearest first */

#define VEC_BAND_INSIDE 0   /* objects painted wholly inside the band */
#define VEC_BAND_TOUCHING 1 /* objects of which anything painted meets the band */

#define VEC_BAND_RECT 0          /* the band is `rect` */
#define VEC_BAND_PARALLELOGRAM 1 /* the band is spanned by `corners` */

typedef struct VecPickHit {
    int32_t size;      /* 16 (24 in 64-bit code), written by the library */
    int32_t index;     /* the object's index in the drawing's objects array */
    VecObject* object; /* its record, valid until the object array next changes */
    float distance;    /* device pixels from the point to what is painted; 0 on or inside it */
} VecPickHit;

typedef struct VecPickQuery {
    int32_t size;     /* 32; 40 in 64-bit code */
    POINT point;      /* device point */
    float tolerance;  /* device pixels, finite, 0 or more */
    int32_t mode;     /* VEC_PICK_NEAREST or VEC_PICK_ALL */
    VecPickHit* hits; /* borrowed: room for capacity hits, filled nearest first (among objects
                         equally near, the one drawn last first) */
    int32_t capacity; /* at least 1 for VEC_PICK_NEAREST; 0 with VEC_PICK_ALL only counts */
    int32_t found;    /* written: the objects within the tolerance (1 at most when nearest),
                         also those beyond capacity */
} VecPickQuery;

typedef struct VecBandQuery {
    int32_t size;        /* 88; 96 in 64-bit code */
    int32_t mode;        /* VEC_BAND_INSIDE or VEC_BAND_TOUCHING */
    int32_t shape;       /* VEC_BAND_RECT or VEC_BAND_PARALLELOGRAM */
    RECT rect;           /* the pixels left to right - 1 and top to bottom - 1, as PtInRect has
                            them; an empty rectangle holds nothing */
    VecPoint corners[3]; /* three consecutive corners of a parallelogram, device x and y (z and
                            the fourth word unread); the fourth is corners[0] + corners[2] -
                            corners[1]; one without area holds nothing */
    int32_t* indices;    /* borrowed: room for capacity object indices, filled in ascending order
                            with the lowest that qualify */
    int32_t capacity;    /* 0 only counts */
    int32_t found;       /* written: the objects that qualify, also those beyond capacity */
} VecBandQuery;

/* A spatial index over the device boxes of a drawing's objects as one view shows them, owned by
 * the caller like a prepared statement: a query that takes it visits only the objects near the
 * point or band instead of every object, and answers what the full scan answers. It is valid
 * until the caller changes the drawing or its view; the records are public, so the library
 * cannot notice every change itself: after any change, build it again. A query through an index
 * built for another drawing, for another object count or for another view fails with
 * VEC_ERR_PARAM; changed vertices, resources or records are not noticed. */
typedef struct VecPickIndex {
    int32_t size;            /* 20; 32 in 64-bit code */
    const VecHandle* handle; /* borrowed: the drawing it was built from, or null */
    int32_t objectCount;     /* the drawing's object count when it was built */
    int32_t entryCount;      /* the objects it holds: those the view paints */
    void* data;              /* owned block of the imaging kernel, or null */
} VecPickIndex;

VEC_STATIC_ASSERT(sizeof(VecPickHit) == VEC_ARCH_SIZE(16, 24), "VecPickHit is 16 or 24 bytes");
VEC_STATIC_ASSERT(sizeof(VecPickQuery) == VEC_ARCH_SIZE(32, 40), "VecPickQuery is 32 or 40 bytes");
VEC_STATIC_ASSERT(sizeof(VecBandQuery) == VEC_ARCH_SIZE(88, 96), "VecBandQuery is 88 or 96 bytes");
VEC_STATIC_ASSERT(sizeof(VecPickIndex) == VEC_ARCH_SIZE(20, 32), "VecPickIndex is 20 or 32 bytes");
VEC_STATIC_ASSERT(offsetof(VecPickHit, distance) == VEC_ARCH_SIZE(12, 16) &&
                      offsetof(VecPickQuery, hits) == VEC_ARCH_SIZE(20, 24) &&
                      offsetof(VecPickQuery, found) == VEC_ARCH_SIZE(28, 36) &&
                      offsetof(VecBandQuery, corners) == 28 &&
                      offsetof(VecBandQuery, found) == VEC_ARCH_SIZE(84, 92) &&
                      offsetof(VecPickIndex, data) == VEC_ARCH_SIZE(16, 24),
                  "pick and band query fields");

/* The objects whose painted figure passes within the tolerance of the point, with index null by
 * a scan of every object, or through an index built for this drawing and view. VEC_OK (a frozen
 * drawing finds nothing), VEC_ERR_PARAM for a null or invalid argument or an index that does not
 * fit, VEC_ERR_FAILURE when memory for following the drawing's clips runs out. */
VEC_DECL int32_t VEC_STDCALL Ko_VecPick(const VecHandle* handle, const VecPickIndex* index,
                                        VecPickQuery* query);
/* The objects inside or touching the band; otherwise as Ko_VecPick. */
VEC_DECL int32_t VEC_STDCALL Ko_VecPickBand(const VecHandle* handle, const VecPickIndex* index,
                                            VecBandQuery* query);
/* An empty index, as Ko_VecPickIndexFree leaves one. */
VEC_DECL int32_t VEC_STDCALL Ko_VecPickIndexInit(VecPickIndex* index);
/* Builds the index of the drawing as its view now shows it (empty for a frozen drawing),
 * replacing what the record held. VEC_ERR_FAILURE when memory runs out: the record is then as it
 * was. The record must be initialised (Ko_VecPickIndexInit) before its first build. */
VEC_DECL int32_t VEC_STDCALL Ko_VecPickIndexBuild(VecPickIndex* index, const VecHandle* handle);
/* Releases the index's block; the record is left empty. */
VEC_DECL int32_t VEC_STDCALL Ko_VecPickIndexFree(VecPickIndex* index);

/* ---- Metafiles (ordinals 145 to 148, 300 and 301) ------------------------------------------ */

/* The returned metafile is the caller's (DeleteMetaFile / DeleteEnhMetaFile). A drawing of the
 * first five kinds is recorded into a Windows metafile, and its enhanced form made from that
 * recording. A drawing that holds any of the further kinds has its enhanced form recorded
 * directly, with the same 800 x 800 window and viewport, so that paths, clips, alpha and
 * gradients are kept; its Windows form says them in that format's records (polygons and
 * polylines with the fill mode, STRETCHDIB, EXTTEXTOUT with advances, clip rectangles and
 * regions, gradients as solid bands and triangles), as the README's object kinds say. */
VEC_DECL HMETAFILE VEC_STDCALL Ko_VecConvertToWMF(HDC dc, VecHandle* handle);
VEC_DECL HENHMETAFILE VEC_STDCALL Ko_VecConvertToEMF(HDC dc, VecHandle* handle);
/* The handle is initialised first: free a drawing it holds before importing into it. */
VEC_DECL int32_t VEC_STDCALL Ko_VecConvertFromWMF(HDC dc, VecHandle* handle, HMETAFILE metafile);
VEC_DECL int32_t VEC_STDCALL Ko_VecConvertFromEMF(HDC dc, VecHandle* handle, HENHMETAFILE metafile);

/* Reads the bytes of a Windows metafile (with or without its placeable header) or of an
 * enhanced metafile, told apart by their content, and replays them as the platform plays
 * them. options and report may be null. On success the handle holds the new drawing and what
 * it held before is forgotten, not released (free it first); on any failure the handle is left
 * exactly as it was. VEC_ERR_READ: the bytes are not a sound metafile. */
VEC_DECL int32_t VEC_STDCALL Ko_VecImportMetafile(VecHandle* handle, const void* bytes,
                                                  int32_t size, const VecImportOptions* options,
                                                  VecImportReport* report);
/* The same from an imaging-kernel file handle (IkFileOpen), from its position to its end. */
VEC_DECL int32_t VEC_STDCALL Ko_VecImportMetafileFile(VecHandle* handle, int32_t file,
                                                      const VecImportOptions* options,
                                                      VecImportReport* report);

/* ---- Native drawing into images and PDF (native builds only; ordinals 330 to 331) ---------- */

/* The native builds (Linux, no Windows) draw a drawing without GDI, with Cairo: into a caller's
 * 32-bit image and into a PDF page. The picture is that of Ko_VecRealizeDC in a viewport of the
 * image's size at (0, 0): the same view (transform, projection, camera, pan), every kind of
 * object, clips, selection style and markers; the handle's own viewport is neither read nor
 * changed. The Windows DLL does not have these two. */

/* Smooth edges and text. Without it edges are hard, as GDI draws them, so that a picture can be
 * compared with the GDI renderer's pixel by pixel. */
#define VEC_NATIVE_ANTIALIAS 0x0001
/* Fill the image or page with the drawing's background colour before drawing; without it what
 * the caller's pixels hold (or the PDF's empty page) stays under the drawing. */
#define VEC_NATIVE_FILL_BACKGROUND 0x0002

/* pixels: width x height pixels of 4 bytes, bytesPerLine apart (at least 4 x width), top row
 * first, each pixel premultiplied B, G, R, A in memory (Cairo's ARGB32 on little-endian
 * machines). VEC_ERR_PARAM for a null handle or pixels, a size below 1 or above 32 767, or too
 * small a bytesPerLine; VEC_ERR_MEMORY when the renderer's memory runs out (the pixels may then
 * hold part of the picture); VEC_ERR_FAILURE when Cairo refuses. */
VEC_DECL int32_t VEC_STDCALL Ko_VecRenderPixels(VecHandle* handle, void* pixels, int32_t width,
                                                int32_t height, int32_t bytesPerLine,
                                                int32_t flags);

/* The PDF's bytes, in pieces, in order; an answer other than VEC_OK stops the writing, and
 * Ko_VecRenderPdf returns it. */
typedef int32_t(VEC_STDCALL* VecBytesSink)(void* user, const void* bytes, uint32_t count);

/* One PDF page of width x height points, the drawing on it as Ko_VecRenderPixels draws it into
 * an image of width x height pixels (vectors and text stay vectors). */
VEC_DECL int32_t VEC_STDCALL Ko_VecRenderPdf(VecHandle* handle, VecBytesSink sink, void* user,
                                             double width, double height, int32_t flags);

/* ---- Line parser (ordinals 206 to 213) ----------------------------------------------------- */

VEC_DECL void VEC_STDCALL Ko_VecParserReset(VecParser* parser);
/* file is an imaging-kernel file handle; the rest of the file from its position is read. */
VEC_DECL int32_t VEC_STDCALL Ko_VecParserOpen(VecParser* parser, int32_t file);
VEC_DECL int32_t VEC_STDCALL Ko_VecParserClose(VecParser* parser);
VEC_DECL int32_t VEC_STDCALL Ko_VecParserGetInteger(VecParser* parser, int32_t* value);
VEC_DECL int32_t VEC_STDCALL Ko_VecParserGetFloat(VecParser* parser, float* value);
/* text must hold the longest line and its terminating zero. */
VEC_DECL int32_t VEC_STDCALL Ko_VecParserGetString(VecParser* parser, char* text);
VEC_DECL int32_t VEC_STDCALL Ko_VecParserGetText(VecParser* parser, char* text);
VEC_DECL int32_t VEC_STDCALL Ko_VecParserPushBackInteger(VecParser* parser, int32_t value);

/* ---- Buffered writer (ordinals 214 to 217) ------------------------------------------------- */

VEC_DECL void VEC_STDCALL Ko_VecWriterReset(VecWriter* writer);
VEC_DECL int32_t VEC_STDCALL Ko_VecWriterOpen(VecWriter* writer, int32_t size,
                                              VecWriterCallback callback, int32_t userData);
VEC_DECL int32_t VEC_STDCALL Ko_VecWriterAdd(VecWriter* writer, const void* data, uint32_t length);
VEC_DECL int32_t VEC_STDCALL Ko_VecWriterClose(VecWriter* writer);

#ifdef __cplusplus
}
#endif

#endif /* KOVEC_H */
