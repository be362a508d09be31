// drawing_check.cpp: the consistency check of drawing_check.h.
#include "support/drawing_check.h"

#include <sstream>
#include <string>

namespace vectest {
namespace {

struct References {
    std::vector<int32_t> vertices, pens, fonts, brushes;
    bool wellFormed = true;
    std::string problem;
};

// The references of one object, from the public record layouts.
References referencesOf(const VecObject* object) {
    References r;
    auto fail = [&](const std::string& problem) {
        r.wellFormed = false;
        r.problem = problem;
    };
    switch (object->type) {
        case VEC_LINE: {
            auto* line = reinterpret_cast<const VecLineObject*>(object);
            if (line->size != 28) fail("a line of size " + std::to_string(line->size));
            r.vertices = {line->startVertex, line->endVertex};
            r.pens = {line->pen};
            break;
        }
        case VEC_TEXT: {
            auto* text = reinterpret_cast<const VecTextObject*>(object);
            if (text->size != VEC_ARCH_SIZE(56, 64))
                fail("a text of size " + std::to_string(text->size));
            if (text->text == nullptr) fail("a text without its string");
            r.vertices = {text->positionVertex};
            r.fonts = {text->font};
            break;
        }
        case VEC_POLYGON: {
            auto* polygon = reinterpret_cast<const VecPolygonObject*>(object);
            if (polygon->size != 40) fail("a polygon of size " + std::to_string(polygon->size));
            r.vertices.assign(polygon->corners, polygon->corners + 4);
            r.pens = {polygon->pen};
            r.brushes = {polygon->brush};
            break;
        }
        case VEC_ELLIPTICAL: {
            auto* e = reinterpret_cast<const VecEllipticalObject*>(object);
            if (e->size != 56) fail("an elliptical object of size " + std::to_string(e->size));
            r.vertices = {e->centerVertex};
            if (e->fullEllipse == 0) {
                r.vertices.push_back(e->startVertex);
                r.vertices.push_back(e->endVertex);
            } else if (e->startVertex != -1 || e->endVertex != -1) {
                fail("a whole ellipse whose start or end is not -1");
            }
            r.pens = {e->pen};
            r.brushes = {e->brush};
            break;
        }
        case VEC_SPLINE: {
            auto* spline = reinterpret_cast<const VecSplineObject*>(object);
            if (spline->size != VEC_ARCH_SIZE(28, 32))
                fail("a spline of size " + std::to_string(spline->size));
            if (spline->pointCount <= 0 || spline->vertexIndices == nullptr) {
                fail("a spline without points or index block");
            } else {
                r.vertices.assign(spline->vertexIndices,
                                  spline->vertexIndices + spline->pointCount);
            }
            r.pens = {spline->pen};
            break;
        }
        default:
            fail("an object of type " + std::to_string(object->type));
    }
    if (object->selected != 0 && object->selected != 1) {
        fail("selected is " + std::to_string(object->selected));
    }
    return r;
}

bool arrayIsSound(const VecArray& a, int32_t elementSize, std::ostream& why, const char* name) {
    bool sound = a.size == VEC_ARCH_SIZE(24, 32) && a.elementSize == elementSize && a.count >= 0 &&
                 a.count <= a.capacity && (a.data == nullptr) == (a.capacity == 0) &&
                 (a.count > 0) == (a.data != nullptr);
    if (!sound) {
        why << name << " array: size " << a.size << ", count " << a.count << ", capacity "
            << a.capacity << ", elementSize " << a.elementSize << ", data "
            << (a.data == nullptr ? "null" : "set") << "; ";
    }
    return sound;
}

}  // namespace

::testing::AssertionResult drawingIsConsistent(const VecHandle& h, Uses uses) {
    std::ostringstream why;
    bool sound = arrayIsSound(h.objects, VEC_OBJECT_SLOT, why, "object");
    sound = arrayIsSound(h.vertices, 16, why, "vertex") && sound;
    sound = arrayIsSound(h.pens, 24, why, "pen") && sound;
    sound = arrayIsSound(h.fonts, 68, why, "font") && sound;
    sound = arrayIsSound(h.brushes, VEC_ARCH_SIZE(20, 24), why, "brush") && sound;
    if (!sound) return ::testing::AssertionFailure() << why.str();

    struct Tally {
        const VecArray& array;
        const char* name;
        size_t countOffset;
        std::vector<int32_t> references;
    } tallies[] = {{h.vertices, "vertex", offsetof(VecPoint, useCount), {}},
                   {h.pens, "pen", offsetof(VecPen, refCount), {}},
                   {h.fonts, "font", offsetof(VecFont, refCount), {}},
                   {h.brushes, "brush", offsetof(VecBrush, refCount), {}}};
    for (Tally& t : tallies) t.references.assign(static_cast<size_t>(t.array.count), 0);

    for (int32_t i = 0; i < h.objects.count; ++i) {
        auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        References r = referencesOf(object);
        if (!r.wellFormed) {
            return ::testing::AssertionFailure() << "object " << i << ": " << r.problem;
        }
        const std::vector<int32_t>* lists[] = {&r.vertices, &r.pens, &r.fonts, &r.brushes};
        for (int k = 0; k < 4; ++k) {
            for (int32_t index : *lists[k]) {
                if (index < 0 || index >= tallies[k].array.count) {
                    return ::testing::AssertionFailure()
                           << "object " << i << " (type " << object->type << ") names "
                           << tallies[k].name << " " << index << " of " << tallies[k].array.count;
                }
                ++tallies[k].references[static_cast<size_t>(index)];
            }
        }
    }

    for (const Tally& t : tallies) {
        for (int32_t index = 0; index < t.array.count; ++index) {
            int32_t count = *reinterpret_cast<const int32_t*>(
                static_cast<const char*>(Ko_VecArrayGet(&t.array, index)) + t.countOffset);
            int32_t references = t.references[static_cast<size_t>(index)];
            // An element with no use left should have left its array.
            const bool isVertex = &t == &tallies[0];
            bool fits = count >= 1;
            if (uses == Uses::exact || (uses == Uses::exactVertices && isVertex)) {
                fits = fits && count == references;
            } else {
                fits = fits && count >= references;
            }
            if (!fits) {
                return ::testing::AssertionFailure()
                       << t.name << " " << index << " counts " << count << " uses but "
                       << references << " references name it";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<int32_t> vertexReferences(const VecHandle& h) {
    std::vector<int32_t> all;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        References r = referencesOf(static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i)));
        all.insert(all.end(), r.vertices.begin(), r.vertices.end());
    }
    return all;
}

}  // namespace vectest
