// screen_kinds.h: paths, images, clips, placed texts and gradients added to a ScreenDrawing in
// device coordinates (x right, y down, one to one), as the pick tests place them. Each returns
// the new object's index, or -1 when the add failed.
#ifndef KOVEC_TESTS_SCREEN_KINDS_H
#define KOVEC_TESTS_SCREEN_KINDS_H

#include <cstdint>
#include <utility>
#include <vector>

#include "kovec.h"
#include "support/test_drawing.h"

namespace vectest {

using DevicePoints = std::vector<std::pair<float, float>>;

// A geometric stroke of one colour, with its dashes when the style asks for them.
struct StrokeSpec {
    float width;
    uint32_t style = 0;
    float miterLimit = 10;
    std::vector<float> dashes = {};
};

struct PathSpec {
    DevicePoints points;
    std::vector<uint8_t> types = {};  // empty: one open figure of lines
    int32_t pen = -1;
    int32_t brush = -1;
    int32_t fillRule = VEC_FILL_ALTERNATE;
    const StrokeSpec* stroke = nullptr;
};

int32_t addPath(ScreenDrawing& d, const PathSpec& shape);
// A closed rectangle path of the drawing's default pen and brush, or of those given.
int32_t addRectPath(ScreenDrawing& d, float left, float top, float right, float bottom, int32_t pen,
                    int32_t brush);

// An image of w by h pixels of one colour (blue, green, red bytes from the lowest), the source's
// top-left, top-right and bottom-left corners placed at the three points.
int32_t addImage(ScreenDrawing& d, std::pair<float, float> topLeft,
                 std::pair<float, float> topRight, std::pair<float, float> bottomLeft,
                 int32_t w = 4, int32_t h = 4, uint32_t pixel = 0x00204080);

// A clip of the operation over the outline (one closed figure of lines), or of none.
int32_t addClip(ScreenDrawing& d, int32_t operation, const DevicePoints& outline = {},
                int32_t fillRule = VEC_FILL_ALTERNATE);
int32_t addClipRect(ScreenDrawing& d, int32_t operation, float left, float top, float right,
                    float bottom);

struct PlacedTextSpec {
    float x;
    float y;
    const char* text;
    float height;  // as lfHeight: negative the em height
    int32_t align = VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE;
    int32_t escapement = 0;
    float width = 0;
    std::vector<float> advances = {};
    int32_t font = -1;
};

int32_t addPlacedText(ScreenDrawing& d, const PlacedTextSpec& shape);

// A gradient over the points with the meshes (two or three positions each).
int32_t addGradient(ScreenDrawing& d, int32_t mode, const DevicePoints& points,
                    const std::vector<uint32_t>& meshes);

}  // namespace vectest

#endif
