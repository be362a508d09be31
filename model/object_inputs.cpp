// object_inputs.cpp: the input checks of the further kinds (see object_inputs.h).
#include "model/object_inputs.h"

#include <cmath>

#include "model/drawing.h"

namespace vec {
namespace {

constexpr int32_t kOk = VEC_OK;
constexpr int32_t kBad = VEC_ERR_PARAM;

// Block sizes are stored in int32_t size fields.
constexpr uint64_t kLargestBlock = 0x7FFFFFFF;

uint32_t fitting(uint64_t bytes) {
    return bytes > kLargestBlock ? 0 : static_cast<uint32_t>(bytes);
}

bool finite(float value) {
    return std::isfinite(value);
}

// -1 for none, or a record the array has.
bool optionalIndex(const VecArray& array, int32_t index) {
    return index == -1 || (index >= 0 && index < array.count);
}

bool fillRule(int32_t rule) {
    return rule == VEC_FILL_ALTERNATE || rule == VEC_FILL_WINDING;
}

constexpr uint32_t kLineStyleMask = 0x0000000F;
constexpr uint32_t kEndCapMask = 0x00000F00;
constexpr uint32_t kJoinMask = 0x0000F000;
constexpr uint32_t kTypeMask = 0x000F0000;
constexpr uint32_t kUserStyle = 7;
constexpr uint32_t kGeometric = 0x00010000;

}  // namespace

uint32_t vecOutlineBlockBytes(int32_t pointCount) {
    if (pointCount <= 0) return 0;
    return fitting(static_cast<uint64_t>(pointCount) * (sizeof(int32_t) + 1));
}

uint32_t vecImagePixelsBytes(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return 0;
    return fitting(sizeof(VecImagePixels) +
                   4 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height));
}

uint32_t vecTextRunBytes(int32_t length, int32_t advanceCount) {
    if (length <= 0 || advanceCount < 0) return 0;
    return fitting(sizeof(VecTextRun) + 4 * static_cast<uint64_t>(advanceCount) +
                   2 * (static_cast<uint64_t>(length) + 1));
}

uint32_t vecGradientBlockBytes(int32_t mode, int32_t vertexCount, int32_t meshCount) {
    if (vertexCount <= 0 || meshCount <= 0) return 0;
    return fitting(static_cast<uint64_t>(vertexCount) *
                       (sizeof(int32_t) + sizeof(VecGradientColor)) +
                   static_cast<uint64_t>(meshCount) *
                       static_cast<uint64_t>(vecGradientMeshPoints(mode)) * sizeof(uint32_t));
}

