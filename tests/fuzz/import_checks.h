// import_checks.h: what the import's fuzz targets require of Ko_VecImportMetafile over any
// input: a known result; on failure the handle exactly as it was; on success every record
// counted once and a drawing whose every reference names what it should.
#ifndef KOVEC_TESTS_FUZZ_IMPORT_CHECKS_H
#define KOVEC_TESTS_FUZZ_IMPORT_CHECKS_H

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "kovec.h"

namespace fuzz {

// Every object's vertex and resource references inside their arrays, an image's source
// inside its pixels, and every clip restore after a save it restores.
inline bool referencesHold(const VecHandle& h) {
    // Saves not yet restored, counted in the order of the object array. Saves still open at the
    // end are accepted.
    int32_t openSaves = 0;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        // Each object is first seen through its common head; the type read there decides which
        // struct the pointer is cast to, so every case must pair a type with its own struct.
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        auto vertex = [&](int32_t v) { return v >= 0 && v < h.vertices.count; };
        // Rejects -1 like any other negative index. Where an object may go without a pen or brush,
        // its case has to test for -1 before calling this.
        auto within = [](const VecArray& a, int32_t r) { return r >= 0 && r < a.count; };
        switch (object->type) {
            case VEC_LINE: {
                const auto* o = reinterpret_cast<const VecLineObject*>(object);
                if (!vertex(o->startVertex) || !vertex(o->endVertex) || !within(h.pens, o->pen)) {
                    return false;
                }
                break;
            }
            case VEC_TEXT: {
                const auto* o = reinterpret_cast<const VecTextObject*>(object);
                if (!vertex(o->positionVertex) || !within(h.fonts, o->font) || o->text == nullptr) {
                    return false;
                }
                break;
            }
            case VEC_POLYGON: {
                const auto* o = reinterpret_cast<const VecPolygonObject*>(object);
                for (int32_t c : o->corners) {
                    if (!vertex(c)) return false;
                }
                if (!within(h.pens, o->pen) || !within(h.brushes, o->brush)) return false;
                break;
            }
            case VEC_ELLIPTICAL: {
                const auto* o = reinterpret_cast<const VecEllipticalObject*>(object);
                if (!vertex(o->centerVertex) || !within(h.pens, o->pen) ||
                    !within(h.brushes, o->brush)) {
                    return false;
                }
                // The start and end vertices are checked for arcs alone; a full ellipse may hold
                // anything there.
                if (!o->fullEllipse && (!vertex(o->startVertex) || !vertex(o->endVertex))) {
                    return false;
                }
                break;
            }
            case VEC_SPLINE: {
                const auto* o = reinterpret_cast<const VecSplineObject*>(object);
                if (o->pointCount <= 0 || !within(h.pens, o->pen)) return false;
                for (int32_t k = 0; k < o->pointCount; ++k) {
                    if (!vertex(o->vertexIndices[k])) return false;
                }
                break;
            }
            case VEC_CLIP: {
                const auto* o = reinterpret_cast<const VecClipObject*>(object);
                // The range test relies on VEC_CLIP_RESET being the lowest operation and
                // VEC_CLIP_RESTORE the highest.
                if (o->operation < VEC_CLIP_RESET || o->operation > VEC_CLIP_RESTORE) return false;
                openSaves += o->operation == VEC_CLIP_SAVE;
                // The count drops only for a restore, because && skips the decrement otherwise.
                // Save, restore, restore runs 1, 0, -1 and fails at the third.
                if (o->operation == VEC_CLIP_RESTORE && --openSaves < 0) return false;
                // A clip without points may have a null index list; with points, a null list must
                // be refused before the loop below reads it.
                if (o->pointCount < 0 || (o->pointCount > 0 && o->vertexIndices == nullptr)) {
                    return false;
                }
                for (int32_t k = 0; k < o->pointCount; ++k) {
                    if (!vertex(o->vertexIndices[k])) return false;
                }
                break;
            }
            case VEC_IMAGE: {
                const auto* o = reinterpret_cast<const VecImageObject*>(object);
                for (int32_t c : o->corners) {
                    if (!vertex(c)) return false;
                }
                if (o->brush != -1 && !within(h.brushes, o->brush)) return false;
                const VecImagePixels* p = o->pixels;
                // The stated size must match the dimensions exactly: 3 by 2 pixels need 32 + 24 =
                // 56. The arithmetic is widened to 64 bits because 40000 by 40000 pixels already
                // take 6.4 billion bytes, and a source offset plus its extent could pass the
                // 32-bit range too.
                if (p == nullptr || p->width < 1 || p->height < 1 ||
                    p->size != 32 + 4 * int64_t(p->width) * p->height || p->sourceX < 0 ||
                    p->sourceY < 0 || p->sourceWidth < 1 || p->sourceHeight < 1 ||
                    int64_t(p->sourceX) + p->sourceWidth > p->width ||
                    int64_t(p->sourceY) + p->sourceHeight > p->height) {
                    return false;
                }
                break;
            }
            case VEC_PATH: {
                const auto* o = reinterpret_cast<const VecPathObject*>(object);
                // Pen and brush may each be -1, even both at once, but a path needs at least two
                // points.
                if (o->pointCount < 2 || (o->pen != -1 && !within(h.pens, o->pen)) ||
                    (o->brush != -1 && !within(h.brushes, o->brush))) {
                    return false;
                }
                for (int32_t k = 0; k < o->pointCount; ++k) {
                    if (!vertex(o->vertexIndices[k])) return false;
                }
                break;
            }
            case VEC_PLACED_TEXT: {
                const auto* o = reinterpret_cast<const VecPlacedTextObject*>(object);
                const VecTextRun* run = o->run;
                // Advances are all or nothing: either none, or exactly one for each unit of the
                // run's length.
                if (!vertex(o->positionVertex) || !within(h.fonts, o->font) || run == nullptr ||
                    run->length < 1 ||
                    (run->advanceCount != 0 && run->advanceCount != run->length)) {
                    return false;
                }
                break;
            }
            case VEC_GRADIENT: {
                const auto* o = reinterpret_cast<const VecGradientObject*>(object);
                for (int32_t k = 0; k < o->vertexCount; ++k) {
                    if (!vertex(o->vertexIndices[k])) return false;
                }
                break;
            }
            // An unlisted type fails the whole drawing, so a new kind of object needs a case here
            // before the import may produce it.
            default:
                return false;
        }
    }
    return true;
}

