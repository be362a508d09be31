// random_drawing.cpp: the random drawings and views of random_drawing.h.
#include "support/random_drawing.h"

namespace vectest {

// Draws objects and views from the caller's generator, so a seed fixes the whole sequence within
// one build. addRandomObjects makes a small set of pens and brushes and then picks a type,
// coordinates and resources for each object; setRandomView changes only how the drawing is seen.
// Adding or removing a single draw shifts every value after it and so changes the drawings that
// existing seeds give.
void addRandomObjects(ScreenDrawing& d, std::mt19937& random, int count) {
    const auto size = static_cast<float>(d.size);
    std::uniform_real_distribution<float> coordinate(0, size);
    // Radii and text extents run from 1 to a quarter of the size, for example 1 to 50 at size 200,
    // so the size must be at least 4. Centres lie within the drawing, but an ellipse near the edge
    // can reach beyond it.
    std::uniform_real_distribution<float> reach(1, size / 4);
    std::uniform_int_distribution<int> kind(0, 5);
    const int32_t pens[] = {d.pen(0), d.pen(0, 5), d.pen(0, 12), d.pen(0, 1, PS_NULL),
                            d.pen(0, 6, PS_INSIDEFRAME)};
    const int32_t brushes[] = {d.brush(0), d.brush(0, BS_NULL), d.brush(0, BS_HATCHED, 3)};
    std::uniform_int_distribution<int> pen(0, 4);
    std::uniform_int_distribution<int> brush(0, 2);
    // The range passes both 0 and 360, so negative angles and angles of more than a full turn
    // occur too.
    std::uniform_int_distribution<int> angle(-30, 400);
    for (int i = 0; i < count; ++i) {
        const float x = coordinate(random);
        const float y = coordinate(random);
        switch (kind(random)) {
            case 0:
                d.line(x, y, coordinate(random), coordinate(random), pens[pen(random)]);
                break;
            case 1: {
                const float corners[8] = {x,
                                          y,
                                          coordinate(random),
                                          coordinate(random),
                                          coordinate(random),
                                          coordinate(random),
                                          coordinate(random),
                                          coordinate(random)};
                d.polygon(corners, pens[pen(random)], brushes[brush(random)]);
                break;
            }
            case 2:
                d.ellipse(x, y, reach(random), reach(random), pens[pen(random)],
                          brushes[brush(random)]);
                break;
            case 3:
                // The start and end are free points that need not lie on the ellipse of these
                // radii. The remainder by 3 keeps to the first three pens, leaving out the null
                // and inside-frame ones: draws 3 and 4 become 0 and 1, so those two pens come up
                // twice as often as the third.
                d.arc(x, y, reach(random), reach(random), coordinate(random), coordinate(random),
                      coordinate(random), coordinate(random), pens[pen(random) % 3]);
                break;
            case 4:
                d.text(x, y, reach(random), reach(random) / 3, "text", angle(random));
                break;
            default: {
                std::vector<std::pair<float, float>> points;
                const int segments = 1 + static_cast<int>(random() % 3);
                // Cubic curves joined end to end take three points each after the first, so 1, 2
                // or 3 segments give 4, 7 or 10 points. The x and y drawn above are not used for a
                // spline.
                for (int k = 0; k < 3 * segments + 1; ++k) {
                    points.emplace_back(coordinate(random), coordinate(random));
                }
                d.spline(points, pens[pen(random) % 3]);
                break;
            }
        }
    }
}

void setRandomView(VecHandle& handle, std::mt19937& random) {
    std::uniform_int_distribution<int> pan(-40, 40);
    std::uniform_int_distribution<int> degrees(0, 359);
    std::uniform_real_distribution<float> scale(0.5f, 1.6f);
    // Face on means both camera angles are 0. The view can still be turned by the rotation below,
    // which is about the z axis only.
    const bool faceOn = random() % 3 == 0;
    Ko_VecSetPan(&handle, pan(random), pan(random));
    VecCamera camera{sizeof(VecCamera), faceOn ? 0 : degrees(random), faceOn ? 0 : degrees(random),
                     100};
    Ko_VecSetCamera(&handle, &camera);
    VecPoint rotation{0, 0, static_cast<float>(degrees(random)), 0};
    Ko_VecSetRotation(&handle, &rotation, nullptr, nullptr, 0);
    // The x and y factors are drawn separately, so circles are generally stretched, while z keeps
    // its scale.
    VecPoint factors{scale(random), scale(random), 1, 0};
    Ko_VecSetScale(&handle, &factors, nullptr, nullptr, 0);
    Ko_VecSetViewMode(&handle, static_cast<int32_t>(random() % 2));
}

}  // namespace vectest
