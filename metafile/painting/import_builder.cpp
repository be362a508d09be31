// import_builder.cpp: objects and resources of the imported drawing (see import_builder.h).
#include "metafile/painting/import_builder.h"

#include <cstring>

#include "model/array.h"
#include "model/handle.h"
#include "model/objects.h"
#include "model/resource_index.h"
#include "model/resources.h"

namespace vec::playback {
namespace {

// The index of the resource whose description equals `description`, one use more; or a new
// resource with one use. `last` is tried first, then the index, which finds the first equal
// record as the adding scan does; without an index the adding function scans. -1 when the
// array cannot grow.
template <class Record, class Description, Description Record::*field>
int32_t useResource(VecArray& array, const Description& description, int32_t* last,
                    ResourceIndex& index, int32_t (*add)(VecHandle*, const Record*),
                    VecHandle* handle) {
    // Not a plain test: a match also adds one use to the record, so it must run at most once for
    // each use handed out. A null record counts as no match.
    auto matches = [&](int32_t i) {
        auto* record = static_cast<Record*>(vecArrayGet(&array, i));
        // The comparison covers every byte of the description, so two fonts whose name buffers
        // differ only after the terminator stay separate resources.
        if (record == nullptr || std::memcmp(&(record->*field), &description, sizeof description)) {
            return false;
        }
        ++record->refCount;
        return true;
    };
    // Runs of objects with the same pen, brush or font end here without a lookup. For pens A, B, A
    // on an empty array: A is stored at 0, B at 1, and the second A fails against 1, is found at 0
    // through the index, brings that record to two uses and makes 0 the last index again.
    if (*last >= 0 && matches(*last)) return *last;
    Record record;
    // Fields other than the size and the description go into the array as zeros rather than as
    // stack contents.
    std::memset(&record, 0, sizeof record);
    record.size = static_cast<int32_t>(sizeof record);
    record.*field = description;
    int32_t found = -1;
    // Three outcomes: false means there is no index to ask, true with found at 0 or above is an
    // equal record, and true with -1 means none exists, so the record can be appended without a
    // scan.
    if (!index.lookup(&array, &description, &found)) {
        // The record goes in with a zero refCount here; the count of one is set only on the branch
        // that appends directly.
        found = add(handle, &record);
    } else if (found >= 0) {
        // Called for its side effect of adding the use; the index is already known.
        matches(found);
    } else {
        record.refCount = 1;
        // The new record sits at the end, so its index is the count less one. If the array cannot
        // grow, found keeps its -1.
        if (vecArrayAdd(&array, &record, sizeof record)) found = array.count - 1;
    }
    // A failure leaves the previous index in place, which still names a stored record.
    if (found >= 0) *last = found;
    return found;
}

}  // namespace

ImportBuilder::ImportBuilder() {
    vecInit(&drawing_);
    // The same five arrays in the same order as in growGeometrically and restoreSteps: steps_ is
    // matched to them by position alone, so a change to one list has to be made in all three.
    VecArray* arrays[5] = {&drawing_.objects, &drawing_.vertices, &drawing_.pens, &drawing_.fonts,
                           &drawing_.brushes};
    for (int i = 0; i < 5; ++i) steps_[i] = arrays[i]->growBy;
}

// Called at the start of each add method, before any index is asked for, because looking up a pen,
// brush or font may itself grow an array. Raising the step to the current capacity makes the next
// growth double it: with a step of 10, a capacity of 10 changes nothing, while a capacity of 20
// makes the step 20 and the next capacity 40.
void ImportBuilder::growGeometrically() {
    VecArray* arrays[5] = {&drawing_.objects, &drawing_.vertices, &drawing_.pens, &drawing_.fonts,
                           &drawing_.brushes};
    for (int i = 0; i < 5; ++i) {
        // The capacity is a whole number of steps, so the doubled one is too.
        if (arrays[i]->capacity > arrays[i]->growBy) arrays[i]->growBy = arrays[i]->capacity;
    }
}

// Undoes the enlarged steps, so that the finished drawing carries the ones vecInit gave it.
void ImportBuilder::restoreSteps() {
    VecArray* arrays[5] = {&drawing_.objects, &drawing_.vertices, &drawing_.pens, &drawing_.fonts,
                           &drawing_.brushes};
    for (int i = 0; i < 5; ++i) arrays[i]->growBy = steps_[i];
}

ImportBuilder::~ImportBuilder() {
    // After moveInto the receiving handle holds the same pointers, so freeing here as well would
    // release them twice.
    if (!moved_) vecFree(&drawing_);
}

// Adds one use to the pen on each call, so call it once per object stored. The last index and the
// lookup index belong to the pens array and must not be mixed with those of brushes or fonts.
int32_t ImportBuilder::penIndex(const LOGPEN& pen) {
    return useResource<VecPen, LOGPEN, &VecPen::logPen>(drawing_.pens, pen, &lastPen_, pens_,
                                                        vecAddPen, &drawing_);
}

int32_t ImportBuilder::brushIndex(const LOGBRUSH& brush) {
    return useResource<VecBrush, LOGBRUSH, &VecBrush::logBrush>(
        drawing_.brushes, brush, &lastBrush_, brushes_, vecAddBrush, &drawing_);
}

int32_t ImportBuilder::fontIndex(const LOGFONTA& font) {
    return useResource<VecFont, LOGFONTA, &VecFont::logFont>(drawing_.fonts, font, &lastFont_,
                                                             fonts_, vecAddFont, &drawing_);
}

// An object that cannot be stored leaves its resources counted one use too many; that only
// happens when memory runs out, which fails the whole import and releases the drawing.
bool ImportBuilder::addLine(const VecPoint& start, const VecPoint& end, const LOGPEN& pen) {
    growGeometrically();
    auto input = vecNewInput<VecLineInput>(VEC_LINE);
    input.startPoint = start;
    input.endPoint = end;
    input.pen = penIndex(pen);
    return input.pen >= 0 && vecAddLine(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addPolygon(const VecPoint (&corners)[4], const LOGPEN& pen,
                               const LOGBRUSH& brush) {
    growGeometrically();
    auto input = vecNewInput<VecPolygonInput>(VEC_POLYGON);
    for (int i = 0; i < 4; ++i) input.cornerPoints[i] = corners[i];
    input.pen = penIndex(pen);
    input.brush = brushIndex(brush);
    // Both indexes are checked before the object is stored, so no polygon ever refers to a
    // resource of -1.
    return input.pen >= 0 && input.brush >= 0 &&
           vecAddPolygon(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addEllipse(const VecPoint& center, const VecPoint& radii, const LOGPEN& pen,
                               const LOGBRUSH& brush) {
    growGeometrically();
    auto input = vecNewInput<VecEllipticalInput>(VEC_ELLIPTICAL);
    input.centerPoint = center;
    // A full ellipse needs no start or end point, so those stay as vecNewInput left them; addArc
    // clears this flag and fills them in.
    input.fullEllipse = 1;
    input.radii = radii;
    input.pen = penIndex(pen);
    input.brush = brushIndex(brush);
    return input.pen >= 0 && input.brush >= 0 &&
           vecAddElliptical(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addArc(const VecPoint& center, const VecPoint& radii, const VecPoint& start,
                           const VecPoint& end, const LOGPEN& pen, const LOGBRUSH& brush) {
    growGeometrically();
    auto input = vecNewInput<VecEllipticalInput>(VEC_ELLIPTICAL);
    input.centerPoint = center;
    input.startPoint = start;
    input.endPoint = end;
    input.fullEllipse = 0;
    input.radii = radii;
    input.pen = penIndex(pen);
    input.brush = brushIndex(brush);
    return input.pen >= 0 && input.brush >= 0 &&
           vecAddElliptical(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addSpline(const VecPoint* points, int32_t count, const LOGPEN& pen) {
    // An empty spline is a success with nothing stored, and returning before penIndex keeps the
    // pen from gaining a use that no object has.
    if (count <= 0) return true;
    growGeometrically();
    auto input = vecNewInput<VecSplineInput>(VEC_SPLINE);
    input.points = const_cast<VecPoint*>(points);  // read only: the input layout is shared
    input.pointCount = count;
    input.pen = penIndex(pen);
    return input.pen >= 0 && vecAddSpline(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addText(const VecPoint& position, const VecPoint& extent, int32_t angle,
                            COLORREF color, const char* text, const LOGFONTA& font) {
    growGeometrically();
    auto input = vecNewInput<VecTextInput>(VEC_TEXT);
    input.position = position;
    input.extent = extent;
    input.angle = angle;
    input.color = color;
    input.text = text;
    input.font = fontIndex(font);
    return input.font >= 0 && vecAddText(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addImage(const VecPoint (&corners)[3], const ImageSpec& image,
                             const LOGBRUSH* pattern) {
    growGeometrically();
    auto input = vecNewInput<VecImageInput>(VEC_IMAGE);
    for (int i = 0; i < 3; ++i) input.corners[i] = corners[i];
    input.bits = image.pixels;
    input.width = image.width;
    input.height = image.height;
    input.sourceX = image.sourceX;
    input.sourceY = image.sourceY;
    input.sourceWidth = image.sourceWidth;
    input.sourceHeight = image.sourceHeight;
    input.flags = image.pixelAlpha ? VEC_IMAGE_ALPHA : 0;
    input.rop = image.rop;
    // -1 stands both for "no pattern" and for a brush that could not be stored; the test on the
    // pattern pointer below tells the two apart, and only the second fails.
    input.brush = pattern != nullptr ? brushIndex(*pattern) : -1;
    input.alpha = image.alpha;
    input.transparentColor = image.transparentColor;
    if (pattern != nullptr && input.brush < 0) return false;
    return vecAddImage(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addPath(const VecPoint* points, const uint8_t* types, int32_t count,
                            const LOGPEN& pen, const LOGBRUSH* brush, int32_t fillRule,
                            const VecStroke* stroke) {
    growGeometrically();
    auto input = vecNewInput<VecPathInput>(VEC_PATH);
    input.pointCount = count;
    input.points = points;
    input.pointTypes = types;
    input.pen = penIndex(pen);
    // A null brush gives -1 on purpose, so the check below rejects a negative brush only when one
    // was asked for. The pen has no such choice and must always be valid.
    input.brush = brush != nullptr ? brushIndex(*brush) : -1;
    input.fillRule = fillRule;
    input.stroke = stroke;
    if (input.pen < 0 || (brush != nullptr && input.brush < 0)) return false;
    return vecAddPath(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addClip(int32_t operation, const VecPoint* points, const uint8_t* types,
                            int32_t count, int32_t fillRule) {
    growGeometrically();
    auto input = vecNewInput<VecClipInput>(VEC_CLIP);
    input.operation = operation;
    input.pointCount = count;
    input.points = points;
    input.pointTypes = types;
    input.fillRule = fillRule;
    // A clip takes no pen, brush or font, so no use counts change and the result rests on
    // vecAddClip alone.
    return vecAddClip(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addPlacedText(const VecPoint& position, const uint16_t* text, int32_t length,
                                  const float* advances, COLORREF color, const LOGFONTA& font,
                                  float height, float width, int32_t align, int32_t escapement,
                                  int32_t orientation) {
    growGeometrically();
    auto input = vecNewInput<VecPlacedTextInput>(VEC_PLACED_TEXT);
    input.position = position;
    input.color = color;
    // The font is the only shared resource here; the colour travels in the input itself.
    input.font = fontIndex(font);
    input.height = height;
    input.width = width;
    input.align = align;
    input.escapement = escapement;
    input.orientation = orientation;
    input.length = length;
    input.text = text;
    input.advances = advances;
    return input.font >= 0 && vecAddPlacedText(&drawing_, input, &vertices_) == VEC_OK;
}

bool ImportBuilder::addGradient(int32_t mode, const VecPoint* points, const VecGradientColor* colors,
                                int32_t vertexCount, const uint32_t* meshes, int32_t meshCount) {
    growGeometrically();
    auto input = vecNewInput<VecGradientInput>(VEC_GRADIENT);
    input.mode = mode;
    input.vertexCount = vertexCount;
    input.points = points;
    input.colors = colors;
    input.meshCount = meshCount;
    input.meshes = meshes;
    return vecAddGradient(&drawing_, input, &vertices_) == VEC_OK;
}

// The last call on a builder: afterwards the handle owns the arrays, while drawing_ still points
// at them, so nothing more may be added. The handle's earlier contents are overwritten, not freed.
void ImportBuilder::moveInto(VecHandle* handle) {
    restoreSteps();
    // Runs before the copy, so that what it changes in the drawing reaches the handle too.
    vecCreateObjects(&drawing_);
    *handle = drawing_;
    // Set only once the handle has its copy; from here on the destructor leaves the drawing alone.
    moved_ = true;
}

}  // namespace vec::playback
