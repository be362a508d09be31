// Fuzz target: the faithful import of a metafile's bytes, the library's own reader. Each input is
// imported as it is, with the defaults or (odd lengths) keeping what lies outside the view; only
// its first 8 KB, which hold every kind of record a file has many times over, so that a run
// stays quick. What the import promises must hold: a known result; on failure the handle exactly
// as it was; on success a drawing whose every reference names what it should; and every kernel
// block given back.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "kovec.h"

namespace {

// Every object's vertex and resource references inside their arrays.
bool referencesHold(const VecHandle& h) {
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        auto vertex = [&](int32_t v) { return v >= 0 && v < h.vertices.count; };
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
            default:
                return false;
        }
    }
    return true;
}

void import(fuzz::ExactBytes& bytes, int32_t flags) {
    VecHandle handle;
    Ko_VecInit(&handle);
    VecHandle before;
    std::memcpy(&before, &handle, sizeof before);
    VecImportOptions options{};
    options.size = sizeof options;
    options.flags = flags;
    VecImportReport report{};
    report.size = sizeof report;
    const int32_t result = Ko_VecImportMetafile(
        &handle, bytes.data(), static_cast<int32_t>(bytes.size()), &options, &report);
    fuzz::require(result == VEC_OK || result == VEC_ERR_READ || result == VEC_ERR_FAILURE,
                  "the import answers VEC_OK, VEC_ERR_READ or VEC_ERR_FAILURE");
    if (result != VEC_OK) {
        fuzz::require(std::memcmp(&before, &handle, sizeof handle) == 0,
                      "a failed import leaves the handle as it was");
        return;
    }
    fuzz::require(report.records == report.exact + report.approximated + report.passedOver,
                  "every record counted once");
    fuzz::require(referencesHold(handle), "the drawing's references name what they should");
    Ko_VecFree(&handle);
}

constexpr size_t kLongest = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::KernelBlocks blocks;
    fuzz::ExactBytes bytes(data, size < kLongest ? size : kLongest);
    import(bytes, size % 2 == 0 ? 0 : VEC_IMPORT_KEEP_OUTSIDE);
    return 0;
}
