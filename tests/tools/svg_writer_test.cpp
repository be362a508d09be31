// The SVG writer on small drawings: which elements and attributes each kind of object becomes,
// what is merged into one element and what must stay apart, and that the output stays short.
// Every drawing is freed and the imaging kernel must have every block back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "kovec_render/svg_writer.h"

namespace {

template <class Input>
Input header(int32_t type) {
    Input in;
    std::memset(&in, 0, sizeof in);
    in.size = sizeof in;
    in.type = type;
    return in;
}

struct Scene {
    VecHandle* h;

    int32_t pen(COLORREF color, int width = 1, UINT style = PS_SOLID) {
        VecPen p;
        std::memset(&p, 0, sizeof p);
        p.logPen.lopnStyle = style;
        p.logPen.lopnWidth.x = width;
        p.logPen.lopnColor = color;
        return Ko_VecAddPen(h, &p);
    }
    int32_t brush(COLORREF color, UINT style = BS_SOLID, ULONG_PTR hatch = 0) {
        VecBrush b;
        std::memset(&b, 0, sizeof b);
        b.logBrush.lbStyle = style;
        b.logBrush.lbColor = color;
        b.logBrush.lbHatch = hatch;
        return Ko_VecAddBrush(h, &b);
    }
    int32_t font(const char* face, BYTE pitchAndFamily, LONG weight = FW_NORMAL, BYTE italic = 0,
                 BYTE underline = 0, LONG width = 0) {
        VecFont f;
        std::memset(&f, 0, sizeof f);
        f.logFont.lfHeight = 20;
        f.logFont.lfWidth = width;
        f.logFont.lfWeight = weight;
        f.logFont.lfItalic = italic;
        f.logFont.lfUnderline = underline;
        f.logFont.lfPitchAndFamily = pitchAndFamily;
        std::strncpy(f.logFont.lfFaceName, face, LF_FACESIZE - 1);
        return Ko_VecAddFont(h, &f);
    }
    void line(float x1, float y1, float x2, float y2, int32_t pen) {
        auto in = header<VecLineInput>(VEC_LINE);
        in.startPoint = VecPoint{x1, y1, 0, 0};
        in.endPoint = VecPoint{x2, y2, 0, 0};
        in.pen = pen;
        ASSERT_EQ(Ko_VecAddLine(h, &in), VEC_OK);
    }
    void quad(const float (&c)[8], int32_t pen, int32_t brush) {
        auto in = header<VecPolygonInput>(VEC_POLYGON);
        for (int i = 0; i < 4; ++i) in.cornerPoints[i] = VecPoint{c[2 * i], c[2 * i + 1], 0, 0};
        in.pen = pen;
        in.brush = brush;
        ASSERT_EQ(Ko_VecAddPolygon(h, &in), VEC_OK);
    }
    void text(float x, float y, const char* s, int32_t font, int32_t angle = 0) {
        auto in = header<VecTextInput>(VEC_TEXT);
        in.position = VecPoint{x, y, 0, 0};
        in.font = font;
        in.extent = VecPoint{60, 20, 0, 0};
        in.angle = angle;
        in.text = s;
        ASSERT_EQ(Ko_VecAddText(h, &in), VEC_OK);
    }
    void clip(int32_t operation, std::vector<VecPoint> outline = {}) {
        auto in = header<VecClipInput>(VEC_CLIP);
        in.operation = operation;
        in.pointCount = static_cast<int32_t>(outline.size());
        in.points = outline.empty() ? nullptr : outline.data();
        in.fillRule = VEC_FILL_WINDING;
        ASSERT_EQ(Ko_VecAddClip(h, &in), VEC_OK);
    }
};

// The SVG of the drawing that `build` makes, fitted into width x height. The corners of a
// 400 x 300 frame (a line that draws nothing) fix the fit, so that a drawing unit is a pixel.
std::string svgOf(const std::function<void(Scene&)>& build, int32_t width = 400,
                  int32_t height = 300) {
    const int32_t blocks = IkLiveBlocks();
    std::string svg;
    {
        VecHandle h;
        Ko_VecInit(&h);
        Scene s{&h};
        s.line(0, 0, 400, 300, s.pen(0, 1, PS_NULL));
        build(s);
        EXPECT_EQ(Ko_VecCreateObjects(&h), VEC_OK);
        h.viewport = RECT{0, 0, width, height};
        Ko_VecSetBackgroundColor(&h, RGB(255, 255, 255));
        svg = drawingToSvg(&h, width, height);
        Ko_VecFree(&h);
    }
    EXPECT_EQ(IkLiveBlocks(), blocks) << "the library kept blocks of the imaging kernel";
    return svg;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The elements of the drawing itself: past the background rectangle.
std::string body(const std::string& svg) {
    size_t at = svg.find("<g clip-path=\"url(#viewport)\">");
    return at == std::string::npos ? svg : svg.substr(at);
}

TEST(SvgWriter, LinesOfOnePenAreOnePath) {
    // A dotted grid, as charts draw it: forty lines of one pen, then one of another.
    std::string svg = svgOf([](Scene& s) {
        int32_t dotted = s.pen(RGB(192, 192, 192), 1, PS_DOT);
        for (int i = 0; i < 20; ++i) s.line(10, 10 + 10.0f * i, 390, 10 + 10.0f * i, dotted);
        for (int i = 0; i < 20; ++i) s.line(10 + 10.0f * i, 10, 10 + 10.0f * i, 290, dotted);
        s.line(10, 10, 390, 290, s.pen(RGB(0, 0, 0)));
    });
    std::string b = body(svg);
    EXPECT_EQ(count(b, "<path"), 2u) << b;
    EXPECT_EQ(count(b, "<line"), 0u);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(b, m, std::regex("<path d=\"([^\"]*)\"[^>]*stroke-dasharray=\"3 3\"")))
        << b;
    const std::string d = m[1].str();
    EXPECT_EQ(count(d, "M"), 40u) << d;  // one sub-path a line
    // Relative steps along one axis: h for the rows, v for the columns.
    EXPECT_EQ(count(d, "h"), 20u) << d;
    EXPECT_EQ(count(d, "v"), 20u) << d;
    EXPECT_LT(b.size(), 1500u) << "forty grid lines in " << b.size() << " bytes";
}

TEST(SvgWriter, LinesThatGoOnContinueTheirSubPath) {
    // A polyline the import cut into lines: solid, it is one sub-path; dashed, each line starts
    // its pattern anew as the platform draws it.
    for (UINT style : {PS_SOLID, PS_DASH}) {
        std::string b = body(svgOf([&](Scene& s) {
            int32_t pen = s.pen(RGB(0, 0, 0), 1, style);
            s.line(10, 10, 50, 80, pen);
            s.line(50, 80, 90, 10, pen);
            s.line(90, 10, 130, 80, pen);
            s.line(200, 10, 250, 10, pen);  // apart
        }));
        std::smatch m;
        ASSERT_TRUE(std::regex_search(b, m, std::regex("<path d=\"([^\"]*)\""))) << b;
        EXPECT_EQ(count(m[1].str(), "M"), style == PS_SOLID ? 2u : 4u) << m[1].str();
        EXPECT_EQ(count(b, "<path"), 1u) << b;
    }
}

TEST(SvgWriter, NumbersAreShort) {
    std::string svg = body(svgOf([](Scene& s) {
        s.line(10, 10, 200, 150, s.pen(RGB(0, 0, 0)));
        s.quad({20, 20, 120, 20, 120, 80, 20, 80}, s.pen(0, 1, PS_NULL), s.brush(RGB(0, 0, 255)));
    }));
    EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]\\.0[^0-9]"))) << svg;  // no "12.0"
    EXPECT_FALSE(std::regex_search(svg, std::regex("[^0-9]0\\.[0-9]"))) << svg;  // ".5", not "0.5"
    EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]\\.[0-9]*0[ \"]"))) << svg;
}

