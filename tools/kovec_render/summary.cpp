// summary.cpp: counting a drawing's contents through enumeration, as any caller would.
#include "kovec_render/summary.h"

#include "common/user_value.h"

namespace {

// Tallies and lists a drawing's objects by handing callbacks to Ko_VecEnumObjects, and puts type
// and status codes into words. The enumeration passes only an int32_t of user data, so each caller
// wraps a pointer to its local state in a UserValue and the callback recovers it from that number.
// The printed summary joins these tallies with figures read from the handle itself.
int32_t VEC_CDECL countObject(VecHandle*, VecObject* object, int32_t user) {
    auto* counts = UserValue::state<ObjectCounts>(user);
    // The range check keeps the index inside byType; an object of type 7, say, goes to `other` and
    // still counts in the total.
    if (object->type >= 0 && object->type <= 4) {
        ++counts->byType[object->type];
    } else {
        ++counts->other;
    }
    if (object->selected) ++counts->selected;
    return VEC_OK;
}

// Indexed by type number, so the order must follow the type codes: type 2 gives "polygon".
const char* const kTypeNames[] = {"line", "text", "polygon", "elliptical", "spline"};

// What listObject needs between calls; it lives on printObjects's stack for the length of the
// enumeration.
struct Listing {
    std::FILE* out;
    int32_t index;
};

// The printed number is a running count from 0 in enumeration order, not something stored in the
// object.
int32_t VEC_CDECL listObject(VecHandle* handle, VecObject* object, int32_t user) {
    auto* listing = UserValue::state<Listing>(user);
    RECT r;
    Ko_VecGetObjectRect(handle, object, 0, &r);
    std::fprintf(listing->out, "  #%d %-10s tag %d%s  pixels (%ld, %ld) - (%ld, %ld)\n",
                 listing->index++, typeName(object->type), object->tag,
                 object->selected ? "  selected" : "", static_cast<long>(r.left),
                 static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
    return VEC_OK;
}

}  // namespace

// Starts from `other`, so two lines, one polygon and one object of unknown type make 4. Selected
// objects are already among these and are not added again.
int32_t ObjectCounts::total() const {
    int32_t sum = other;
    for (int32_t n : byType) sum += n;
    return sum;
}

ObjectCounts countObjects(VecHandle* handle) {
    ObjectCounts counts;
    // Holds the address of `counts`, so both must outlive the enumeration call.
    UserValue user(&counts);
    Ko_VecEnumObjects(handle, countObject, user.value());
    return counts;
}

const char* typeName(int32_t type) {
    return type >= 0 && type <= 4 ? kTypeNames[type] : "unknown";
}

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
        case VEC_ERR_MEMORY:
            return "VEC_ERR_MEMORY (the renderer's memory ran out)";
        default:
            return "an unknown status";
    }
}

// Differs from statusName for VEC_ERR_READ alone, whose general wording would wrongly blame the
// reading of the file.
std::string importFailure(int32_t status) {
    // The file was read; the import's read error means its bytes end inside a header or record.
    if (status == VEC_ERR_READ)
        return "the file is cut short or damaged: a header or record does not fit in it "
               "(VEC_ERR_READ)";
    return statusName(status);
}

void printSummary(std::FILE* out, VecHandle* handle) {
    const ObjectCounts c = countObjects(handle);
    std::fprintf(out, "objects:  %d (lines %d, texts %d, polygons %d, ellipticals %d, splines %d",
                 c.total(), c.byType[VEC_LINE], c.byType[VEC_TEXT], c.byType[VEC_POLYGON],
                 c.byType[VEC_ELLIPTICAL], c.byType[VEC_SPLINE]);
    // Printed only when there is something to report; the closing bracket therefore comes
    // separately.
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
    Listing listing{out, 0};
    UserValue user(&listing);
    Ko_VecEnumObjects(handle, listObject, user.value());
}
