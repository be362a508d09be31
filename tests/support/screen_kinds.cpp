// screen_kinds.cpp: the further kinds added through their exports (see screen_kinds.h).
#include "support/screen_kinds.h"

#include <cstring>

namespace vectest {
namespace {

std::vector<VecPoint> drawingPoints(const ScreenDrawing& d, const DevicePoints& points) {
    std::vector<VecPoint> out;
    for (const auto& [x, y] : points) {
        out.push_back(VecPoint{x, static_cast<float>(d.size) - y, 0, 0});
    }
    return out;
}

// The drawing is shown one to one again after each add, as ScreenDrawing's own adds do.
int32_t added(ScreenDrawing& d, int32_t status) {
    const int32_t count = d.handle.objects.count;
    const auto s = static_cast<float>(d.size);
    Ko_VecCreateObjects(&d.handle);
    d.handle.minPoint = VecPoint{0, 0, 0, d.handle.minPoint.useCount};
    d.handle.maxPoint = VecPoint{s, s, 0, d.handle.maxPoint.useCount};
    d.handle.center = VecPoint{s / 2, s / 2, 0, d.handle.center.useCount};
    d.handle.viewport = RECT{0, 0, d.size, d.size};
    return status == VEC_OK ? count - 1 : -1;
}

}  // namespace

int32_t addPath(ScreenDrawing& d, const PathSpec& shape) {
    const std::vector<VecPoint> points = drawingPoints(d, shape.points);
    std::vector<char> stroke;
    if (shape.stroke != nullptr) {
        const auto dashes = static_cast<int32_t>(shape.stroke->dashes.size());
        stroke.resize(sizeof(VecStroke) + 4 * dashes);
        VecStroke record{static_cast<int32_t>(stroke.size()),
                         0,
                         shape.stroke->width,
                         shape.stroke->style,
                         shape.stroke->miterLimit,
                         dashes};
        std::memcpy(stroke.data(), &record, sizeof record);
        if (dashes > 0) {
            std::memcpy(stroke.data() + sizeof record, shape.stroke->dashes.data(), 4 * dashes);
        }
    }
    VecPathInput input;
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_PATH;
    input.pointCount = static_cast<int32_t>(points.size());
    input.points = points.data();
    input.pointTypes = shape.types.empty() ? nullptr : shape.types.data();
    input.pen = shape.pen;
    input.brush = shape.brush;
    input.fillRule = shape.fillRule;
    input.stroke = stroke.empty() ? nullptr : reinterpret_cast<const VecStroke*>(stroke.data());
    return added(d, Ko_VecAddPath(&d.handle, &input));
}

int32_t addRectPath(ScreenDrawing& d, float left, float top, float right, float bottom, int32_t pen,
                    int32_t brush) {
    return addPath(d, PathSpec{{{left, top}, {right, top}, {right, bottom}, {left, bottom}},
                               {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_LINETO,
                                VEC_PT_LINETO | VEC_PT_CLOSEFIGURE},
                               pen,
                               brush});
}

int32_t addImage(ScreenDrawing& d, std::pair<float, float> topLeft,
                 std::pair<float, float> topRight, std::pair<float, float> bottomLeft, int32_t w,
                 int32_t h, uint32_t pixel) {
    const std::vector<VecPoint> corners = drawingPoints(d, {topLeft, topRight, bottomLeft});
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h, pixel);
    VecImageInput input;
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_IMAGE;
    for (int k = 0; k < 3; ++k) input.corners[k] = corners[k];
    input.bits = bits.data();
    input.width = w;
    input.height = h;
    input.sourceWidth = w;
    input.sourceHeight = h;
    input.rop = 0x00CC0020;  // SRCCOPY
    input.brush = -1;
    input.alpha = -1;
    input.transparentColor = -1;
    return added(d, Ko_VecAddImage(&d.handle, &input));
}

int32_t addClip(ScreenDrawing& d, int32_t operation, const DevicePoints& outline,
                int32_t fillRule) {
    const std::vector<VecPoint> points = drawingPoints(d, outline);
    std::vector<uint8_t> types(points.size(), VEC_PT_LINETO);
    if (!types.empty()) {
        types.front() = VEC_PT_MOVETO;
        types.back() |= VEC_PT_CLOSEFIGURE;
    }
    VecClipInput input;
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_CLIP;
    input.operation = operation;
    input.pointCount = static_cast<int32_t>(points.size());
    input.points = points.empty() ? nullptr : points.data();
    input.pointTypes = types.empty() ? nullptr : types.data();
    input.fillRule = fillRule;
    return added(d, Ko_VecAddClip(&d.handle, &input));
}

int32_t addClipRect(ScreenDrawing& d, int32_t operation, float left, float top, float right,
                    float bottom) {
    return addClip(d, operation, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

int32_t addPlacedText(ScreenDrawing& d, const PlacedTextSpec& shape) {
    std::vector<uint16_t> text;
    for (const char* c = shape.text; *c != 0; ++c) text.push_back(static_cast<uint8_t>(*c));
    VecPlacedTextInput input;
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_PLACED_TEXT;
    input.position = VecPoint{shape.x, static_cast<float>(d.size) - shape.y, 0, 0};
    input.font = shape.font >= 0 ? shape.font : d.font();
    input.height = shape.height;
    input.width = shape.width;
    input.align = shape.align;
    input.escapement = shape.escapement;
    input.orientation = shape.escapement;
    input.length = static_cast<int32_t>(text.size());
    input.text = text.data();
    input.advances = shape.advances.empty() ? nullptr : shape.advances.data();
    return added(d, Ko_VecAddPlacedText(&d.handle, &input));
}

int32_t addGradient(ScreenDrawing& d, int32_t mode, const DevicePoints& points,
                    const std::vector<uint32_t>& meshes) {
    const std::vector<VecPoint> at = drawingPoints(d, points);
    std::vector<VecGradientColor> colors(at.size(), VecGradientColor{0xFF00, 0x8000, 0, 0});
    VecGradientInput input;
    std::memset(&input, 0, sizeof input);
    input.size = sizeof input;
    input.type = VEC_GRADIENT;
    input.mode = mode;
    input.vertexCount = static_cast<int32_t>(at.size());
    input.points = at.data();
    input.colors = colors.data();
    input.meshCount = static_cast<int32_t>(meshes.size()) / (mode == VEC_GRADIENT_TRIANGLE ? 3 : 2);
    input.meshes = meshes.data();
    return added(d, Ko_VecAddGradient(&d.handle, &input));
}

}  // namespace vectest