TEST(SvgWriter, FillPiecesMergeOnlyWherePaintingThemTogetherIsTheSame) {
    const float left[8] = {20, 20, 100, 20, 100, 100, 20, 100};
    const float right[8] = {100, 100, 180, 100, 180, 20, 100, 20};  // turned the other way
    const float crossed[8] = {200, 20, 280, 100, 280, 20, 200, 100};
    struct Case {
        const char* name;
        std::function<void(Scene&)> build;
        size_t paths;
    };
    const Case cases[] = {
        {"one brush, no pen",
         [&](Scene& s) {
             int32_t none = s.pen(0, 1, PS_NULL), red = s.brush(RGB(255, 0, 0));
             s.quad(left, none, red);
             s.quad(right, none, red);
         },
         1},
        {"a pen of the brush's colour (the import's seam cover)",
         [&](Scene& s) {
             int32_t pen = s.pen(RGB(255, 0, 0)), red = s.brush(RGB(255, 0, 0));
             s.quad(left, pen, red);
             s.quad(right, pen, red);
         },
         1},
        {"an outline of another colour",
         [&](Scene& s) {
             int32_t pen = s.pen(RGB(0, 0, 0)), red = s.brush(RGB(255, 0, 0));
             s.quad(left, pen, red);
             s.quad(right, pen, red);
         },
         2},
        {"two brushes",
         [&](Scene& s) {
             int32_t none = s.pen(0, 1, PS_NULL);
             s.quad(left, none, s.brush(RGB(255, 0, 0)));
             s.quad(right, none, s.brush(RGB(0, 255, 0)));
         },
         2},
        {"a piece that crosses itself",
         [&](Scene& s) {
             int32_t none = s.pen(0, 1, PS_NULL), red = s.brush(RGB(255, 0, 0));
             s.quad(left, none, red);
             s.quad(crossed, none, red);
         },
         2},
        {"another object between them",
         [&](Scene& s) {
             int32_t none = s.pen(0, 1, PS_NULL), red = s.brush(RGB(255, 0, 0));
             s.quad(left, none, red);
             s.line(0, 0, 300, 300, s.pen(RGB(0, 0, 255)));
             s.quad(right, none, red);
         },
         3},
    };
    for (const Case& c : cases) {
        std::string b = body(svgOf(c.build));
        EXPECT_EQ(count(b, "<path"), c.paths) << c.name << "\n" << b;
        // Merged pieces fill by the winding rule, each turned the same way.
        EXPECT_EQ(count(b, "evenodd"), 0u) << c.name;
    }
}

