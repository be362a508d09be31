/* picture_check.h: a small drawing of every kind (lines, a filled polygon, an ellipse, an arc, a
 * text and a spline) rendered into a bitmap of the imaging kernel, exported as an enhanced
 * metafile and imported again with the faithful import, and picked. Its figures (a digest of
 * each picture's pixels, the import's object count and the pick's answer) are printed, so that
 * the same program built for 32-bit and for 64-bit Windows can be held to the same pixels. */
#ifndef KOVEC_SDK_PICTURE_CHECK_H
#define KOVEC_SDK_PICTURE_CHECK_H

#include <stdio.h>
#include <string.h>

#include "ImagingKernel.h"
#include "kovec.h"

/* Builds one fixed drawing, renders it to a digest, picks a point in it, sends it through an
   enhanced metafile and renders what comes back to a second digest. Both renderings use the same
   canvas size, so the digests describe pictures of equal dimensions. They are only reported, not
   compared here: a different digest does not make the check fail, and judging the figures is left
   to whoever reads the text. The kernel's block count is taken before the first step and compared
   after the last drawing is freed. */
enum { kPictureWidth = 240, kPictureHeight = 160 };

/* Sets z and useCount as well, because the local record starts with undefined contents. */
static VecPoint picturePoint(float x, float y) {
    VecPoint p;
    p.x = x;
    p.y = y;
    p.z = 0;
    p.useCount = 0;
    return p;
}

/* Initializes `h` itself, so it must not hold a drawing already, and the caller frees it. Pens,
   brush and font are added first, since the shapes refer to them by the indices those calls
   return. Each input record is cleared before its size, type and own fields are filled in. */
static void buildPicture(VecHandle* h) {
    VecPen pen;
    VecBrush brush;
    VecFont font;
    VecLineInput line;
    VecPolygonInput polygon;
    VecEllipticalInput ellipse;
    VecTextInput text;
    VecSplineInput spline;
    VecPoint curve[4];
    int32_t red, blue, fill, face;

    Ko_VecInit(h);
    memset(&pen, 0, sizeof pen);
    pen.logPen.lopnStyle = PS_SOLID;
    pen.logPen.lopnWidth.x = 2;
    pen.logPen.lopnColor = RGB(200, 30, 30);
    red = Ko_VecAddPen(h, &pen);
    /* The style stays from the red pen; only the width and the colour change. */
    pen.logPen.lopnWidth.x = 1;
    pen.logPen.lopnColor = RGB(20, 40, 190);
    blue = Ko_VecAddPen(h, &pen);
    memset(&brush, 0, sizeof brush);
    brush.logBrush.lbStyle = BS_SOLID;
    brush.logBrush.lbColor = RGB(120, 200, 120);
    fill = Ko_VecAddBrush(h, &brush);
    memset(&font, 0, sizeof font);
    /* A positive height asks GDI for the height of the character cell, not of the characters
       alone. */
    font.logFont.lfHeight = 16;
    strcpy(font.logFont.lfFaceName, "Arial");
    face = Ko_VecAddFont(h, &font);

    memset(&polygon, 0, sizeof polygon);
    polygon.size = sizeof polygon;
    polygon.type = VEC_POLYGON;
    /* A rectangle of 100 x 60 whose middle is (60, 40), the point that pictureFigures picks.
       Moving it means moving that point too. */
    polygon.cornerPoints[0] = picturePoint(10, 10);
    polygon.cornerPoints[1] = picturePoint(110, 10);
    polygon.cornerPoints[2] = picturePoint(110, 70);
    polygon.cornerPoints[3] = picturePoint(10, 70);
    polygon.pen = blue;
    polygon.brush = fill;
    Ko_VecAddPolygon(h, &polygon);

    memset(&line, 0, sizeof line);
    line.size = sizeof line;
    line.type = VEC_LINE;
    line.startPoint = picturePoint(10, 70);
    line.endPoint = picturePoint(110, 130);
    line.pen = red;
    Ko_VecAddLine(h, &line);
    /* Starts where the first line ended and runs up to the rectangle's corner, so the two lines
       and the rectangle's lower edge enclose a triangle. */
    line.startPoint = picturePoint(110, 130);
    line.endPoint = picturePoint(110, 70);
    Ko_VecAddLine(h, &line);

    memset(&ellipse, 0, sizeof ellipse);
    ellipse.size = sizeof ellipse;
    ellipse.type = VEC_ELLIPTICAL;
    ellipse.centerPoint = picturePoint(170, 40);
    /* The radii travel in a point: 40 across and 25 down, so the ellipse spans x 130 to 210 and y
       15 to 65. */
    ellipse.radii = picturePoint(40, 25);
    ellipse.fullEllipse = 1;
    ellipse.pen = blue;
    ellipse.brush = fill;
    Ko_VecAddElliptical(h, &ellipse);
    /* The record is used again, so the brush stays set. Both end points lie on the circle of
       radius 30: (200, 110) to the right of the centre and (170, 140) below it. */
    ellipse.centerPoint = picturePoint(170, 110);
    ellipse.startPoint = picturePoint(200, 110);
    ellipse.endPoint = picturePoint(170, 140);
    ellipse.radii = picturePoint(30, 30);
    ellipse.fullEllipse = 0;
    ellipse.pen = red;
    Ko_VecAddElliptical(h, &ellipse);

    memset(&text, 0, sizeof text);
    text.size = sizeof text;
    text.type = VEC_TEXT;
    text.position = picturePoint(20, 150);
    text.color = RGB(0, 0, 0);
    text.font = face;
    text.extent = picturePoint(80, 16);
    text.text = "kovec";
    Ko_VecAddText(h, &text);

    curve[0] = picturePoint(130, 150);
    curve[1] = picturePoint(150, 190);
    curve[2] = picturePoint(200, 110);
    curve[3] = picturePoint(230, 150);
    memset(&spline, 0, sizeof spline);
    spline.size = sizeof spline;
    spline.type = VEC_SPLINE;
    spline.points = curve;
    spline.pointCount = 4;
    spline.pen = blue;
    Ko_VecAddSpline(h, &spline);
    Ko_VecCreateObjects(h);
    Ko_VecSetBackgroundColor(h, RGB(255, 255, 255));
}

