// drawing_check.cpp: the consistency check of drawing_check.h.
#include "support/drawing_check.h"

#include <sstream>
#include <string>

namespace vectest {
namespace {

// Recounts what a drawing's objects refer to and holds the result against the counts stored in the
// records. The array headers are checked first, since the walk over objects and resources reads
// elements through them. Each object then passes through referencesOf, which turns its typed
// record into four index lists; these are range checked and tallied per element. Last, each
// element's stored count is compared with its tally. Header faults are reported together, while
// any later fault ends the check at once. vertexReferences shares referencesOf but makes none of
// these checks.
struct References {
    std::vector<int32_t> vertices, pens, fonts, brushes;
    bool wellFormed = true;
    std::string problem;
};

// A pen or brush of the further kinds may be -1, none.
void optional(std::vector<int32_t>& list, int32_t index) {
    if (index != -1) list.push_back(index);
}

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
        case VEC_PATH: {
            auto* path = reinterpret_cast<const VecPathObject*>(object);
            if (path->size != VEC_ARCH_SIZE(40, 56))
                fail("a path of size " + std::to_string(path->size));
            if (path->pointCount < 2 || path->vertexIndices == nullptr) {
                fail("a path without points or index block");
            } else {
                r.vertices.assign(path->vertexIndices, path->vertexIndices + path->pointCount);
            }
            if (path->stroke != nullptr && path->stroke->size != 24 + 4 * path->stroke->dashCount) {
                fail("a stroke of size " + std::to_string(path->stroke->size));
            }
            optional(r.pens, path->pen);
            optional(r.brushes, path->brush);
            break;
        }
        case VEC_IMAGE: {
            auto* image = reinterpret_cast<const VecImageObject*>(object);
            if (image->size != VEC_ARCH_SIZE(48, 56))
                fail("an image of size " + std::to_string(image->size));
            const VecImagePixels* pixels = image->pixels;
            if (pixels == nullptr ||
                static_cast<int64_t>(pixels->size) !=
                    32 + 4 * static_cast<int64_t>(pixels->width) * pixels->height) {
                fail("an image without pixels of their size");
            }
            r.vertices.assign(image->corners, image->corners + 3);
            optional(r.brushes, image->brush);
            break;
        }
        case VEC_CLIP: {
            auto* clip = reinterpret_cast<const VecClipObject*>(object);
            if (clip->size != VEC_ARCH_SIZE(32, 40))
                fail("a clip of size " + std::to_string(clip->size));
            if ((clip->pointCount == 0) != (clip->vertexIndices == nullptr)) {
                fail("a clip whose outline block does not match its count");
            } else if (clip->vertexIndices != nullptr) {
                r.vertices.assign(clip->vertexIndices, clip->vertexIndices + clip->pointCount);
            }
            break;
        }
        case VEC_PLACED_TEXT: {
            auto* text = reinterpret_cast<const VecPlacedTextObject*>(object);
            if (text->size != VEC_ARCH_SIZE(52, 56))
                fail("a placed text of size " + std::to_string(text->size));
            const VecTextRun* run = text->run;
            if (run == nullptr || run->length < 1 ||
                run->size != 12 + 4 * run->advanceCount + 2 * (run->length + 1) ||
                VEC_TEXT_RUN_TEXT(run)[run->length] != 0) {
                fail("a placed text without a run of its size");
            }
            r.vertices = {text->positionVertex};
            r.fonts = {text->font};
            break;
        }
        case VEC_GRADIENT: {
            auto* gradient = reinterpret_cast<const VecGradientObject*>(object);
            if (gradient->size != VEC_ARCH_SIZE(32, 40))
                fail("a gradient of size " + std::to_string(gradient->size));
            if (gradient->vertexCount < 1 || gradient->meshCount < 1 ||
                gradient->vertexIndices == nullptr) {
                fail("a gradient without vertices, meshes or block");
            } else {
                r.vertices.assign(gradient->vertexIndices,
                                  gradient->vertexIndices + gradient->vertexCount);
                const int32_t perMesh = gradient->mode == VEC_GRADIENT_TRIANGLE ? 3 : 2;
                const uint32_t* meshes = VEC_GRADIENT_MESHES(gradient);
                for (int32_t i = 0; i < gradient->meshCount * perMesh; ++i) {
                    if (meshes[i] >= static_cast<uint32_t>(gradient->vertexCount)) {
                        fail("a mesh position past the gradient's vertices");
                    }
                }
            }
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

// Repeated indices are kept, and a whole ellipse contributes only its centre. Malformed objects
// are not reported: a spline without points or index block simply adds nothing, so
// drawingIsConsistent is the call that detects them.
std::vector<int32_t> vertexReferences(const VecHandle& h) {
    std::vector<int32_t> all;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        References r = referencesOf(static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i)));
        all.insert(all.end(), r.vertices.begin(), r.vertices.end());
    }
    return all;
}

}  // namespace vectest