// The signed area of each sub-path of one path's data of absolute moves and relative lines.
std::vector<double> subPathAreas(const std::string& d) {
    std::vector<double> areas;
    std::vector<std::pair<double, double>> points;
    auto finish = [&] {
        double a = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            const auto& q = points[(i + 1) % points.size()];
            a += p.first * q.second - q.first * p.second;
        }
        if (!points.empty()) areas.push_back(a / 2);
        points.clear();
    };
    std::regex token("([MhvlzZ])([-0-9. ]*)");
    double x = 0, y = 0;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), token); it != std::sregex_iterator();
         ++it) {
        const char command = (*it)[1].str()[0];
        std::vector<double> n;
        std::regex number("-?[0-9]*\\.?[0-9]+");
        const std::string args = (*it)[2].str();
        for (auto k = std::sregex_iterator(args.begin(), args.end(), number);
             k != std::sregex_iterator(); ++k) {
            n.push_back(std::stod(k->str()));
        }
        if (command == 'M') {
            finish();
            x = n.at(0), y = n.at(1);
        } else if (command == 'h') {
            x += n.at(0);
        } else if (command == 'v') {
            y += n.at(0);
        } else if (command == 'l') {
            x += n.at(0), y += n.at(1);
        } else {
            continue;
        }
        points.emplace_back(x, y);
    }
    finish();
    return areas;
}

TEST(SvgWriter, FillPiecesBecomeTheFigureTheyMake) {
    // A band below and two pieces above it, one turned the other way and one corner of each in
    // the middle of the band's edge, make one rectangle; a piece that overlaps it stays a loop
    // of its own, wound the same way, so that the winding rule fills the overlap once.
    std::string b = body(svgOf([](Scene& s) {
        int32_t none = s.pen(0, 1, PS_NULL), red = s.brush(RGB(255, 0, 0));
        s.quad({20, 20, 180, 20, 180, 60, 20, 60}, none, red);
        s.quad({20, 60, 100, 60, 100, 100, 20, 100}, none, red);
        s.quad({180, 100, 180, 60, 100, 60, 100, 100}, none, red);
        s.quad({150, 50, 250, 50, 250, 150, 150, 150}, none, red);
    }));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(b, m, std::regex("<path d=\"([^\"]*)\""))) << b;
    const std::string d = m[1].str();
    std::vector<double> areas = subPathAreas(d);
    ASSERT_EQ(areas.size(), 2u) << d;
    EXPECT_EQ(std::abs(areas[0]) + std::abs(areas[1]), 160 * 80 + 100 * 100) << d;
    EXPECT_GT(areas[0] * areas[1], 0) << d;
    EXPECT_EQ(count(d, "h") + count(d, "v"), 6u) << "two loops of three sides and a close: " << d;
    EXPECT_EQ(count(b, "<path"), 1u) << b;
}

