// further_builders.h: short ways to add the further kinds (paths, images, clips, placed texts,
// gradients) through their exports, for the tests of every family. Resource arguments take
// kDefault as drawing_builders.h's do (the default resource is added for the object and stays
// when the add then fails); any other index, -1 among them, is passed as given.
#ifndef KOVEC_TESTS_FURTHER_BUILDERS_H
#define KOVEC_TESTS_FURTHER_BUILDERS_H

#include <cstdint>
#include <vector>

#include "kovec.h"
#include "support/drawing_builders.h"

namespace vectest {

// A stroke record with room for its dashes, passed by its address.
struct StrokeRecord {
    VecStroke stroke;
    float dashes[16];
};
// A solid geometric pen of the width (round caps and joins), or with the dashes given a user
// style of them.
StrokeRecord geometricStroke(float width, COLORREF color = RGB(0, 0, 0),
                             const std::vector<float>& dashes = {});

// A path through the points: with no types, one open figure of lines; types as VEC_PT_....
int32_t addPath(VecHandle* handle, const std::vector<VecPoint>& points,
                const std::vector<uint8_t>& types = {}, int32_t pen = kDefault,
                int32_t brush = kDefault, int32_t fillRule = VEC_FILL_ALTERNATE,
                const VecStroke* stroke = nullptr, int32_t tag = 0);

// An image of width x height pixels (bits, or a pattern of their positions when empty), the
// whole of it placed on the parallelogram, copied (SRCCOPY) without alpha.
int32_t addImage(VecHandle* handle, VecPoint topLeft, VecPoint topRight, VecPoint bottomLeft,
                 int32_t width, int32_t height, const std::vector<uint32_t>& bits = {},
                 int32_t tag = 0);

// A clip of the operation; with points, their one figure of lines as its outline.
int32_t addClip(VecHandle* handle, int32_t operation, const std::vector<VecPoint>& points = {},
                int32_t fillRule = VEC_FILL_ALTERNATE, int32_t tag = 0);

// A placed text of the ASCII characters, left and baseline aligned, with the advances given
// (none when empty).
int32_t addPlacedText(VecHandle* handle, VecPoint position, const char* text,
                      int32_t font = kDefault, float height = -12,
                      const std::vector<float>& advances = {}, int32_t tag = 0);

// A gradient over the points, each coloured by its position, with meshes of positions.
int32_t addGradient(VecHandle* handle, int32_t mode, const std::vector<VecPoint>& points,
                    const std::vector<uint32_t>& meshes, int32_t tag = 0);

// One of each further kind with default resources, in the box (0, 0, 0) to (20, 20, 0): a
// closed path with a Bezier segment and a stroke, an image, a save, an intersecting clip and
// its restore, a placed text with advances and a triangle gradient; under sharing they share
// corners such as (0, 0) and (20, 20). Returns VEC_OK, or the first result that was not.
int32_t addFurtherSampleObjects(VecHandle* handle);

// The UTF-16 units of a placed text's run, without its zero.
std::vector<uint16_t> runText(const VecPlacedTextObject& text);

}  // namespace vectest

#endif
