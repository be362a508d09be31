// vertex_edits.cpp: the edits that move, turn and scale the stored vertices of chosen objects.
// Each first lists the distinct vertices of the chosen objects, so that a vertex shared by two
// chosen objects moves once; only when the list is complete are objects and vertices changed,
// so an edit that runs out of memory leaves the drawing exactly as it was.
#include "model/vertex_edits.h"

#include <cmath>

#include "geometry/degrees.h"
#include "geometry/transform.h"
#include "model/array.h"
#include "model/drawing.h"
#include "model/object_references.h"

namespace vec {
namespace {

constexpr int32_t kListGrowBy = 500;

bool isChosen(const VecObject* candidate, const VecObject* object, int32_t selectedOnly) {
    if (candidate == object) return true;
    if (selectedOnly != 0) return candidate->selected != 0;
    return object == nullptr;
}

bool listHolds(const VecArray* list, int32_t index) {
    const auto* indices = static_cast<const int32_t*>(list->data);
    for (int32_t i = 0; i < list->count; ++i) {
        if (indices[i] == index) return true;
    }
    return false;
}

int32_t listedIndex(const VecArray* list, int32_t position) {
    return static_cast<const int32_t*>(list->data)[position];
}

// A text's angle grown by whole degrees, kept within 0 to 360: a negative sum becomes its
// remainder (0 to 359), a sum above 360 one of 1 to 360. The sum is taken in 64 bits, so no
// stored angle can overflow it.
int32_t turnedAngle(int32_t angle, float degrees) {
    int64_t sum = static_cast<int64_t>(angle) + vecWholeDegrees(degrees);
    if (sum < 0) {
        int64_t rest = sum % 360;
        return static_cast<int32_t>(rest < 0 ? rest + 360 : rest);
    }
    if (sum > 360) return static_cast<int32_t>((sum - 1) % 360 + 1);
    return static_cast<int32_t>(sum);
}

// A placed text's direction in tenths of a degree turned by whole degrees, kept within 0 to
// 3599 (the sum in 64 bits, so no stored direction overflows it).
int32_t turnedTenths(int32_t tenths, float degrees) {
    const int64_t sum = static_cast<int64_t>(tenths) + 10 * int64_t{vecWholeDegrees(degrees)};
    const int64_t rest = sum % 3600;
    return static_cast<int32_t>(rest < 0 ? rest + 3600 : rest);
}

// A placed text turns with its reference point: its baseline and its characters by the turn
// about z. Scaled, its height follows y, and its width and advances along the baseline follow x
// (exact for a level baseline, as the platform's own scaling of text is).
void editPlacedText(VecPlacedTextObject* text, VertexEdit edit, const VecPoint* value) {
    if (edit == VertexEdit::rotation) {
        text->escapement = turnedTenths(text->escapement, value->z);
        text->orientation = turnedTenths(text->orientation, value->z);
    } else if (edit == VertexEdit::scaling) {
        text->height *= value->y;
        text->width *= value->x;
        if (text->run != nullptr) {
            float* advances = VEC_TEXT_RUN_ADVANCES(text->run);
            for (int32_t i = 0; i < text->run->advanceCount; ++i) advances[i] *= value->x;
        }
    }
}

// A geometric pen's width and dashes are lengths in drawing units in no one direction: scaled,
// they follow the mean of the x and y factors (the square root of the area's factor), which
// keeps a uniform scaling exact.
void scaleStroke(VecStroke* stroke, const VecPoint* value) {
    if (stroke == nullptr) return;
    const auto factor = static_cast<float>(
        std::sqrt(std::fabs(static_cast<double>(value->x) * static_cast<double>(value->y))));
    stroke->width *= factor;
    float* dashes = VEC_STROKE_DASHES(stroke);
    for (int32_t i = 0; i < stroke->dashCount; ++i) dashes[i] *= factor;
}

// What a turn or a scaling changes in an object beside its vertices. The ellipse's radii are
// lengths along the device axes, so a turn leaves them; a text's extent likewise.
void editObject(VecObject* object, VertexEdit edit, const VecPoint* value) {
    if (object->type == VEC_PLACED_TEXT) {
        editPlacedText(reinterpret_cast<VecPlacedTextObject*>(object), edit, value);
        return;
    }
    if (object->type == VEC_PATH && edit == VertexEdit::scaling) {
        scaleStroke(reinterpret_cast<VecPathObject*>(object)->stroke, value);
        return;
    }
    if (edit == VertexEdit::rotation && object->type == VEC_TEXT) {
        auto* text = reinterpret_cast<VecTextObject*>(object);
        text->angle = turnedAngle(text->angle, value->z);
    } else if (edit == VertexEdit::scaling && object->type == VEC_TEXT) {
        auto* text = reinterpret_cast<VecTextObject*>(object);
        text->extent.x *= value->x;
        text->extent.y *= value->y;
    } else if (edit == VertexEdit::scaling && object->type == VEC_ELLIPTICAL) {
        auto* elliptical = reinterpret_cast<VecEllipticalObject*>(object);
        elliptical->radii.x *= value->x;
        elliptical->radii.y *= value->y;
    }
}

void widen(float& low, float& high, float value) {
    if (value <= low) low = value;
    if (value >= high) high = value;
}

// The drawing's box grows to hold a vertex's new position and its centre follows; it never
// shrinks here, so the old positions stay inside it.
void widenDrawingBox(VecHandle* handle, const VecPoint& vertex) {
    VecPoint& low = handle->minPoint;
    VecPoint& high = handle->maxPoint;
    widen(low.x, high.x, vertex.x);
    widen(low.y, high.y, vertex.y);
    widen(low.z, high.z, vertex.z);
    vecCenterOnBox(handle);
}

// The middle of the box of the listed vertices. The box starts at the first listed vertex that
// exists, so an index naming no vertex is passed over; with none at all nothing will move, and
// the origin serves.
VecPoint listedMiddle(const VecHandle* handle, const VecArray* list) {
    VecPoint low{0, 0, 0, 0};
    VecPoint high{0, 0, 0, 0};
    bool started = false;
    for (int32_t i = 0; i < list->count; ++i) {
        const VecPoint* vertex = vecVertexAt(handle, listedIndex(list, i));
        if (vertex == nullptr) continue;
        if (!started) {
            low = high = VecPoint{vertex->x, vertex->y, vertex->z, 0};
            started = true;
            continue;
        }
        widen(low.x, high.x, vertex->x);
        widen(low.y, high.y, vertex->y);
        widen(low.z, high.z, vertex->z);
    }
    return VecPoint{vecMiddle(low.x, high.x), vecMiddle(low.y, high.y), vecMiddle(low.z, high.z),
                    0};
}

// Calls move(vertex) for every listed vertex that exists, then widens the box by it.
template <class Move>
void moveListed(VecHandle* handle, const VecArray* list, Move&& move) {
    for (int32_t i = 0; i < list->count; ++i) {
        VecPoint* vertex = vecVertexAt(handle, listedIndex(list, i));
        if (vertex == nullptr) continue;
        move(*vertex);
        widenDrawingBox(handle, *vertex);
    }
}

// The angle a vertex turns by: its whole degrees as 0 to 359, the same whole degrees the view
// and a text's angle take from it (reducing the fraction first would turn -30.5 by 329).
float turningAngle(float degrees) {
    return static_cast<float>(vecNormalDegrees(vecWholeDegrees(degrees)));
}

}  // namespace

int32_t vecCollectVertices(VecHandle* handle, const VecObject* object, int32_t selectedOnly,
                           VecArray* list, VertexEdit edit, const VecPoint* value) {
    vecArrayReset(list, static_cast<int32_t>(sizeof(int32_t)), kListGrowBy);
    bool failed = false;
    for (int32_t i = 0; i < handle->objects.count && !failed; ++i) {
        const VecObject* candidate = vecObjectAt(handle, i);
        if (!isChosen(candidate, object, selectedOnly)) continue;
        vecForEachVertexReference(candidate, [&](const int32_t& index) {
            if (failed || listHolds(list, index)) return;
            failed = !vecArrayAdd(list, &index, sizeof index);
        });
    }
    if (failed) {
        vecArrayFree(list);
        return VEC_ERR_FAILURE;
    }
    for (int32_t i = 0; i < handle->objects.count; ++i) {
        VecObject* candidate = vecObjectAt(handle, i);
        if (isChosen(candidate, object, selectedOnly)) editObject(candidate, edit, value);
    }
    return VEC_OK;
}

namespace {

// Lists the chosen objects' vertices with the per-object changes of `edit`, then moves each
// listed vertex that exists by move(listed vertices, vertex) and widens the box by it.
template <class Move>
int32_t editVertices(VecHandle* handle, const VecObject* object, int32_t selectedOnly,
                     VertexEdit edit, const VecPoint& value, Move&& move) {
    VecArray list{};
    int32_t result = vecCollectVertices(handle, object, selectedOnly, &list, edit, &value);
    if (result != VEC_OK) return result;
    move(list);
    vecArrayFree(&list);
    return VEC_OK;
}

}  // namespace

int32_t vecTranslateVertices(VecHandle* handle, const VecPoint* offset, const VecObject* object,
                             int32_t selectedOnly) {
    const VecPoint by = *offset;
    return editVertices(handle, object, selectedOnly, VertexEdit::translation, by,
                        [&](const VecArray& list) {
                            moveListed(handle, &list, [&](VecPoint& v) {
                                v.x += by.x;
                                v.y += by.y;
                                v.z += by.z;
                            });
                        });
}

int32_t vecRotateVertices(VecHandle* handle, const VecPoint* angles, const VecObject* object,
                          const VecPoint* pivot, int32_t selectedOnly) {
    const VecPoint by = *angles;
    return editVertices(
        handle, object, selectedOnly, VertexEdit::rotation, by, [&](const VecArray& list) {
            // Copied before anything moves: the pivot may be one of the vertices.
            const VecPoint about = pivot != nullptr ? *pivot : listedMiddle(handle, &list);
            const VecPoint turn{turningAngle(by.x), turningAngle(by.y), turningAngle(by.z), 0};
            const VecPoint unit{1, 1, 1, 0};
            const VecPoint none{0, 0, 0, 0};
            VecTransformInfo info;
            vecTransformInitEx(&info, &unit, &turn, &none, &about);
            moveListed(handle, &list, [&](VecPoint& v) { vecTransform(&info, &v, &v); });
        });
}

int32_t vecScaleVertices(VecHandle* handle, const VecPoint* factors, const VecObject* object,
                         const VecPoint* pivot, int32_t selectedOnly) {
    const VecPoint f = *factors;
    return editVertices(
        handle, object, selectedOnly, VertexEdit::scaling, f, [&](const VecArray& list) {
            const VecPoint c = pivot != nullptr ? *pivot : listedMiddle(handle, &list);
            auto scaled = [](float centre, float value, float factor) {
                return static_cast<float>(centre + (static_cast<double>(value) - centre) * factor);
            };
            moveListed(handle, &list, [&](VecPoint& v) {
                v.x = scaled(c.x, v.x, f.x);
                v.y = scaled(c.y, v.y, f.y);
                v.z = scaled(c.z, v.z, f.z);
            });
        });
}

}  // namespace vec