TEST(SvgWriter, HatchPatternsAreShared) {
    std::string svg = svgOf([](Scene& s) {
        int32_t none = s.pen(0, 1, PS_NULL);
        int32_t cross = s.brush(RGB(0, 0, 255), BS_HATCHED, HS_CROSS);
        int32_t other = s.brush(RGB(255, 0, 0), BS_HATCHED, HS_CROSS);
        s.quad({20, 20, 100, 20, 100, 100, 20, 100}, none, cross);
        s.line(0, 0, 10, 10, s.pen(0));
        s.quad({120, 20, 200, 20, 200, 100, 120, 100}, none, cross);
        s.quad({220, 20, 300, 20, 300, 100, 220, 100}, none, other);
    });
    EXPECT_EQ(count(svg, "<pattern"), 2u) << svg;
}

TEST(SvgWriter, CosmeticPensKeepTheirWidthAndTheirEnds) {
    struct Case {
        int width;
        UINT style;
        std::vector<std::string> wanted;
        std::vector<std::string> unwanted;
    };
    const Case cases[] = {
        {1,
         PS_SOLID,
         {"vector-effect=\"non-scaling-stroke\"", "stroke-linecap=\"square\""},
         {"stroke-width", "dasharray"}},
        {1, PS_DASH, {"stroke-dasharray=\"18 6\""}, {}},
        {1, PS_DASHDOT, {"stroke-dasharray=\"9 6 3 6\""}, {}},
        {1, PS_DASHDOTDOT, {"stroke-dasharray=\"9 3 3 3 3 3\""}, {}},
        // The platform draws wide styled pens solid, with round ends and joins.
        {4,
         PS_DASH,
         {"stroke-width=\"4\"", "stroke-linecap=\"round\"", "stroke-linejoin=\"round\"",
          "vector-effect=\"non-scaling-stroke\""},
         {"dasharray", "square"}},
    };
    for (const Case& c : cases) {
        std::string b =
            body(svgOf([&](Scene& s) { s.line(10, 10, 200, 100, s.pen(0, c.width, c.style)); }));
        for (const std::string& w : c.wanted)
            EXPECT_NE(b.find(w), std::string::npos) << w << "\n" << b;
        for (const std::string& u : c.unwanted)
            EXPECT_EQ(b.find(u), std::string::npos) << u << "\n" << b;
    }
}

