// further_builders.cpp: the builders of further_builders.h.
#include "support/further_builders.h"

#include <cstring>
#include <functional>

namespace vectest {
namespace {

template <class Input>
Input input(int32_t type, int32_t tag) {
    Input record;
    std::memset(&record, 0, sizeof record);
    record.size = static_cast<int32_t>(sizeof record);
    record.type = type;
    record.tag = tag;
    return record;
}

// The index to pass for a resource argument; false when the default could not be added.
bool resolve(VecHandle* handle, int32_t asked, int32_t* index, int32_t (*addDefault)(VecHandle*)) {
    *index = asked == kDefault ? addDefault(handle) : asked;
    return !(asked == kDefault && *index < 0);
}

int32_t defaultPen(VecHandle* handle) {
    VecPen pen = solidPen();
    return Ko_VecAddPen(handle, &pen);
}

int32_t defaultBrush(VecHandle* handle) {
    VecBrush brush = solidBrush();
    return Ko_VecAddBrush(handle, &brush);
}

int32_t defaultFont(VecHandle* handle) {
    VecFont font = faceFont();
    return Ko_VecAddFont(handle, &font);
}

}  // namespace

StrokeRecord geometricStroke(float width, COLORREF color, const std::vector<float>& dashes) {
    StrokeRecord record;
    std::memset(&record, 0, sizeof record);
    const auto count = static_cast<int32_t>(dashes.size() > 16 ? 16 : dashes.size());
    record.stroke.size = 24 + 4 * count;
    record.stroke.color = color;
    record.stroke.width = width;
    record.stroke.style = count > 0 ? 7u : 0u;
    record.stroke.miterLimit = 10;
    record.stroke.dashCount = count;
    for (int32_t i = 0; i < count; ++i) record.dashes[i] = dashes[static_cast<size_t>(i)];
    return record;
}

int32_t addPath(VecHandle* handle, const std::vector<VecPoint>& points,
                const std::vector<uint8_t>& types, int32_t pen, int32_t brush, int32_t fillRule,
                const VecStroke* stroke, int32_t tag) {
    auto path = input<VecPathInput>(VEC_PATH, tag);
    path.pointCount = static_cast<int32_t>(points.size());
    path.points = points.data();
    path.pointTypes = types.empty() ? nullptr : types.data();
    path.fillRule = fillRule;
    path.stroke = stroke;
    if (!resolve(handle, pen, &path.pen, defaultPen)) return -1;
    if (!resolve(handle, brush, &path.brush, defaultBrush)) return -1;
    return Ko_VecAddPath(handle, &path);
}

int32_t addImage(VecHandle* handle, VecPoint topLeft, VecPoint topRight, VecPoint bottomLeft,
                 int32_t width, int32_t height, const std::vector<uint32_t>& bits, int32_t tag) {
    std::vector<uint32_t> pixels = bits;
    if (pixels.empty() && width > 0 && height > 0) {
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203u);
    }
    auto image = input<VecImageInput>(VEC_IMAGE, tag);
    image.corners[0] = topLeft;
    image.corners[1] = topRight;
    image.corners[2] = bottomLeft;
    image.bits = pixels.empty() ? nullptr : pixels.data();
    image.width = width;
    image.height = height;
    image.sourceWidth = width;
    image.sourceHeight = height;
    image.rop = 0x00CC0020;  // SRCCOPY
    image.brush = -1;
    image.alpha = -1;
    image.transparentColor = -1;
    return Ko_VecAddImage(handle, &image);
}

int32_t addClip(VecHandle* handle, int32_t operation, const std::vector<VecPoint>& points,
                int32_t fillRule, int32_t tag) {
    auto clip = input<VecClipInput>(VEC_CLIP, tag);
    clip.operation = operation;
    clip.pointCount = static_cast<int32_t>(points.size());
    clip.points = points.empty() ? nullptr : points.data();
    clip.fillRule = fillRule;
    return Ko_VecAddClip(handle, &clip);
}

int32_t addPlacedText(VecHandle* handle, VecPoint position, const char* text, int32_t font,
                      float height, const std::vector<float>& advances, int32_t tag) {
    std::vector<uint16_t> units(text, text + std::strlen(text));
    auto placed = input<VecPlacedTextInput>(VEC_PLACED_TEXT, tag);
    placed.position = position;
    placed.height = height;
    placed.align = VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE;
    placed.length = static_cast<int32_t>(units.size());
    placed.text = units.empty() ? nullptr : units.data();
    placed.advances = advances.empty() ? nullptr : advances.data();
    if (!resolve(handle, font, &placed.font, defaultFont)) return -1;
    return Ko_VecAddPlacedText(handle, &placed);
}

int32_t addGradient(VecHandle* handle, int32_t mode, const std::vector<VecPoint>& points,
                    const std::vector<uint32_t>& meshes, int32_t tag) {
    std::vector<VecGradientColor> colors;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto level = static_cast<uint16_t>(0x1000 * (i + 1));
        colors.push_back(VecGradientColor{level, static_cast<uint16_t>(0xFFFF - level), 0x8000, 0});
    }
    auto gradient = input<VecGradientInput>(VEC_GRADIENT, tag);
    gradient.mode = mode;
    gradient.vertexCount = static_cast<int32_t>(points.size());
    gradient.points = points.empty() ? nullptr : points.data();
    gradient.colors = colors.empty() ? nullptr : colors.data();
    const int32_t perMesh = mode == VEC_GRADIENT_TRIANGLE ? 3 : 2;
    gradient.meshCount = static_cast<int32_t>(meshes.size()) / perMesh;
    gradient.meshes = meshes.empty() ? nullptr : meshes.data();
    return Ko_VecAddGradient(handle, &gradient);
}

int32_t addFurtherSampleObjects(VecHandle* handle) {
    const StrokeRecord stroke = geometricStroke(1.5f, RGB(0, 0, 200), {4, 2});
    const std::function<int32_t()> steps[] = {
        [&] {
            return addPath(handle,
                           {pt(0, 0), pt(10, 0), pt(12, 4), pt(8, 8), pt(10, 10), pt(0, 10)},
                           {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_BEZIERTO, VEC_PT_BEZIERTO,
                            VEC_PT_BEZIERTO, VEC_PT_LINETO | VEC_PT_CLOSEFIGURE},
                           kDefault, kDefault, VEC_FILL_WINDING, &stroke.stroke);
        },
        [&] { return addImage(handle, pt(10, 20), pt(20, 20), pt(10, 10), 3, 2); },
        [&] { return addClip(handle, VEC_CLIP_SAVE); },
        [&] {
            return addClip(handle, VEC_CLIP_INTERSECT,
                           {pt(0, 0), pt(20, 0), pt(20, 20), pt(0, 20)});
        },
        [&] {
            return addPlacedText(handle, pt(10, 10), "Hi!", kDefault, -4, {2, 1.5f, 2});
        },
        [&] { return addClip(handle, VEC_CLIP_RESTORE); },
        [&] {
            return addGradient(handle, VEC_GRADIENT_TRIANGLE, {pt(0, 0), pt(20, 0), pt(20, 20)},
                               {0, 1, 2});
        },
    };
    for (const auto& step : steps) {
        int32_t result = step();
        if (result != VEC_OK) return result;
    }
    return VEC_OK;
}

std::vector<uint16_t> runText(const VecPlacedTextObject& text) {
    if (text.run == nullptr) return {};
    const uint16_t* units = VEC_TEXT_RUN_TEXT(text.run);
    return std::vector<uint16_t>(units, units + text.run->length);
}

}  // namespace vectest
