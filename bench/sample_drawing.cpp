// sample_drawing.cpp: building the layered drawing, the DIB target and the timed rendering
// into it.
#include "sample_drawing.h"

#include <cstdio>
#include <cstring>

#include "measure.h"

namespace bench {
namespace {

// Indexed by layer modulo 8, and the fill colours by layer modulo 5, so a pair of colours repeats
// only after 40 layers. The divisors in buildLayeredDrawingOver must follow the lengths of these
// arrays.
constexpr COLORREF kLayerColors[] = {RGB(0, 0, 0),     RGB(200, 0, 0),  RGB(0, 140, 0),
                                     RGB(0, 0, 200),   RGB(160, 90, 0), RGB(120, 0, 140),
                                     RGB(0, 120, 140), RGB(90, 90, 90)};
constexpr COLORREF kFillColors[] = {RGB(255, 240, 200), RGB(200, 230, 255), RGB(220, 255, 210),
                                    RGB(255, 210, 230), RGB(240, 240, 240)};

VecPoint at(float x, float y) {
    return VecPoint{x, y, 0, 0};
}

// Returns the library's number for the pen, which the shapes then carry in their pen field. Fields
// not set here are zero from the memset, and size must be filled in as for the other input
// structures.
int32_t addPen(VecHandle* handle, COLORREF color) {
    VecPen pen;
    std::memset(&pen, 0, sizeof pen);
    pen.size = sizeof pen;
    pen.logPen.lopnStyle = PS_SOLID;
    pen.logPen.lopnWidth.x = 1;
    pen.logPen.lopnColor = color;
    return Ko_VecAddPen(handle, &pen);
}

int32_t addBrush(VecHandle* handle, COLORREF color) {
    VecBrush brush;
    std::memset(&brush, 0, sizeof brush);
    brush.size = sizeof brush;
    brush.logBrush.lbStyle = BS_SOLID;
    brush.logBrush.lbColor = color;
    return Ko_VecAddBrush(handle, &brush);
}

int32_t addFont(VecHandle* handle) {
    VecFont font;
    std::memset(&font, 0, sizeof font);
    font.size = sizeof font;
    font.logFont.lfHeight = 12;
    font.logFont.lfWeight = FW_NORMAL;
    font.logFont.lfCharSet = ANSI_CHARSET;
    std::strcpy(font.logFont.lfFaceName, "Arial");
    return Ko_VecAddFont(handle, &font);
}

// Layer `layer`'s share of `total`: the remainder goes to the first layers.
int share(int total, int layers, int layer) {
    // The shares add up to total: 5 texts over 2 layers give 3 and 2, and 10000 lines over 20
    // layers give 500 each. The number of layers must not be 0.
    return total / layers + (layer < total % layers ? 1 : 0);
}

float coordinate(Random& random, float extent) {
    // Keeps reference points 40 units inside the square, 40 to 960 for an extent of 1000. Lines
    // and ellipses reach at most 30 units from theirs and polygons 20, so these shapes stay
    // inside. The extent must be greater than 80.
    return random.uniform(40, extent - 40.0f);
}

void addLine(VecHandle* handle, Random& random, float extent, int32_t pen) {
    VecLineInput line;
    std::memset(&line, 0, sizeof line);
    line.size = sizeof line;
    line.type = VEC_LINE;
    // Two declarators are evaluated in order, so x takes the earlier random number and y the later
    // one.
    float x = coordinate(random, extent), y = coordinate(random, extent);
    // Long enough never to truncate to a single pixel.
    float dx = random.uniform(4, 30) * (random.next() & 1 ? 1 : -1);
    float dy = random.uniform(-30, 30);
    line.startPoint = at(x, y);
    line.endPoint = at(x + dx, y + dy);
    line.pen = pen;
    Ko_VecAddLine(handle, &line);
}

void addPolygon(VecHandle* handle, Random& random, float extent, int32_t pen, int32_t brush) {
    VecPolygonInput polygon;
    std::memset(&polygon, 0, sizeof polygon);
    polygon.size = sizeof polygon;
    polygon.type = VEC_POLYGON;
    float x = coordinate(random, extent), y = coordinate(random, extent);
    // One corner in each quadrant around the centre, in outline order: a convex-looking quad.
    const float sx[4] = {-1, 1, 1, -1};
    // Read together with sx, the signs run (-,-), (+,-), (+,+), (-,+). With offsets of at least 3
    // units, each corner stays in its own quadrant and the quad cannot collapse; around (100, 100)
    // the first corner lies between 80 and 97 both ways.
    const float sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        polygon.cornerPoints[i] =
            at(x + sx[i] * random.uniform(3, 20), y + sy[i] * random.uniform(3, 20));
    }
    polygon.pen = pen;
    polygon.brush = brush;
    Ko_VecAddPolygon(handle, &polygon);
}

void addEllipse(VecHandle* handle, Random& random, float extent, int32_t pen, int32_t brush) {
    VecEllipticalInput ellipse;
    std::memset(&ellipse, 0, sizeof ellipse);
    ellipse.size = sizeof ellipse;
    ellipse.type = VEC_ELLIPTICAL;
    ellipse.centerPoint = at(coordinate(random, extent), coordinate(random, extent));
    ellipse.fullEllipse = 1;
    // Values in braces are evaluated left to right, so the x radius takes the earlier random
    // number.
    ellipse.radii = VecPoint{random.uniform(4, 30), random.uniform(4, 30), 0, 0};
    ellipse.pen = pen;
    ellipse.brush = brush;
    Ko_VecAddElliptical(handle, &ellipse);
}

void addText(VecHandle* handle, Random& random, float extent, int32_t font, COLORREF color,
             int index) {
    char label[32];
    // The index runs on across the layers, so no two texts of a drawing have the same label.
    std::snprintf(label, sizeof label, "Label %d", index);
    VecTextInput text;
    std::memset(&text, 0, sizeof text);
    text.size = sizeof text;
    text.type = VEC_TEXT;
    text.position = at(coordinate(random, extent), coordinate(random, extent));
    text.color = color;
    text.font = font;
    text.extent = VecPoint{50, 10, 0, 0};
    text.text = label;
    Ko_VecAddText(handle, &text);
}

}  // namespace