TEST(SvgWriter, PathsSayTheirRuleAndTheirGeometricStroke) {
    struct Case {
        int32_t rule;
        uint32_t style;
        std::vector<float> dashes;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {VEC_FILL_WINDING,
         PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
         {},
         {"fill-rule=\"nonzero\"", "stroke-width=\"6\"", "stroke-linecap=\"round\"",
          "stroke-linejoin=\"round\""}},
        {VEC_FILL_ALTERNATE,
         PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER,
         {},
         {"fill-rule=\"evenodd\"", "stroke-linecap=\"butt\"", "stroke-linejoin=\"miter\"",
          "stroke-miterlimit=\"4\"", "stroke-dasharray=\"18 6\""}},  // the style in widths
        {VEC_FILL_ALTERNATE,
         PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL,
         {10, 5, 2.5f, 5},
         {"stroke-linecap=\"square\"", "stroke-linejoin=\"bevel\"",
          "stroke-dasharray=\"10 5 3 5\""}},  // whole pixels, as the renderer's
    };
    for (const Case& c : cases) {
        std::string b = body(svgOf([&](Scene& s) {
            const VecPoint points[] = {
                {20, 20, 0, 0}, {200, 20, 0, 0}, {200, 200, 0, 0}, {20, 200, 0, 0}};
            const uint8_t types[] = {VEC_PT_MOVETO, VEC_PT_LINETO, VEC_PT_LINETO,
                                     VEC_PT_LINETO | VEC_PT_CLOSEFIGURE};
            struct {
                VecStroke stroke;
                float dashes[4];
            } pen;
            std::memset(&pen, 0, sizeof pen);
            pen.stroke.size = static_cast<int32_t>(sizeof(VecStroke) + 4 * c.dashes.size());
            pen.stroke.color = RGB(0, 0, 255);
            pen.stroke.width = 6;
            pen.stroke.style = c.style | PS_GEOMETRIC;
            pen.stroke.miterLimit = 4;
            pen.stroke.dashCount = static_cast<int32_t>(c.dashes.size());
            for (size_t i = 0; i < c.dashes.size(); ++i) pen.dashes[i] = c.dashes[i];
            auto in = header<VecPathInput>(VEC_PATH);
            in.pointCount = 4;
            in.points = points;
            in.pointTypes = types;
            in.pen = -1;
            in.brush = s.brush(RGB(0, 255, 0));
            in.fillRule = c.rule;
            in.stroke = &pen.stroke;
            ASSERT_EQ(Ko_VecAddPath(s.h, &in), VEC_OK);
        }));
        for (const std::string& w : c.wanted)
            EXPECT_NE(b.find(w), std::string::npos) << w << "\n" << b;
        // A geometric stroke's width is in drawing units: it scales with the picture.
        EXPECT_EQ(b.find("non-scaling-stroke"), std::string::npos) << b;
    }
}

// The renderer makes a geometric pen of whole pixels, so the SVG at its own size says the
// same width and dashes: a fraction more would draw a line a pixel wider in a reader.
TEST(SvgWriter, GeometricStrokesTakeTheRenderersWholePixels) {
    struct Case {
        float width;
        std::vector<float> dashes;
        const char* wanted;
        const char* unwanted;
    };
    const Case cases[] = {
        {1.411f, {}, "stroke-width=\"1\"", "stroke-width=\"1.4"},
        {2.6f, {}, "stroke-width=\"3\"", "stroke-width=\"2.6"},
        {0.2f, {}, "stroke-width=\"1\"", nullptr},  // never under a pixel
        {1, {10.4f, 4.6f}, "stroke-dasharray=\"10 5\"", nullptr},
        {1, {0.3f, 0.2f}, "stroke-width=\"1\"", "stroke-dasharray"},  // rounds to solid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        std::string b = body(svgOf([&](Scene& s) {
            const VecPoint points[] = {{20, 20, 0, 0}, {200, 20, 0, 0}};
            const uint8_t types[] = {VEC_PT_MOVETO, VEC_PT_LINETO};
            struct {
                VecStroke stroke;
                float dashes[2];
            } pen;
            std::memset(&pen, 0, sizeof pen);
            pen.stroke.size = static_cast<int32_t>(sizeof(VecStroke) + 4 * c.dashes.size());
            pen.stroke.width = c.width;
            pen.stroke.miterLimit = 10;
            pen.stroke.style = PS_GEOMETRIC | (c.dashes.empty() ? PS_SOLID : PS_USERSTYLE);
            pen.stroke.dashCount = static_cast<int32_t>(c.dashes.size());
            for (size_t i = 0; i < c.dashes.size(); ++i) pen.dashes[i] = c.dashes[i];
            auto in = header<VecPathInput>(VEC_PATH);
            in.pointCount = 2;
            in.points = points;
            in.pointTypes = types;
            in.pen = -1;
            in.brush = -1;
            in.fillRule = VEC_FILL_ALTERNATE;
            in.stroke = &pen.stroke;
            ASSERT_EQ(Ko_VecAddPath(s.h, &in), VEC_OK);
        }));
        EXPECT_NE(b.find(c.wanted), std::string::npos) << b;
        if (c.unwanted != nullptr) EXPECT_EQ(b.find(c.unwanted), std::string::npos) << b;
    }
}

