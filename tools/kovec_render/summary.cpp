// summary.cpp: counting a drawing's contents through enumeration, as any caller would.
#include "kovec_render/summary.h"

namespace {

// Prints a drawing's counts, box and selection, or a line per object, and names status codes. Both
// printing functions hand Ko_VecEnumObjects a callback plus the address of a local struct,
// squeezed into a 32-bit user value; the callback casts it back and counts or prints through it.
// This needs addresses that fit 32 bits, and the struct must outlive the enumeration.
struct Counts {
    int32_t byType[5] = {};
    int32_t other = 0;
    int32_t selected = 0;
};

int32_t VEC_CDECL countObject(VecHandle*, VecObject* object, int32_t user) {
    auto* counts = reinterpret_cast<Counts*>(static_cast<intptr_t>(user));
    // A type outside 0 to 4 goes to other, which keeps it from indexing past the five entries.
    if (object->type >= 0 && object->type <= 4) {
        ++counts->byType[object->type];
    } else {
        ++counts->other;
    }
    if (object->selected) ++counts->selected;
    return VEC_OK;
}

// The order must follow the type numbers, since listObject indexes with object->type.
const char* const kTypeNames[] = {"line", "text", "polygon", "elliptical", "spline"};

struct Listing {
    std::FILE* out;
    int32_t index;
};

int32_t VEC_CDECL listObject(VecHandle* handle, VecObject* object, int32_t user) {
    auto* listing = reinterpret_cast<Listing*>(static_cast<intptr_t>(user));
    RECT r;
    Ko_VecGetObjectRect(handle, object, 0, &r);
    const char* type =
        object->type >= 0 && object->type <= 4 ? kTypeNames[object->type] : "unknown";
    std::fprintf(listing->out, "  #%d %-10s tag %d%s  pixels (%ld, %ld) - (%ld, %ld)\n",
                 listing->index++, type, object->tag, object->selected ? "  selected" : "", r.left,
                 r.top, r.right, r.bottom);
    return VEC_OK;
}

}  // namespace

// Returns string literals, so the caller has nothing to free, and an unlisted code still gets a
// text.
const char* statusName(int32_t status) {
    switch (status) {
        case VEC_OK:
            return "VEC_OK";
        case VEC_ERR_FAILURE:
            return "VEC_ERR_FAILURE (an allocation or operation failed)";
        case VEC_ERR_READ:
            return "VEC_ERR_READ (the file cannot be read)";
        case VEC_ERR_PARAM:
            return "VEC_ERR_PARAM (a null or foreign argument)";
        default:
            return "an unknown status";
    }
}

void printSummary(std::FILE* out, VecHandle* handle) {
    Counts c;
    Ko_VecEnumObjects(handle, countObject, static_cast<int32_t>(reinterpret_cast<intptr_t>(&c)));
    // Starts from other so that unknown types are counted too: 3 lines, 2 polygons and 1 other
    // make 6.
    int32_t total = c.other;
    for (int32_t n : c.byType) total += n;
    std::fprintf(out, "objects:  %d (lines %d, texts %d, polygons %d, ellipticals %d, splines %d",
                 total, c.byType[VEC_LINE], c.byType[VEC_TEXT], c.byType[VEC_POLYGON],
                 c.byType[VEC_ELLIPTICAL], c.byType[VEC_SPLINE]);
    if (c.other != 0) std::fprintf(out, ", other %d", c.other);
    std::fprintf(out, ")\n");
    std::fprintf(out, "vertices: %d   pens: %d   fonts: %d   brushes: %d\n", handle->vertices.count,
                 handle->pens.count, handle->fonts.count, handle->brushes.count);
    VecPoint low, high;
    Ko_VecGetObjectParallelogram(handle, nullptr, 0, &low, &high);
    std::fprintf(out, "box:      (%g, %g, %g) - (%g, %g, %g)   3-D: %s\n", low.x, low.y, low.z,
                 high.x, high.y, high.z, Ko_VecIs3D(handle) ? "yes" : "no");
    std::fprintf(out, "selected: %d object(s)\n", c.selected);
}

void printObjects(std::FILE* out, VecHandle* handle) {
    // Numbering starts at 0 and follows the enumeration's order, because listObject raises the
    // index as it prints.
    Listing listing{out, 0};
    Ko_VecEnumObjects(handle, listObject,
                      static_cast<int32_t>(reinterpret_cast<intptr_t>(&listing)));
}
