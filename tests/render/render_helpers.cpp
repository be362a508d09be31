// render_helpers.cpp: building test drawings through the public interface, and reading back
// what the renderer drew.
#include "render/render_helpers.h"

#include "support/drawing_builders.h"

namespace {

using vectest::pt;

// The record of the object an add function just added, or null when it did not add one.
VecObject* added(VecHandle& h, int32_t result) {
    if (result != VEC_OK) return nullptr;
    return vectest::objectAt<VecObject>(h, h.objects.count - 1);
}

}  // namespace

TestDrawing::TestDrawing(float size) : size(size) { Ko_VecInit(&handle); }

TestDrawing::~TestDrawing() { Ko_VecFree(&handle); }

int32_t TestDrawing::pen(COLORREF color, int width, UINT style) {
    VecPen p = vectest::solidPen(color, width);
    p.logPen.lopnStyle = style;
    return Ko_VecAddPen(&handle, &p);
}

int32_t TestDrawing::brush(COLORREF color, UINT style, ULONG_PTR hatch) {
    VecBrush b = vectest::solidBrush(color);
    b.logBrush.lbStyle = style;
    b.logBrush.lbHatch = hatch;
    return Ko_VecAddBrush(&handle, &b);
}

int32_t TestDrawing::font(const char* face) {
    VecFont f = vectest::faceFont(face, 10, FW_NORMAL);
    return Ko_VecAddFont(&handle, &f);
}

VecObject* TestDrawing::line(float x1, float y1, float x2, float y2, int32_t pen) {
    return added(handle, vectest::addLine(&handle, pt(x1, y1), pt(x2, y2), pen));
}

VecObject* TestDrawing::polygon(const float (&c)[8], int32_t pen, int32_t brush) {
    return added(handle, vectest::addPolygon(&handle, pt(c[0], c[1]), pt(c[2], c[3]),
                                             pt(c[4], c[5]), pt(c[6], c[7]), pen, brush));
}

VecObject* TestDrawing::ellipse(float cx, float cy, float rx, float ry, int32_t pen, int32_t brush) {
    return added(handle, vectest::addEllipse(&handle, pt(cx, cy), rx, ry, pen, brush));
}

VecObject* TestDrawing::arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex,
                            float ey, int32_t pen, int32_t brush) {
    return added(handle, vectest::addArc(&handle, pt(cx, cy), pt(sx, sy), pt(ex, ey), rx, ry, pen,
                                         brush));
}

VecObject* TestDrawing::text(float x, float y, float width, float height, const char* s, int32_t font,
                             int32_t angle, COLORREF color) {
    return added(handle, vectest::addText(&handle, pt(x, y), s, font, pt(width, height), angle, 0,
                                          color));
}

VecObject* TestDrawing::spline(const std::vector<float>& xy, int32_t pen) {
    std::vector<VecPoint> points;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back(pt(xy[i], xy[i + 1]));
    return added(handle, vectest::addSpline(&handle, points, pen));
}

void TestDrawing::finish() {
    Ko_VecCreateObjects(&handle);
    handle.minPoint = VecPoint{0, 0, 0, handle.minPoint.useCount};
    handle.maxPoint = VecPoint{size, size, 0, handle.maxPoint.useCount};
    handle.center = VecPoint{size / 2, size / 2, 0, handle.center.useCount};
    LONG s = static_cast<LONG>(size);
    handle.viewport = RECT{0, 0, s, s};
}

void TestDrawing::select(VecObject* object) { Ko_VecSelectObject(&handle, object, 1); }

TestBitmap::TestBitmap(int width, int height, COLORREF fill) {
    IkBitmapCreate(&bitmap, width, height, 32);
    auto* pixels = static_cast<DWORD*>(bitmap.bits);
    DWORD bgrx = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (int i = 0; i < width * height; ++i) pixels[i] = bgrx;
}

TestBitmap::~TestBitmap() { IkBitmapFree(&bitmap); }

COLORREF TestBitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return CLR_INVALID;
    DWORD v = static_cast<const DWORD*>(bitmap.bits)[y * bitmap.width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int32_t renderInto(TestBitmap& bitmap, VecHandle* drawing, int32_t fillBackground) {
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    int32_t result = Ko_VecRealizeDC(dc, drawing, fillBackground);
    IkReleaseBitmapDC(dc);
    return result;
}

namespace {
int CALLBACK collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* records = reinterpret_cast<std::vector<MetafileRecord>*>(data);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
    records->push_back(MetafileRecord{record->iType, std::vector<BYTE>(bytes, bytes + record->nSize)});
    return 1;
}
}  // namespace

std::vector<MetafileRecord> renderToRecords(VecHandle* drawing, int32_t fillBackground) {
    std::vector<MetafileRecord> records;
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Ko_VecRealizeDC(dc, drawing, fillBackground);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(nullptr, metafile, collect, &records, nullptr);
    DeleteEnhMetaFile(metafile);
    return records;
}

std::vector<const MetafileRecord*> recordsOfType(const std::vector<MetafileRecord>& records, DWORD type) {
    std::vector<const MetafileRecord*> found;
    for (const auto& r : records) {
        if (r.type == type) found.push_back(&r);
    }
    return found;
}
