/*
 * Prints what the two exports write for a drawing of one red line, for a person to read. The
 * drawing is attached to a window and given a viewport, then converted to a Windows metafile and
 * to an enhanced one, whose records go to standard output. The assertions cover only the success
 * of these steps, not the records themselves.
 */
#include <gtest/gtest.h>
#include "metafile/metafile_helpers.h"
#include "render/../support/test_window.h"
// For extents and the viewport origin, the first two longs of the record's data are the pair
// printed. Returning 1 continues the enumeration; 0 would stop it.
static int CALLBACK dumpRecord(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM) { printf(" %lu", r->iType); if (r->iType == EMR_SETVIEWPORTEXTEX || r->iType == EMR_SETWINDOWEXTEX|| r->iType == EMR_SETVIEWPORTORGEX) printf("(%ld,%ld)", ((const long*)r->dParm)[0], ((const long*)r->dParm)[1]); return 1; }
TEST(Probe, ExportRecords) {
    TestWindow window(300, 300);
    Drawing d;
    VecPen pen{}; pen.logPen.lopnColor = RGB(255,0,0); pen.logPen.lopnWidth.x = 1;
    int32_t p = Ko_VecAddPen(&d.handle, &pen);
    VecLineInput in{}; in.startPoint = {0,0,0,0}; in.endPoint = {200,100,0,0}; in.pen = p;
    Ko_VecAddLine(&d.handle, &in);
    Ko_VecCreateObjects(&d.handle);
    Ko_VecSetBackgroundColor(&d.handle, RGB(1,2,3));
    ASSERT_EQ(Ko_VecAttachToWindow(window.handle(), &d.handle), VEC_OK);
    RECT r{0,0,300,300}; ASSERT_EQ(Ko_VecSetViewport(&d.handle, &r), VEC_OK);
    HMETAFILE mf = Ko_VecConvertToWMF(nullptr, &d.handle);
    ASSERT_NE(mf, nullptr);
    for (auto& rec : recordsOf(bitsOf(mf))) {
        // Words are printed as signed, so a coordinate stored as 0xFFF6 reads -10.
        printf("fn %04x:", rec.function); for (auto w : rec.parameters) printf(" %d", (int16_t)w); printf("\n");
    }
    DeleteMetaFile(mf);
    HDC screen = GetDC(nullptr);
    HENHMETAFILE emf = Ko_VecConvertToEMF(screen, &d.handle);
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER h; GetEnhMetaFileHeader(emf, sizeof h, &h);
    printf("bounds %ld %ld %ld %ld frame %ld %ld %ld %ld dev %ld %ld mm %ld %ld\n", h.rclBounds.left, h.rclBounds.top, h.rclBounds.right, h.rclBounds.bottom, h.rclFrame.left, h.rclFrame.top, h.rclFrame.right, h.rclFrame.bottom, h.szlDevice.cx, h.szlDevice.cy, h.szlMillimeters.cx, h.szlMillimeters.cy);
    EnumEnhMetaFile(nullptr, emf, dumpRecord, nullptr, nullptr);
    printf("\n");
    DeleteEnhMetaFile(emf);
    ReleaseDC(nullptr, screen);
    // Detached while the window and the drawing, both locals, still exist.
    Ko_VecAttachToWindow(nullptr, &d.handle);
}