// The platform sets a text's reference point on the nearest pixel; the projection of the other
// kinds truncates toward the view's centre, a pixel short of it here on both axes.
TEST(SvgWriter, APlacedTextStandsOnThePixelNearestItsPoint) {
    std::string b = body(svgOf([](Scene& s) {
        static const uint16_t word[] = {'a', 'b'};
        const float advances[] = {15, 15};
        auto in = header<VecPlacedTextInput>(VEC_PLACED_TEXT);
        in.position = VecPoint{300.6f, 100.3f, 0, 0};
        in.font = s.font("Arial", FF_SWISS);
        in.height = -20;
        in.align = VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE;
        in.length = 2;
        in.text = word;
        in.advances = advances;
        ASSERT_EQ(Ko_VecAddPlacedText(s.h, &in), VEC_OK);
    }));
    EXPECT_NE(b.find("<text x=\"301\" y=\"200\""), std::string::npos) << b;
    EXPECT_NE(b.find(">a<tspan x=\"316\">b</tspan></text>"), std::string::npos) << b;
}

// The import gives a symbol face's bytes as the characters U+F000 + byte; readers map the byte
// values to a symbol face's glyphs, and draw a stand-in's characters for them where there is
// none, where a private-use character would be their sign for a character no face has.
TEST(SvgWriter, SymbolCharactersAreWrittenAsTheirBytes) {
    std::string b = body(svgOf([](Scene& s) {
        static const uint16_t symbols[] = {0xF03D, 0xF070, 0xF0B6, 0xF01F, 0xE03D};
        auto in = header<VecPlacedTextInput>(VEC_PLACED_TEXT);
        in.position = VecPoint{50, 100, 0, 0};
        in.font = s.font("Symbol", FF_ROMAN);
        in.height = -20;
        in.align = VEC_ALIGN_LEFT | VEC_ALIGN_BASELINE;
        in.length = 5;
        in.text = symbols;
        ASSERT_EQ(Ko_VecAddPlacedText(s.h, &in), VEC_OK);
    }));
    std::smatch content;
    ASSERT_TRUE(std::regex_search(b, content, std::regex(">(.*)</text>"))) << b;
    // Outside the symbol bytes' range characters stay as they are.
    EXPECT_EQ(std::regex_replace(content[1].str(), std::regex("<[^>]*>"), ""),
              "=p&#182;&#61471;&#57405;")
        << b;
}

TEST(SvgWriter, TextsStandOnTheirBaselineWithEachCharacterPlaced) {
    struct Case {
        const char* face;
        BYTE family;
        LONG weight;
        BYTE italic, underline;
        int32_t angle;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {"Arial",
         FF_SWISS | VARIABLE_PITCH,
         FW_NORMAL,
         0,
         0,
         0,
         {"font-family=\"'Arial',sans-serif\""}},
        {"Times New Roman",
         FF_DONTCARE,
         FW_BOLD,
         1,
         0,
         0,
         {"font-family=\"'Times New Roman',serif\"", "font-weight=\"700\"",
          "font-style=\"italic\""}},
        {"Letter Gothic",
         FF_MODERN | FIXED_PITCH,
         FW_NORMAL,
         0,
         1,
         30,
         {"font-family=\"'Letter Gothic','Courier New'\"", "text-decoration=\"underline\"",
          "transform=\"rotate(-30 "}},
        {"Old Script",
         FF_SCRIPT,
         FW_LIGHT,
         0,
         0,
         0,
         {"'Old Script','Arial'\"", "font-weight=\"300\""}},
        // A face the machine may lack is followed by the platform's base face for its family,
        // which the platform then draws with, rather than by the reader's own generic face.
        {"Symbol",
         FF_ROMAN | VARIABLE_PITCH,
         FW_NORMAL,
         0,
         0,
         0,
         {"font-family=\"'Symbol','Times New Roman'\""}},
    };
    for (const Case& c : cases) {
        std::string b = body(svgOf([&](Scene& s) {
            s.text(50, 200, "Wide text", s.font(c.face, c.family, c.weight, c.italic, c.underline),
                   c.angle);
        }));
        for (const std::string& w : c.wanted)
            EXPECT_NE(b.find(w), std::string::npos) << w << "\n" << b;
        EXPECT_EQ(b.find("dominant-baseline"), std::string::npos) << b;
        EXPECT_NE(b.find("xml:space=\"preserve\""), std::string::npos);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(b, m, std::regex("<text x=\"([^\"]*)\" y=\"([^\"]*)\"")))
            << b;
        // The run starts at the box's left and holds every character, each where the
        // platform's advances put it (a tspan wherever the reader's flow would miss it).
        EXPECT_EQ(m[1].str(), "50") << b;
        std::smatch content;
        ASSERT_TRUE(std::regex_search(b, content, std::regex(">(.*)</text>"))) << b;
        EXPECT_EQ(std::regex_replace(content[1].str(), std::regex("<[^>]*>"), ""), "Wide text");
        // The box's top is at y = 300 - 200 = 100 in the picture; the baseline below it by
        // about 0.8 of the cell.
        double baseline = std::stod(m[2].str());
        EXPECT_GT(baseline, 100 + 20 * 0.7) << c.face;
        EXPECT_LT(baseline, 100 + 20 * 0.9) << c.face;
    }
}

