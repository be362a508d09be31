// sample_drawing.cpp: the built-in sample, a 400 x 300 scene in drawing units (y up): a house
// of shared-vertex lines and a polygon, the sun as an ellipse, a rainbow arc, a spline path, a
// caption, and a wire-frame box standing out of the plane.
#include "common/sample_drawing.h"

#include <cstring>

namespace {

VecPoint at(float x, float y, float z = 0) {
    return VecPoint{x, y, z, 0};
}

int32_t pen(VecHandle* h, COLORREF color, int width, UINT style = PS_SOLID) {
    VecPen p;
    std::memset(&p, 0, sizeof p);
    p.logPen.lopnStyle = style;
    p.logPen.lopnWidth.x = width;
    p.logPen.lopnColor = color;
    return Ko_VecAddPen(h, &p);
}

int32_t brush(VecHandle* h, COLORREF color, UINT style = BS_SOLID, ULONG_PTR hatch = 0) {
    VecBrush b;
    std::memset(&b, 0, sizeof b);
    b.logBrush.lbStyle = style;
    b.logBrush.lbColor = color;
    b.logBrush.lbHatch = hatch;
    return Ko_VecAddBrush(h, &b);
}

int32_t font(VecHandle* h, const char* face) {
    VecFont f;
    std::memset(&f, 0, sizeof f);
    f.logFont.lfHeight = 20;
    f.logFont.lfWeight = FW_BOLD;
    std::strncpy(f.logFont.lfFaceName, face, LF_FACESIZE - 1);
    return Ko_VecAddFont(h, &f);
}

template <class Input>
Input header(int32_t type, int32_t tag) {
    Input in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = type;
    in.tag = tag;
    return in;
}

int32_t line(VecHandle* h, VecPoint a, VecPoint b, int32_t pen, int32_t tag) {
    auto in = header<VecLineInput>(VEC_LINE, tag);
    in.startPoint = a;
    in.endPoint = b;
    in.pen = pen;
    return Ko_VecAddLine(h, &in);
}

}  // namespace

int32_t buildSampleDrawing(VecHandle* h) {
    int32_t result = VEC_OK;
    auto keep = [&result](int32_t r) {
        if (result == VEC_OK) result = r;
    };
    // A resource lives as long as its count of additions, so every object adds the resources it
    // names: deleting one object then leaves the others' pens, brushes and font in place.
    auto counted = [&result](int32_t index) {
        if (index < 0 && result == VEC_OK) result = VEC_ERR_FAILURE;
        return index;
    };
    auto black = [&] { return counted(pen(h, RGB(30, 30, 30), 2)); };
    auto red = [&] { return counted(pen(h, RGB(200, 30, 30), 3)); };
    auto blue = [&] { return counted(pen(h, RGB(30, 60, 200), 2)); };
    auto green = [&] { return counted(pen(h, RGB(20, 140, 40), 1, PS_DASH)); };
    auto wall = [&] { return counted(brush(h, RGB(240, 220, 160))); };
    auto sun = [&] { return counted(brush(h, RGB(255, 200, 0))); };
    auto none = [&] { return counted(brush(h, 0, BS_NULL)); };
    auto caption = [&] { return counted(font(h, "Arial")); };

    // The house: a filled wall and a roof of lines that share the wall's top corners.
    auto wallIn = header<VecPolygonInput>(VEC_POLYGON, 1);
    wallIn.cornerPoints[0] = at(60, 40);
    wallIn.cornerPoints[1] = at(180, 40);
    wallIn.cornerPoints[2] = at(180, 130);
    wallIn.cornerPoints[3] = at(60, 130);
    wallIn.pen = black();
    wallIn.brush = wall();
    keep(Ko_VecAddPolygon(h, &wallIn));
    keep(line(h, at(60, 130), at(120, 190), red(), 2));
    keep(line(h, at(120, 190), at(180, 130), red(), 3));

    // The sun, a rainbow arc over the house and a path along the ground.
    auto sunIn = header<VecEllipticalInput>(VEC_ELLIPTICAL, 4);
    sunIn.centerPoint = at(320, 240);
    sunIn.fullEllipse = 1;
    sunIn.radii = at(35, 35);
    sunIn.pen = red();
    sunIn.brush = sun();
    keep(Ko_VecAddElliptical(h, &sunIn));
    auto arcIn = header<VecEllipticalInput>(VEC_ELLIPTICAL, 5);
    arcIn.centerPoint = at(120, 120);
    arcIn.startPoint = at(230, 120);
    arcIn.endPoint = at(10, 120);
    arcIn.fullEllipse = 0;
    arcIn.radii = at(110, 110);
    arcIn.pen = blue();
    arcIn.brush = none();
    keep(Ko_VecAddElliptical(h, &arcIn));
    VecPoint path[] = {at(20, 20), at(90, 0),   at(150, 40), at(220, 20),
                       at(290, 0), at(330, 50), at(390, 20)};
    auto splineIn = header<VecSplineInput>(VEC_SPLINE, 6);
    splineIn.points = path;
    splineIn.pointCount = 7;
    splineIn.pen = green();
    keep(Ko_VecAddSpline(h, &splineIn));

    auto textIn = header<VecTextInput>(VEC_TEXT, 7);
    textIn.position = at(210, 140);
    textIn.color = RGB(30, 60, 200);
    textIn.font = caption();
    textIn.extent = at(160, 24);
    textIn.text = "kovec sample";
    keep(Ko_VecAddText(h, &textIn));

    // A wire-frame box standing 50 units out of the plane: the drawing's three-dimensional part.
    VecPoint box[8] = {at(230, 40),     at(290, 40),     at(290, 100),     at(230, 100),
                       at(230, 40, 50), at(290, 40, 50), at(290, 100, 50), at(230, 100, 50)};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) keep(line(h, box[e[0]], box[e[1]], blue(), 8));

    keep(Ko_VecCreateObjects(h));
    // The wall is selected: drawn dotted and hatched, with markers at its corners.
    keep(Ko_VecSelectObject(h, static_cast<VecObject*>(Ko_VecArrayGet(&h->objects, 0)), 1));
    return result;
}