// The import's result.
inline int32_t import(const uint8_t* data, size_t size, int32_t flags) {
    VecHandle handle;
    Ko_VecInit(&handle);
    VecHandle before;
    // Taken after Ko_VecInit and as raw bytes, padding included, so that memcmp can compare the
    // whole struct. Pointers are compared as values, not by what they point to.
    std::memcpy(&before, &handle, sizeof before);
    VecImportOptions options{};
    options.size = sizeof options;
    options.flags = flags;
    VecImportReport report{};
    report.size = sizeof report;
    // The cast to a signed 32-bit length holds because the fuzz targets keep their inputs to 1 MB.
    const int32_t result =
        Ko_VecImportMetafile(&handle, data, static_cast<int32_t>(size), &options, &report);
    require(result == VEC_OK || result == VEC_ERR_READ || result == VEC_ERR_FAILURE,
            "the import answers VEC_OK, VEC_ERR_READ or VEC_ERR_FAILURE");
    if (result != VEC_OK) {
        require(std::memcmp(&before, &handle, sizeof handle) == 0,
                "a failed import leaves the handle as it was");
        // No Ko_VecFree is needed here: the handle was just shown to be byte for byte what
        // Ko_VecInit left. A block lost on the way is caught by the caller's KernelBlocks.
        return result;
    }
    // The three outcomes exclude each other: 10 records may be 7 exact, 2 approximated and 1
    // passed over. The budget's count is a part of passedOver, so it stays out of the sum.
    require(report.records == report.exact + report.approximated + report.passedOver,
            "every record counted once");
    require(report.overBudget <= report.passedOver, "what the budget passed over is passed over");
    require(referencesHold(handle), "the drawing's references name what they should");
    // Must come after the reference check, which reads the arrays, and before returning, since the
    // caller's KernelBlocks aborts the run if a block is still live.
    Ko_VecFree(&handle);
    return result;
}

}  // namespace fuzz

#endif
