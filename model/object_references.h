// object_references.h: the one place that knows which vertex, pen, font and brush indices each
// object type holds, in the order of its fields. Renumbering after a removal, the vertex
// rebuild of the binding mode, the transforms and the extents all walk references through it.
#ifndef KOVEC_MODEL_OBJECT_REFERENCES_H
#define KOVEC_MODEL_OBJECT_REFERENCES_H

#include <cstdint>

#include "kovec.h"

namespace vec {

enum class ReferenceKind { vertex, pen, font, brush };

// The vertex indices at the front of an owned block (none without the block).
template <class Visit>
void visitVertexList(int32_t* indices, int32_t count, Visit& visit) {
    if (indices == nullptr) return;
    for (int32_t i = 0; i < count; ++i) visit(ReferenceKind::vertex, indices[i]);
}

// Calls visit(kind, field) for every reference of the object in field order, `field` being the
// object's own int32_t, so that the visitor may rewrite it. Each field is reached only when its
// turn comes, so a visitor whose work renumbers the object's later references (a release that
// removes a vertex) sees them already renumbered. A whole ellipse's start and end are not
// references (they hold -1); a spline, path, clip or gradient without its index block and an
// unknown type have no vertex references. A path's or image's pen or brush of -1 is visited as
// the specified kinds' are: renumbering leaves it, releasing it releases nothing.
template <class Visit>
void vecForEachReference(VecObject* object, Visit&& visit) {
    switch (object->type) {
        case VEC_LINE: {
            auto* line = reinterpret_cast<VecLineObject*>(object);
            visit(ReferenceKind::vertex, line->startVertex);
            visit(ReferenceKind::vertex, line->endVertex);
            visit(ReferenceKind::pen, line->pen);
            break;
        }
        case VEC_TEXT: {
            auto* text = reinterpret_cast<VecTextObject*>(object);
            visit(ReferenceKind::vertex, text->positionVertex);
            visit(ReferenceKind::font, text->font);
            break;
        }
        case VEC_POLYGON: {
            auto* polygon = reinterpret_cast<VecPolygonObject*>(object);
            for (int32_t& corner : polygon->corners) visit(ReferenceKind::vertex, corner);
            visit(ReferenceKind::pen, polygon->pen);
            visit(ReferenceKind::brush, polygon->brush);
            break;
        }
        case VEC_ELLIPTICAL: {
            auto* elliptical = reinterpret_cast<VecEllipticalObject*>(object);
            visit(ReferenceKind::vertex, elliptical->centerVertex);
            if (elliptical->fullEllipse == 0) {
                visit(ReferenceKind::vertex, elliptical->startVertex);
                visit(ReferenceKind::vertex, elliptical->endVertex);
            }
            visit(ReferenceKind::pen, elliptical->pen);
            visit(ReferenceKind::brush, elliptical->brush);
            break;
        }
        case VEC_SPLINE: {
            auto* spline = reinterpret_cast<VecSplineObject*>(object);
            if (spline->vertexIndices != nullptr) {
                for (int32_t i = 0; i < spline->pointCount; ++i) {
                    visit(ReferenceKind::vertex, spline->vertexIndices[i]);
                }
            }
            visit(ReferenceKind::pen, spline->pen);
            break;
        }
        case VEC_PATH: {
            auto* path = reinterpret_cast<VecPathObject*>(object);
            visitVertexList(path->vertexIndices, path->pointCount, visit);
            visit(ReferenceKind::pen, path->pen);
            visit(ReferenceKind::brush, path->brush);
            break;
        }
        case VEC_IMAGE: {
            auto* image = reinterpret_cast<VecImageObject*>(object);
            for (int32_t& corner : image->corners) visit(ReferenceKind::vertex, corner);
            visit(ReferenceKind::brush, image->brush);
            break;
        }
        case VEC_CLIP: {
            auto* clip = reinterpret_cast<VecClipObject*>(object);
            visitVertexList(clip->vertexIndices, clip->pointCount, visit);
            break;
        }
        case VEC_PLACED_TEXT: {
            auto* text = reinterpret_cast<VecPlacedTextObject*>(object);
            visit(ReferenceKind::vertex, text->positionVertex);
            visit(ReferenceKind::font, text->font);
            break;
        }
        case VEC_GRADIENT: {
            auto* gradient = reinterpret_cast<VecGradientObject*>(object);
            visitVertexList(gradient->vertexIndices, gradient->vertexCount, visit);
            break;
        }
        default:
            break;
    }
}

// The same walk over an object that is only read.
template <class Visit>
void vecForEachReference(const VecObject* object, Visit&& visit) {
    vecForEachReference(const_cast<VecObject*>(object), [&](ReferenceKind kind, int32_t& field) {
        visit(kind, static_cast<const int32_t&>(field));
    });
}

// Only the vertex references: visit(field).
template <class Object, class Visit>
void vecForEachVertexReference(Object* object, Visit&& visit) {
    vecForEachReference(object, [&](ReferenceKind kind, auto& field) {
        if (kind == ReferenceKind::vertex) visit(field);
    });
}

// After the element at `removed` left its array: every reference of that kind in every object
// of the drawing that is at or above `removed` moves down by one.
void vecRenumberReferences(VecHandle* handle, ReferenceKind kind, int32_t removed);

}  // namespace vec

#endif