TEST(SvgWriter, CharactersOfOneBaselineMakeOneText) {
    // The import cuts a run with its own spacing into characters.
    std::string b = body(svgOf([](Scene& s) {
        int32_t f = s.font("Arial", FF_SWISS);
        const char* letters[] = {"T", "a", "x", " ", "d"};
        for (int i = 0; i < 5; ++i) s.text(50 + 14.0f * i, 200, letters[i], f);
        s.text(50, 150, "next line", f);
        s.text(50, 100, "turned", f, 90);
        s.text(50, 50, "other font", s.font("Courier New", FF_MODERN));
    }));
    EXPECT_EQ(count(b, "<text"), 4u) << b;
    EXPECT_NE(b.find("<text x=\"50\" y=\"116\""), std::string::npos) << b;
    EXPECT_NE(b.find(">T<tspan x=\"64\">a</tspan><tspan x=\"78\">x</tspan><tspan x=\"92\"> "
                     "</tspan><tspan x=\"106\">d</tspan></text>"),
              std::string::npos)
        << b;
}

TEST(SvgWriter, AFontWidthNarrowsTheCharacters) {
    std::string b = body(svgOf([](Scene& s) {
        int32_t narrow = s.font("Arial", FF_SWISS, FW_NORMAL, 0, 0, 4);
        s.text(50, 200, "nar", narrow);
        s.text(80, 200, "row", narrow);  // beside it: the same squeeze, one text
        s.text(50, 150, "plain", s.font("Arial", FF_SWISS));
    }));
    EXPECT_EQ(count(b, "<text"), 2u) << b;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        b, m,
        std::regex(R"re(<text x="([.0-9]+)"[^>]*transform="matrix\(([.0-9]+) 0 0 1 0 0\)")re")))
        << b;
    const double factor = std::stod(m[2].str());
    EXPECT_GT(factor, 0.3);
    EXPECT_LT(factor, 0.7);
    EXPECT_NEAR(std::stod(m[1].str()) * factor, 50, 0.1) << "narrowed, it starts where it stands";
    std::smatch span;
    ASSERT_TRUE(std::regex_search(b, span, std::regex("<tspan x=\"([.0-9]+)\">row"))) << b;
    EXPECT_NEAR(std::stod(span[1].str()) * factor, 80, 0.1);
    EXPECT_EQ(count(b, "matrix"), 1u);
}

