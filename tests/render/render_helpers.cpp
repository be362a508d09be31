// render_helpers.cpp: building test drawings through the public interface, and reading back
// what the renderer drew.
#include "render/render_helpers.h"

#include <cstring>

namespace {

VecObject* lastObject(VecHandle& h) {
    return static_cast<VecObject*>(Ko_VecArrayGet(&h.objects, h.objects.count - 1));
}

VecPoint at(float x, float y) { return VecPoint{x, y, 0, 0}; }

}  // namespace

TestDrawing::TestDrawing(float size) : size(size) { Ko_VecInit(&handle); }

TestDrawing::~TestDrawing() { Ko_VecFree(&handle); }

int32_t TestDrawing::pen(COLORREF color, int width, UINT style) {
    VecPen p;
    std::memset(&p, 0, sizeof p);
    p.logPen.lopnStyle = style;
    p.logPen.lopnWidth.x = width;
    p.logPen.lopnColor = color;
    return Ko_VecAddPen(&handle, &p);
}

int32_t TestDrawing::brush(COLORREF color, UINT style, ULONG_PTR hatch) {
    VecBrush b;
    std::memset(&b, 0, sizeof b);
    b.logBrush.lbStyle = style;
    b.logBrush.lbColor = color;
    b.logBrush.lbHatch = hatch;
    return Ko_VecAddBrush(&handle, &b);
}

int32_t TestDrawing::font(const char* face) {
    VecFont f;
    std::memset(&f, 0, sizeof f);
    f.logFont.lfHeight = 10;
    f.logFont.lfWeight = FW_NORMAL;
    std::strncpy(f.logFont.lfFaceName, face, LF_FACESIZE - 1);
    return Ko_VecAddFont(&handle, &f);
}

VecObject* TestDrawing::line(float x1, float y1, float x2, float y2, int32_t pen) {
    VecLineInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_LINE;
    in.startPoint = at(x1, y1);
    in.endPoint = at(x2, y2);
    in.pen = pen;
    if (Ko_VecAddLine(&handle, &in) != VEC_OK) return nullptr;
    return lastObject(handle);
}

VecObject* TestDrawing::polygon(const float (&c)[8], int32_t pen, int32_t brush) {
    VecPolygonInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_POLYGON;
    for (int i = 0; i < 4; ++i) in.cornerPoints[i] = at(c[2 * i], c[2 * i + 1]);
    in.pen = pen;
    in.brush = brush;
    if (Ko_VecAddPolygon(&handle, &in) != VEC_OK) return nullptr;
    return lastObject(handle);
}

VecObject* TestDrawing::ellipse(float cx, float cy, float rx, float ry, int32_t pen, int32_t brush) {
    VecEllipticalInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_ELLIPTICAL;
    in.centerPoint = at(cx, cy);
    in.fullEllipse = 1;
    in.radii = VecPoint{rx, ry, 0, 0};
    in.pen = pen;
    in.brush = brush;
    if (Ko_VecAddElliptical(&handle, &in) != VEC_OK) return nullptr;
    return lastObject(handle);
}

VecObject* TestDrawing::arc(float cx, float cy, float rx, float ry, float sx, float sy, float ex,
                            float ey, int32_t pen, int32_t brush) {
    VecEllipticalInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_ELLIPTICAL;
    in.centerPoint = at(cx, cy);
    in.startPoint = at(sx, sy);
    in.endPoint = at(ex, ey);
    in.fullEllipse = 0;
    in.radii = VecPoint{rx, ry, 0, 0};
    in.pen = pen;
    in.brush = brush;
    if (Ko_VecAddElliptical(&handle, &in) != VEC_OK) return nullptr;
    return lastObject(handle);
}

VecObject* TestDrawing::text(float x, float y, float width, float height, const char* s, int32_t font,
                             int32_t angle, COLORREF color) {
    VecTextInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_TEXT;
    in.position = at(x, y);
    in.color = color;
    in.font = font;
    in.extent = VecPoint{width, height, 0, 0};
    in.angle = angle;
    in.text = s;
    if (Ko_VecAddText(&handle, &in) != VEC_OK) return nullptr;
    return lastObject(handle);
}

VecObject* TestDrawing::spline(const std::vector<float>& xy, int32_t pen) {
    std::vector<VecPoint> points;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back(at(xy[i], xy[i + 1]));
    VecSplineInput in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = VEC_SPLINE;
    in.points = points.data();
    in.pointCount = static_cast<int32_t>(points.size());
    in.pen = pen;
    if (Ko_VecAddSpline(&handle, &in) != VEC_OK) return nullptr;
    return lastObject(handle);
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