void buildLayeredDrawing(VecHandle* handle, const DrawingMix& mix, uint32_t seed) {
    buildLayeredDrawingOver(handle, mix, seed, kDrawingExtent, kTargetSize);
}

void buildLayeredDrawingOver(VecHandle* handle, const DrawingMix& mix, uint32_t seed, int extent,
                             int32_t viewport) {
    const auto side = static_cast<float>(extent);
    Ko_VecInit(handle);
    Ko_VecSetBindVerticesMode(handle, 1);
    // One generator serves the whole drawing, so changing a count, the order of the types or the
    // numbers drawn by one shape moves every shape after it.
    Random random(seed);
    // One font is shared by the texts of all layers, while pens and brushes are added per layer.
    int32_t font = addFont(handle);
    int texts = 0;
    for (int layer = 0; layer < mix.layers; ++layer) {
        COLORREF color = kLayerColors[layer % 8];
        int32_t pen = addPen(handle, color);
        int32_t brush = addBrush(handle, kFillColors[layer % 5]);
        for (int i = 0; i < share(mix.lines, mix.layers, layer); ++i)
            addLine(handle, random, side, pen);
        for (int i = 0; i < share(mix.polygons, mix.layers, layer); ++i) {
            addPolygon(handle, random, side, pen, brush);
        }
        for (int i = 0; i < share(mix.ellipses, mix.layers, layer); ++i) {
            addEllipse(handle, random, side, pen, brush);
        }
        for (int i = 0; i < share(mix.texts, mix.layers, layer); ++i) {
            addText(handle, random, side, font, color, texts++);
        }
    }
    // Called once, after the last pen, brush and shape have been added.
    Ko_VecCreateObjects(handle);
    handle->viewport = RECT{0, 0, viewport, viewport};
    handle->backgroundColor = RGB(255, 255, 255);
}

// Stops at the first failure and sets pixels_ last, so valid() is true only when the bitmap, the
// device context and the pixel pointer are all there. The caller has to ask valid() before using
// the target.
DibTarget::DibTarget(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // No device context is needed here, because the format comes wholly from the header and no
    // palette is used.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) return;
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) return;
    // The bitmap that was selected before is kept, as the destructor has to put it back.
    kept_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<uint32_t*>(bits);
}

DibTarget::~DibTarget() {
    if (dc_ != nullptr) {
        // GDI does not delete a bitmap that is selected into a device context, so the old one goes
        // back first, then the context is deleted and the DIB section last.
        SelectObject(dc_, kept_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void DibTarget::clear(uint32_t value) {
    // GDI batches its calls; without the flush, earlier drawing could still land on top of the
    // pixels written here directly.
    GdiFlush();
    for (int i = 0; i < pixelCount(); ++i) pixels_[i] = value;
}

int differingPixels(const DibTarget& a, const DibTarget& b) {
    GdiFlush();
    int differing = 0;
    // Compares whole 32-bit values, the unused high byte included, and adds 1 for each difference.
    // The length comes from a, so b must have at least as many pixels.
    for (int i = 0; i < a.pixelCount(); ++i) differing += a.pixels()[i] != b.pixels()[i];
    return differing;
}

int pixelsOtherThan(const DibTarget& target, uint32_t value) {
    GdiFlush();
    int other = 0;
    for (int i = 0; i < target.pixelCount(); ++i) other += target.pixels()[i] != value;
    return other;
}

double timeRealize(DibTarget& target, VecHandle* handle) {
    // Clearing comes before the stopwatch is made, so its cost is not part of the result.
    target.clear(0);
    Stopwatch watch;
    Ko_VecRealizeDC(target.dc(), handle, 1);
    // Flushed inside the timed span, so that batched GDI drawing counts as part of the work.
    GdiFlush();
    return watch.elapsedMs();
}

}  // namespace bench