TEST(SvgWriter, PlacedTextsTakeTheirAdvances) {
    std::string b = body(svgOf([](Scene& s) {
        static const uint16_t word[] = {'P', 'l', 'a', 'c', 'e'};
        const float advances[] = {10.4f, 10.4f, 10.4f, 10.4f, 10.4f};
        auto in = header<VecPlacedTextInput>(VEC_PLACED_TEXT);
        in.position = VecPoint{100, 100, 0, 0};
        in.font = s.font("Georgia", FF_ROMAN);
        in.height = -20;
        in.align = VEC_ALIGN_RIGHT | VEC_ALIGN_BASELINE;
        in.escapement = 900;
        in.orientation = 900;
        in.length = 5;
        in.text = word;
        in.advances = advances;
        ASSERT_EQ(Ko_VecAddPlacedText(s.h, &in), VEC_OK);
    }));
    // Ending at x = 100 on whole pixels from the exact positions 48, 58.4, 68.8, 79.2, 89.6;
    // on its baseline at y = 300 - 100, turned a quarter.
    EXPECT_NE(b.find("<text x=\"48\" y=\"200\""), std::string::npos) << b;
    EXPECT_NE(b.find(">P<tspan x=\"58\">l</tspan><tspan x=\"69\">a</tspan><tspan x=\"79\">c</tspan>"
                     "<tspan x=\"90\">e</tspan></text>"),
              std::string::npos)
        << b;
    EXPECT_NE(b.find("font-family=\"'Georgia','Times New Roman'\" font-size=\"20\""),
              std::string::npos)
        << b;
    EXPECT_NE(b.find("transform=\"rotate(-90 100 200)\""), std::string::npos) << b;
    EXPECT_EQ(b.find("text-anchor"), std::string::npos) << b;
}

TEST(SvgWriter, ClipsAreGroupsFromTheirSaveToTheirRestore) {
    std::string b = body(svgOf([](Scene& s) {
        int32_t pen = s.pen(RGB(0, 0, 0));
        s.clip(VEC_CLIP_SAVE);
        s.clip(VEC_CLIP_INTERSECT,
               {{10, 10, 0, 0}, {200, 10, 0, 0}, {200, 200, 0, 0}, {10, 200, 0, 0}});
        s.line(0, 0, 300, 300, pen);
        s.clip(VEC_CLIP_SAVE);
        s.clip(VEC_CLIP_INTERSECT, {{50, 50, 0, 0}, {100, 50, 0, 0}, {100, 100, 0, 0}});
        s.line(0, 10, 300, 310, pen);
        s.clip(VEC_CLIP_RESTORE);
        s.line(0, 20, 300, 320, pen);
        s.clip(VEC_CLIP_RESTORE);
        s.line(0, 30, 300, 330, pen);
    }));
    // Each line in the groups of its own clip, none merged across a change of clip.
    EXPECT_EQ(count(b, "<clipPath"), 2u);
    EXPECT_EQ(count(b, "clip-rule=\"nonzero\""), 2u);
    b = std::regex_replace(b, std::regex("<clipPath[^]*?</clipPath>\n"), "");
    std::regex order(
        "<g clip-path=\"url\\(#clip0\\)\">\\n<path d=\"M[^\"]*\"[^>]*/>\\n"
        "<g "
        "clip-path=\"url\\(#clip1\\)\">\\n<path[^>]*/>\\n</g>\\n<path[^>]*/>\\n</g>\\n<path[^>]*/"
        ">");
    EXPECT_TRUE(std::regex_search(b, order)) << b;
}

TEST(SvgWriter, ImagesAreDataAddressesWithTheirOperation) {
    struct Case {
        uint32_t rop;
        const char* wanted;
    };
    const Case cases[] = {{SRCCOPY, "<image"},
                          {SRCAND, "mix-blend-mode:multiply"},
                          {SRCPAINT, "mix-blend-mode:lighten"},
                          {SRCINVERT, "mix-blend-mode:difference"}};
    for (const Case& c : cases) {
        std::string b = body(svgOf([&](Scene& s) {
            const uint32_t bits[4] = {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF};
            auto in = header<VecImageInput>(VEC_IMAGE);
            in.corners[0] = VecPoint{100, 200, 0, 0};
            in.corners[1] = VecPoint{200, 250, 0, 0};  // turned
            in.corners[2] = VecPoint{150, 100, 0, 0};
            in.bits = bits;
            in.width = in.height = in.sourceWidth = in.sourceHeight = 2;
            in.rop = c.rop;
            in.brush = -1;
            in.alpha = -1;
            in.transparentColor = -1;
            ASSERT_EQ(Ko_VecAddImage(s.h, &in), VEC_OK);
        }));
        EXPECT_NE(b.find(c.wanted), std::string::npos) << c.wanted << "\n" << b.substr(0, 400);
        EXPECT_NE(b.find("xlink:href=\"data:image/png;base64,iVBOR"), std::string::npos);
        EXPECT_NE(b.find("transform=\"matrix("), std::string::npos);
    }
}

}  // namespace