/* FNV-1a over the picture's pixels, the unused fourth byte left out. */
static uint32_t pictureDigest(VecHandle* h) {
    IkBitmap bitmap;
    HDC dc;
    uint32_t digest = 2166136261u;
    int32_t x, y;
    /* The viewport covers the whole canvas and stays set in the drawing after the return. */
    h->viewport.left = h->viewport.top = 0;
    h->viewport.right = kPictureWidth;
    h->viewport.bottom = kPictureHeight;
    if (!IkBitmapCreate(&bitmap, kPictureWidth, kPictureHeight, 32)) return 0;
    dc = IkOpenBitmapDC(&bitmap);
    Ko_VecRealizeDC(dc, h, 1);
    IkReleaseBitmapDC(dc);
    for (y = 0; y < kPictureHeight; ++y) {
        /* Rows are found by bytesPerLine, not by the width. */
        const unsigned char* row = (const unsigned char*)bitmap.bits + y * bitmap.bytesPerLine;
        for (x = 0; x < kPictureWidth * 4; ++x) {
            /* Of a row's 960 bytes 720 enter the digest: offsets 3, 7, 11 and so on are passed
               over. */
            if (x % 4 == 3) continue;
            /* The unsigned product wraps modulo 2^32, as this 32-bit hash requires. */
            digest = (digest ^ row[x]) * 16777619u;
        }
    }
    IkBitmapFree(&bitmap);
    return digest;
}

/* Writes the figures into `out`; 0 when a step failed or a block of the kernel was kept. */
static int pictureFigures(char* out, size_t size) {
    VecHandle drawing, imported;
    VecPickHit hits[4];
    VecPickQuery query;
    VecPoint center;
    HDC screen = GetDC(NULL);
    HENHMETAFILE emf;
    UINT bytes;
    unsigned char* data;
    uint32_t drawn, again;
    int32_t found, first, status;
    const int32_t blocks = IkLiveBlocks();

    buildPicture(&drawing);
    /* Comes before the pick, so the drawing already has its viewport when the point is converted. */
    drawn = pictureDigest(&drawing);

    memset(&query, 0, sizeof query);
    query.size = sizeof query;
    /* The middle of the filled rectangle. */
    center = picturePoint(60, 40);
    Ko_VecLogicalToPhysical(&drawing, &query.point, &center);
    query.tolerance = 3;
    query.mode = VEC_PICK_ALL;
    query.hits = hits;
    /* Equal to the length of `hits`. */
    query.capacity = 4;
    status = Ko_VecPick(&drawing, NULL, &query);
    found = query.found;
    /* hits[0] is read only when something was found; -1 stands for no hit. */
    first = found > 0 ? hits[0].index : -1;

    emf = Ko_VecConvertToEMF(screen, &drawing);
    Ko_VecFree(&drawing);
    ReleaseDC(NULL, screen);
    /* The pick's status is tested only here, after the drawing and the screen's device context
       have been released. */
    if (emf == NULL || status != VEC_OK) return 0;
    /* With no buffer the call answers the size needed; the second call copies the bytes. */
    bytes = GetEnhMetaFileBits(emf, 0, NULL);
    data = (unsigned char*)HeapAlloc(GetProcessHeap(), 0, bytes);
    if (data == NULL || GetEnhMetaFileBits(emf, bytes, data) != bytes) return 0;
    DeleteEnhMetaFile(emf);
    status = Ko_VecImportMetafile(&imported, data, (int32_t)bytes, NULL, NULL);
    /* The bytes are gone before the imported drawing is rendered, so that drawing must not depend
       on them. */
    HeapFree(GetProcessHeap(), 0, data);
    if (status != VEC_OK) return 0;
    again = pictureDigest(&imported);
    snprintf(out, size, "pixels %08lx imported %d objects, pixels %08lx picked %d, first %d",
             (unsigned long)drawn, (int)imported.objects.count, (unsigned long)again, (int)found,
             (int)first);
    Ko_VecFree(&imported);
    return IkLiveBlocks() == blocks;
}

#endif