int32_t vecCheckOutline(int32_t pointCount, const VecPoint* points, const uint8_t* pointTypes) {
    if (pointCount < 2 || points == nullptr || vecOutlineBlockBytes(pointCount) == 0) return kBad;
    if (pointTypes == nullptr) return kOk;  // a move and lines after it
    bool open = false;                      // a sub-path has begun and not been closed
    int32_t segments = 0;                   // of the sub-path begun last
    for (int32_t i = 0; i < pointCount; ++i) {
        const uint8_t type = pointTypes[i];
        const bool closes = (type & VEC_PT_CLOSEFIGURE) != 0;
        switch (type & ~VEC_PT_CLOSEFIGURE) {
            case VEC_PT_MOVETO:
                if (closes || (i > 0 && open && segments == 0)) return kBad;
                open = true;
                segments = 0;
                break;
            case VEC_PT_LINETO:
                if (!open) return kBad;
                ++segments;
                break;
            case VEC_PT_BEZIERTO:
                if (!open || i + 2 >= pointCount || closes) return kBad;
                if (pointTypes[i + 1] != VEC_PT_BEZIERTO ||
                    (pointTypes[i + 2] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_BEZIERTO) {
                    return kBad;
                }
                i += 2;
                ++segments;
                break;
            default:
                return kBad;
        }
        // A close ends its sub-path, which ended with a segment.
        if ((pointTypes[i] & VEC_PT_CLOSEFIGURE) != 0) open = false;
    }
    // The last sub-path needs its segment too (a closed one had it).
    return open && segments == 0 ? kBad : kOk;
}

int32_t vecCheckStroke(const VecStroke& stroke) {
    if (stroke.dashCount < 0 || stroke.dashCount > 16) return kBad;
    if (stroke.size != 24 + 4 * stroke.dashCount) return kBad;
    if (!finite(stroke.width) || stroke.width < 0) return kBad;
    if (!finite(stroke.miterLimit) || stroke.miterLimit < 1) return kBad;
    const uint32_t style = stroke.style;
    if ((style & ~(kLineStyleMask | kEndCapMask | kJoinMask | kTypeMask)) != 0) return kBad;
    if ((style & kLineStyleMask) > kUserStyle) return kBad;
    const uint32_t cap = style & kEndCapMask;
    const uint32_t join = style & kJoinMask;
    const uint32_t type = style & kTypeMask;
    if (cap != 0 && cap != 0x100 && cap != 0x200) return kBad;
    if (join != 0 && join != 0x1000 && join != 0x2000) return kBad;
    if (type != 0 && type != kGeometric) return kBad;
    const bool user = (style & kLineStyleMask) == kUserStyle;
    if (!user) return stroke.dashCount == 0 ? kOk : kBad;
    if (stroke.dashCount == 0) return kBad;
    const float* dashes = VEC_STROKE_DASHES(&stroke);
    bool anyLength = false;
    for (int32_t i = 0; i < stroke.dashCount; ++i) {
        if (!finite(dashes[i]) || dashes[i] < 0) return kBad;
        anyLength = anyLength || dashes[i] > 0;
    }
    return anyLength ? kOk : kBad;
}

int32_t vecCheckPathInput(const VecHandle* handle, const VecPathInput& input) {
    if (vecCheckOutline(input.pointCount, input.points, input.pointTypes) != kOk) return kBad;
    if (!optionalIndex(handle->pens, input.pen) || !optionalIndex(handle->brushes, input.brush)) {
        return kBad;
    }
    if (!fillRule(input.fillRule)) return kBad;
    if (input.stroke != nullptr && vecCheckStroke(*input.stroke) != kOk) return kBad;
    return kOk;
}

int32_t vecCheckImageInput(const VecHandle* handle, const VecImageInput& input) {
    if (input.bits == nullptr || vecImagePixelsBytes(input.width, input.height) == 0) return kBad;
    // The source rectangle lies inside the pixels (compared in 64 bits: no sum can wrap).
    if (input.sourceX < 0 || input.sourceY < 0 || input.sourceWidth < 1 || input.sourceHeight < 1 ||
        static_cast<int64_t>(input.sourceX) + input.sourceWidth > input.width ||
        static_cast<int64_t>(input.sourceY) + input.sourceHeight > input.height) {
        return kBad;
    }
    if ((input.flags & ~VEC_IMAGE_ALPHA) != 0) return kBad;
    if ((input.rop & 0xFF000000u) != 0) return kBad;
    if (!optionalIndex(handle->brushes, input.brush)) return kBad;
    if (input.alpha != -1 && ((input.alpha & ~(VEC_IMAGE_PIXEL_ALPHA | 0xFF)) != 0)) return kBad;
    if (input.transparentColor != -1 &&
        (static_cast<uint32_t>(input.transparentColor) & 0xFF000000u) != 0) {
        return kBad;
    }
    return kOk;
}

int32_t vecCheckClipInput(const VecHandle* handle, const VecClipInput& input) {
    (void)handle;
    switch (input.operation) {
        case VEC_CLIP_RESET:
        case VEC_CLIP_SAVE:
        case VEC_CLIP_RESTORE:
            return input.pointCount == 0 ? kOk : kBad;
        case VEC_CLIP_INTERSECT:
        case VEC_CLIP_UNION:
        case VEC_CLIP_XOR:
        case VEC_CLIP_EXCLUDE:
        case VEC_CLIP_SET:
            if (!fillRule(input.fillRule)) return kBad;
            return vecCheckOutline(input.pointCount, input.points, input.pointTypes);
        default:
            return kBad;
    }
}

int32_t vecCheckPlacedTextInput(const VecHandle* handle, const VecPlacedTextInput& input) {
    const int32_t advanceCount = input.advances != nullptr ? input.length : 0;
    if (input.text == nullptr || vecTextRunBytes(input.length, advanceCount) == 0) return kBad;
    if (input.font < 0 || input.font >= handle->fonts.count) return kBad;
    if (!finite(input.height) || input.height == 0) return kBad;
    if (!finite(input.width) || input.width < 0) return kBad;
    const int32_t horizontal = input.align & 6;
    const int32_t vertical = input.align & 24;
    if ((input.align & ~30) != 0 || horizontal == 4 || vertical == 16) return kBad;
    if (input.advances != nullptr) {
        for (int32_t i = 0; i < input.length; ++i) {
            if (!finite(input.advances[i])) return kBad;
        }
    }
    return kOk;
}

int32_t vecCheckGradientInput(const VecHandle* handle, const VecGradientInput& input) {
    (void)handle;
    if (input.mode != VEC_GRADIENT_RECT_H && input.mode != VEC_GRADIENT_RECT_V &&
        input.mode != VEC_GRADIENT_TRIANGLE) {
        return kBad;
    }
    if (input.points == nullptr || input.colors == nullptr || input.meshes == nullptr) return kBad;
    if (vecGradientBlockBytes(input.mode, input.vertexCount, input.meshCount) == 0) return kBad;
    const int64_t positions =
        static_cast<int64_t>(input.meshCount) * vecGradientMeshPoints(input.mode);
    for (int64_t i = 0; i < positions; ++i) {
        if (input.meshes[i] >= static_cast<uint32_t>(input.vertexCount)) return kBad;
    }
    return kOk;
}

int32_t vecOpenClipSaves(const VecHandle* handle) {
    int32_t open = 0;
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        const VecObject* object = vecObjectAt(handle, i);
        if (object->type != VEC_CLIP) continue;
        const int32_t operation = reinterpret_cast<const VecClipObject*>(object)->operation;
        if (operation == VEC_CLIP_SAVE) ++open;
        if (operation == VEC_CLIP_RESTORE && open > 0) --open;
    }
    return open;
}

}  // namespace vec
