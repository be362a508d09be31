// import_record.cpp: the record handler of the metafile import. Each drawing record it knows
// becomes objects made with the current pen and brush; colour records set the reference device
// context's colours; every other record is passed over. A record's parameters are read only
// after the record's own size is known to hold them all.
#include <cstring>

#include "kernel/kernel.h"
#include "metafile/metafile_bytes.h"
#include "metafile/platform/import_state.h"
#include "metafile/wmf_record_types.h"
#include "model/drawing.h"
#include "model/objects.h"
#include "model/resources.h"

namespace vec {
namespace {

using wmf::Words;
namespace layout = wmf::layout;

// The 16-bit parameters of one record, which start after its 32-bit size and 16-bit function.
// The walk over the file's bytes has found every record inside the file.
Words parametersOf(const METARECORD* record) {
    const uint64_t bytes = record->rdSize >= wmf::kSmallestRecordWords
                               ? (uint64_t{record->rdSize} - wmf::kSmallestRecordWords) * 2
                               : 0;
    return Words(Bytes(reinterpret_cast<const uint8_t*>(record) + wmf::kRecordHeaderBytes,
                       static_cast<uint32_t>(bytes < UINT32_MAX ? bytes : UINT32_MAX)));
}

// The sign is turned so that y grows upward; 0 stays +0 rather than becoming -0.
float upward(float y) {
    return 0.0f - y;
}

// A record's point (x, y) in the drawing.
VecPoint drawingPoint(int16_t x, int16_t y) {
    return VecPoint{static_cast<float>(x), upward(static_cast<float>(y)), 0.0f, 0};
}

// Each object the import makes counts one more use of every resource it names, as a caller
// adding the resource once per object would. A record that makes a pen or brush counts one use
// for the state; without the counts per object, deleting one imported object would remove the
// pen the others still name and shift their references onto other pens.
template <class Record>
void countUse(Record* record) {
    if (record != nullptr) record->refCount = vecStepCount(record->refCount, 1);
}

int32_t counted(VecMetafileImportState& s, int32_t result, int32_t pen, int32_t brush,
                int32_t font) {
    if (result != VEC_OK) return result;
    if (pen >= 0) countUse(vecPenAt(s.handle, pen));
    if (brush >= 0) countUse(vecBrushAt(s.handle, brush));
    if (font >= 0) countUse(vecFontAt(s.handle, font));
    return result;
}

int32_t importLine(VecMetafileImportState& s, const VecPoint& start, const VecPoint& end) {
    auto line = vecNewInput<VecLineInput>(VEC_LINE);
    line.startPoint = start;
    line.endPoint = end;
    line.pen = s.pen;
    int32_t result = counted(s, vecAddLine(s.handle, line, s.vertices), line.pen, -1, -1);
    if (result == VEC_OK) s.position = end;
    return result;
}

// The four sides of a rectangle, ellipse or arc, in the record's order from `first` (the
// record's bottom) on: bottom, right, top, left.
struct Sides {
    int16_t bottom, right, top, left;
};

Sides sidesFrom(const Words& p, uint32_t first) {
    return Sides{p.s(first), p.s(first + 1), p.s(first + 2), p.s(first + 3)};
}

int32_t addRectangle(VecMetafileImportState& s, const Sides& sides) {
    auto polygon = vecNewInput<VecPolygonInput>(VEC_POLYGON);
    polygon.cornerPoints[0] = drawingPoint(sides.left, sides.top);
    polygon.cornerPoints[1] = drawingPoint(sides.right, sides.top);
    polygon.cornerPoints[2] = drawingPoint(sides.right, sides.bottom);
    polygon.cornerPoints[3] = drawingPoint(sides.left, sides.bottom);
    polygon.pen = s.pen;
    polygon.brush = s.brush;
    int32_t result =
        counted(s, vecAddPolygon(s.handle, polygon, s.vertices), polygon.pen, polygon.brush, -1);
    if (result == VEC_OK) s.position = polygon.cornerPoints[2];
    return result;
}

// The ellipse inside the sides: radii from the integer differences, halved as floats.
VecEllipticalInput ellipseWithin(const VecMetafileImportState& s, const Sides& sides) {
    auto ellipse = vecNewInput<VecEllipticalInput>(VEC_ELLIPTICAL);
    const float rx = static_cast<float>(sides.right - sides.left) * 0.5f;
    const float ry = static_cast<float>(sides.bottom - sides.top) * 0.5f;
    const float cx = static_cast<float>(sides.left) + rx;
    const float cy = static_cast<float>(sides.top) + ry;
    ellipse.centerPoint = VecPoint{cx, upward(cy), 0.0f, 0};
    ellipse.radii = VecPoint{rx, ry, 0.0f, 0};
    ellipse.pen = s.pen;
    ellipse.brush = s.brush;
    return ellipse;
}

int32_t addEllipse(VecMetafileImportState& s, const Words& p) {
    auto ellipse = ellipseWithin(s, sidesFrom(p, layout::box::bottom));
    ellipse.fullEllipse = 1;
    int32_t result =
        counted(s, vecAddElliptical(s.handle, ellipse, s.vertices), ellipse.pen, ellipse.brush, -1);
    if (result == VEC_OK) s.position = ellipse.centerPoint;
    return result;
}

// An arc, and for a pie the two lines from the centre to the arc's ends.
int32_t addArc(VecMetafileImportState& s, const Words& p, bool pie) {
    auto arc = ellipseWithin(s, sidesFrom(p, layout::arc::bottom));
    arc.fullEllipse = 0;
    arc.startPoint = drawingPoint(p.s(layout::arc::startX), p.s(layout::arc::startY));
    arc.endPoint = drawingPoint(p.s(layout::arc::endX), p.s(layout::arc::endY));
    int32_t result =
        counted(s, vecAddElliptical(s.handle, arc, s.vertices), arc.pen, arc.brush, -1);
    if (result != VEC_OK) return result;
    s.position = arc.endPoint;
    if (!pie) return VEC_OK;
    result = importLine(s, arc.centerPoint, arc.startPoint);
    if (result != VEC_OK) return result;
    return importLine(s, arc.centerPoint, arc.endPoint);
}

// META_POLYGON and META_POLYLINE alike: three or four points make a filled polygon, any other
// count a closed run of lines.
int32_t importPolygon(VecMetafileImportState& s, const Words& p) {
    if (!p.hold(layout::poly::points)) return VEC_ERR_READ;
    const int32_t count = p.s(layout::poly::count);
    if (count <= 0) return VEC_OK;
    if (!p.hold(layout::poly::points + 2 * int64_t{count})) return VEC_ERR_READ;
    auto point = [&](int32_t i) {
        return drawingPoint(p.s(layout::poly::points + 2 * static_cast<uint32_t>(i)),
                            p.s(layout::poly::points + 1 + 2 * static_cast<uint32_t>(i)));
    };
    if (count == 3 || count == 4) {
        auto polygon = vecNewInput<VecPolygonInput>(VEC_POLYGON);
        for (int32_t i = 0; i < 4; ++i) polygon.cornerPoints[i] = point(i < count ? i : 2);
        polygon.pen = s.pen;
        polygon.brush = s.brush;
        int32_t result = counted(s, vecAddPolygon(s.handle, polygon, s.vertices), polygon.pen,
                                 polygon.brush, -1);
        if (result == VEC_OK) s.position = polygon.cornerPoints[3];
        return result;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t result = importLine(s, point(i), point(i + 1 < count ? i + 1 : 0));
        if (result != VEC_OK) return result;
    }
    return VEC_OK;
}

int32_t addPen(VecMetafileImportState& s, UINT style, LONG width, COLORREF color) {
    VecPen pen;
    std::memset(&pen, 0, sizeof pen);
    pen.size = static_cast<int32_t>(sizeof pen);
    pen.logPen.lopnStyle = style;
    pen.logPen.lopnWidth.x = width;
    pen.logPen.lopnWidth.y = 0;
    pen.logPen.lopnColor = color;
    int32_t index = vecAddPen(s.handle, &pen);
    if (index < 0) return VEC_ERR_FAILURE;
    s.pen = index;
    return VEC_OK;
}

// A brush record of a pattern style names no bitmap it could stand for, and a hatch taken as
// the handle or address of one would have the renderer read wherever it points; such a brush
// becomes solid black, the format's own stand-in for it.
int32_t addBrush(VecMetafileImportState& s, const Words& p) {
    VecBrush brush;
    std::memset(&brush, 0, sizeof brush);
    brush.size = static_cast<int32_t>(sizeof brush);
    const UINT style = p.u(layout::createBrushIndirect::style);
    if (style == BS_SOLID || style == BS_NULL || style == BS_HATCHED) {
        brush.logBrush.lbStyle = style;
        brush.logBrush.lbColor = p.dword(layout::createBrushIndirect::color);
        brush.logBrush.lbHatch =
            static_cast<ULONG_PTR>(static_cast<LONG_PTR>(p.s(layout::createBrushIndirect::hatch)));
    } else {
        brush.logBrush.lbStyle = BS_SOLID;
        brush.logBrush.lbColor = RGB(0, 0, 0);
    }
    int32_t index = vecAddBrush(s.handle, &brush);
    if (index < 0) return VEC_ERR_FAILURE;
    s.brush = index;
    return VEC_OK;
}

int32_t addPixel(VecMetafileImportState& s, const Words& p) {
    int32_t result = addPen(s, PS_SOLID, 1, p.dword(layout::setPixel::color));
    if (result != VEC_OK) return result;
    const VecPoint point = drawingPoint(p.s(layout::setPixel::x), p.s(layout::setPixel::y));
    return importLine(s, point, point);
}

// A text in the state's font, measured in the reference device context with that font, in
// the context's text colour. A font that cannot be had passes the record over.
int32_t importText(VecMetafileImportState& s, HDC dc, const Words& p) {
    if (!p.hold(layout::textOut::string)) return VEC_ERR_READ;
    const int32_t length = p.s(layout::textOut::length);
    if (length < 0) return VEC_ERR_READ;
    // The string is padded to whole words; y and x follow it.
    const uint32_t stringWords = (static_cast<uint32_t>(length) + 1) / 2;
    const uint32_t after = layout::textOut::string + stringWords;  // y, then x
    if (!p.hold(int64_t{after} + 2)) return VEC_ERR_READ;

    char* text = static_cast<char*>(vecAllocateBytes(static_cast<uint64_t>(length) + 1));
    if (text == nullptr) return VEC_ERR_FAILURE;
    const VecFont* font = vecFontAt(s.handle, s.font);
    HFONT made = font != nullptr ? CreateFontIndirectA(&font->logFont) : nullptr;
    if (made == nullptr) {
        vecReleaseBlock(text);
        return VEC_OK;
    }
    HGDIOBJ previous = SelectObject(dc, made);
    std::memcpy(text, p.bytesFrom(layout::textOut::string).data(), static_cast<size_t>(length));
    text[length] = '\0';

    auto input = vecNewInput<VecTextInput>(VEC_TEXT);
    input.position = drawingPoint(p.s(after + 1), p.s(after));
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    input.extent = VecPoint{static_cast<float>(extent.cx), static_cast<float>(extent.cy), 0.0f, 0};
    input.color = GetTextColor(dc);
    input.textValue = 0;
    input.font = s.font;
    input.angle = font->logFont.lfEscapement / 10;
    input.text = text;
    int32_t result = counted(s, vecAddText(s.handle, input, s.vertices), -1, -1, input.font);

    SelectObject(dc, previous);
    DeleteObject(made);
    vecReleaseBlock(text);
    return result;
}

int32_t importRecord(HDC dc, const METARECORD* record, VecMetafileImportState& s) {
    if (record->rdSize < wmf::kSmallestRecordWords) return VEC_ERR_READ;
    const Words p = parametersOf(record);
    switch (record->rdFunction) {
        case wmf::kSetBkColor:
            if (!p.hold(layout::color::words)) return VEC_ERR_READ;
            SetBkColor(dc, p.dword(layout::color::color));
            return VEC_OK;
        case wmf::kSetTextColor:
            if (!p.hold(layout::color::words)) return VEC_ERR_READ;
            SetTextColor(dc, p.dword(layout::color::color));
            return VEC_OK;
        case wmf::kLineTo:
            if (!p.hold(layout::point::words)) return VEC_ERR_READ;
            return importLine(s, s.position,
                              drawingPoint(p.s(layout::point::x), p.s(layout::point::y)));
        case wmf::kMoveTo:
            if (!p.hold(layout::point::words)) return VEC_ERR_READ;
            s.position = drawingPoint(p.s(layout::point::x), p.s(layout::point::y));
            return VEC_OK;
        case wmf::kCreatePenIndirect:
            if (!p.hold(layout::createPenIndirect::words)) return VEC_ERR_READ;
            return addPen(s, p.u(layout::createPenIndirect::style),
                          p.s(layout::createPenIndirect::width),
                          p.dword(layout::createPenIndirect::color));
        case wmf::kCreateBrushIndirect:
            if (!p.hold(layout::createBrushIndirect::words)) return VEC_ERR_READ;
            return addBrush(s, p);
        case wmf::kPolygon:
        case wmf::kPolyline:
            return importPolygon(s, p);
        case wmf::kEllipse:
            if (!p.hold(layout::box::words)) return VEC_ERR_READ;
            return addEllipse(s, p);
        case wmf::kRectangle:
            if (!p.hold(layout::box::words)) return VEC_ERR_READ;
            return addRectangle(s, sidesFrom(p, layout::box::bottom));
        case wmf::kRoundRect:  // the corner rounding is not kept
            if (!p.hold(layout::roundRect::words)) return VEC_ERR_READ;
            return addRectangle(s, sidesFrom(p, layout::roundRect::bottom));
        case wmf::kSetPixel:
            if (!p.hold(layout::setPixel::words)) return VEC_ERR_READ;
            return addPixel(s, p);
        case wmf::kTextOut:
            return importText(s, dc, p);
        case wmf::kArc:
        case wmf::kPie:
            if (!p.hold(layout::arc::words)) return VEC_ERR_READ;
            return addArc(s, p, record->rdFunction == wmf::kPie);
        default:
            return VEC_OK;  // not a record the drawing takes anything from
    }
}

}  // namespace

int CALLBACK vecImportRecord(HDC dc, HANDLETABLE*, METARECORD* record, int, LPARAM state) {
    auto& s = *reinterpret_cast<VecMetafileImportState*>(state);
    s.result = VEC_OK;
    int32_t result = importRecord(dc, record, s);
    if (result == VEC_OK) return 1;
    s.result = result;
    return 0;
}

}  // namespace vec
