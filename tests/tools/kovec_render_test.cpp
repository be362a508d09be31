// Tests of kovec-render run as a user runs it: the sample's pixels where the projection puts
// its objects, what each option changes, and the message, exit code and absence of output for
// each kind of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/sample_drawing.h"
#include "kovec.h"
#include "support/temp_file.h"
#include "tools/tool_run.h"

namespace {

// The pixel checks search for these colours, so they must stay equal to what the sample draws
// with. The arc and the text share kBlue; kMarker is the different blue of the selection markers.
const COLORREF kRoof = RGB(200, 30, 30);
const COLORREF kSun = RGB(255, 200, 0);
const COLORREF kBlue = RGB(30, 60, 200);
const COLORREF kGreen = RGB(20, 140, 40);
const COLORREF kMarker = RGB(0, 0, 255);

// The name is appended directly, so tempDirectory() has to end in a separator. Names are fixed,
// and a file from an earlier run is met again under the same path.
std::string scratch(const char* name) {
    return tempDirectory() + "kovec-render-test-" + name;
}

// A path as one word of a command line.
std::string commandWord(const std::string& path) {
    // The quotes keep a path with spaces in it together as one argument.
    std::string word(1, '"');
    word.append(path);
    word.push_back('"');
    return word;
}

// The picture is read whatever the exit code was, so a test that depends on the pixels asserts
// run.exitCode first.
struct Rendered {
    RunResult run;
    Png png;
};

// Renders the sample (or `input`) with extra options into a fresh PNG and reads it back.
Rendered render(const std::string& options, const std::string& input = "") {
    std::string png = scratch("out.png");
    // With the old picture gone, a run that writes nothing cannot be judged by the output of the
    // run before it.
    std::remove(png.c_str());
    Rendered r;
    // The --info option goes with every run because rectOf() and the text checks read what the
    // tool prints.
    r.run = runTool("kovec-render.exe", options + " --info -o \"" + png + "\" " + input);
    r.png = readPng(png);
    std::remove(png.c_str());
    return r;
}

// A missing tag records a failure but does not stop the test; the caller goes on with a rectangle
// whose corners are all -1.
RECT rectOf(const Rendered& r, int tag) {
    RECT rect = {-1, -1, -1, -1};
    EXPECT_TRUE(objectRect(r.run.out, tag, &rect)) << "no object tagged " << tag << " in\n"
                                                   << r.run.out;
    return rect;
}

POINT middle(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Where a drawing point of the sample lands in an 800 x 600 image under a view setting,
// computed through the library's own projection.
POINT projected(VecPoint p, void (*view)(VecHandle*)) {
    // This handle repeats the tool's setup in the test process: same sample, same viewport, then
    // the view change. The expected point therefore holds only for renders made with --size
    // 800x600. As view is a plain function pointer, only lambdas without captures can be passed.
    VecHandle h;
    Ko_VecInit(&h);
    buildSampleDrawing(&h);
    h.viewport = RECT{0, 0, 800, 600};  // as the engine sets it for the image
    Ko_VecSetBackgroundColor(&h, RGB(255, 255, 255));
    view(&h);
    POINT device = {0, 0};
    Ko_VecLogicalToPhysical(&h, &device, &p);
    Ko_VecFree(&h);
    return device;
}

TEST(KovecRender, TheSampleShowsEachObjectTypeWhereTheProjectionPutsIt) {
    Rendered r = render("--size 800x600");
    ASSERT_EQ(r.run.exitCode, 0u) << r.run.err;
    ASSERT_EQ(r.png.width, 800);
    ASSERT_EQ(r.png.height, 600);
    // The total is the sum of the kinds: 14 + 1 + 1 + 2 + 1 = 19. The counts of 18 in the
    // selection test rest on it, so an object added to the sample changes both.
    EXPECT_NE(
        r.run.out.find("objects:  19 (lines 14, texts 1, polygons 1, ellipticals 2, splines 1)"),
        std::string::npos)
        << r.run.out;
    EXPECT_NE(r.run.out.find("3-D: yes"), std::string::npos);
    EXPECT_NE(r.run.out.find("selected: 1 object(s)"), std::string::npos);

    // The numbers given to rectOf() are the sample's object tags, not indices: 1 is the wall, 2
    // the roof line, 4 the sun, 5 the arc, 6 the path and 7 the text.
    RECT sun = rectOf(r, 4);
    EXPECT_EQ(r.png.pixel(middle(sun).x, middle(sun).y), kSun)
        << "the ellipse is filled with its brush";
    RECT roof = rectOf(r, 2);
    // The count stops before its right and bottom arguments, so 1 is added to take in the
    // rectangle's last column and row.
    EXPECT_GT(r.png.count(roof.left, roof.top, roof.right + 1, roof.bottom + 1, kRoof), 40)
        << "the roof line";
    RECT path = rectOf(r, 6);
    EXPECT_GT(r.png.count(path.left, path.top, path.right + 1, path.bottom + 1, kGreen), 40)
        << "the spline";
    RECT arc = rectOf(r, 5);  // spans the arc's two end points; the bulge rises above them
    // Half the distance between the end points serves as the height to search: ends 100 pixels
    // apart give the 50 rows above them.
    int half = (arc.right - arc.left) / 2;
    EXPECT_GT(r.png.count(arc.left, arc.top - half, arc.right + 1, arc.top, kBlue), 100)
        << "the arc";
    RECT text = rectOf(r, 7);  // the text box extends from its position to the right and down
    EXPECT_GT(r.png.count(text.left, text.top, text.left + 200, text.top + 40, kBlue), 30)
        << "the text";
    RECT wall = rectOf(r, 1);  // selected: blue markers on its corners
    // Two opposite corners are enough to show the markers. From 5 before to 6 past a corner is an
    // 11 by 11 pixel window centred on it.
    for (POINT corner : {POINT{wall.left, wall.top}, POINT{wall.right, wall.bottom}}) {
        EXPECT_GT(r.png.count(corner.x - 5, corner.y - 5, corner.x + 6, corner.y + 6, kMarker, 10),
                  8);
    }
}

TEST(KovecRender, ACameraTurnMovesAPointWhereTheProjectionSays) {
    // The roof's apex, where the two red roof lines meet.
    POINT apex = projected(VecPoint{120, 190, 0, 0}, [](VecHandle* h) {
        // The 90 here is the same turn as --turn 90 below; the two must be changed together.
        VecCamera camera = {16, 90, 0, 100};
        Ko_VecSetCamera(h, &camera);
    });
    POINT plain = projected(VecPoint{120, 190, 0, 0}, [](VecHandle*) {});
    // If the turn left the apex in place, the two roof checks below would ask for red and for no
    // red at the same pixels, so the test stops here.
    ASSERT_NE(apex.x, plain.x);
    Rendered turned = render("--size 800x600 --turn 90");
    ASSERT_EQ(turned.run.exitCode, 0u) << turned.run.err;
    EXPECT_GT(turned.png.count(apex.x - 2, apex.y - 2, apex.x + 3, apex.y + 3, kRoof), 2)
        << apex.x << "," << apex.y;
    // The roof must also be gone from its old place, which a picture showing both positions would
    // fail.
    EXPECT_EQ(turned.png.count(plain.x - 2, plain.y - 2, plain.x + 3, plain.y + 3, kRoof), 0);
    EXPECT_EQ(turned.png.count(0, 0, 800, 600, kSun), 0) << "no ellipse outside the frontal view";
}

TEST(KovecRender, EachOptionChangesWhatItShould) {
    Rendered base = render("--size 800x600");
    ASSERT_EQ(base.run.exitCode, 0u) << base.run.err;
    RECT sun = rectOf(base, 4);
    LONG sunWidth = sun.right - sun.left;

    Rendered background = render("--size 800x600 --background 102030");
    // The option's digits are read as red, green, blue: 102030 gives 0x10, 0x20 and 0x30. The
    // pixel lies near the corner, away from the drawing.
    EXPECT_EQ(background.png.pixel(1, 1), RGB(0x10, 0x20, 0x30));

    Rendered small = render("--size 320x200");
    EXPECT_EQ(small.png.width, 320);
    EXPECT_EQ(small.png.height, 200);

    Rendered zoomed = render("--size 800x600 --zoom 200");
    RECT bigSun = rectOf(zoomed, 4);
    // The zoom is a percentage, so 200 doubles the width. The 3 pixels allow for rounding: a sun
    // 100 wide may come out 197 to 203 wide.
    EXPECT_NEAR(bigSun.right - bigSun.left, 2 * sunWidth, 3);

    Rendered scaled = render("--size 800x600 --scale 0.5");
    RECT smallSun = rectOf(scaled, 4);
    EXPECT_NEAR(smallSun.right - smallSun.left, sunWidth / 2, 3);

    Rendered panned = render("--size 800x600 --pan 50,-20");
    RECT pannedSun = rectOf(panned, 4);
    // Panning moves the view, so the picture goes the opposite way: a sun at left 300, top 100
    // moves to left 250, top 120 for 50,-20.
    EXPECT_EQ(pannedSun.left, sun.left - 50);
    EXPECT_EQ(pannedSun.top, sun.top + 20);

    Rendered stretched = render("--size 800x600 --view stretch");
    RECT wideSun = rectOf(stretched, 4);
    EXPECT_NE((wideSun.right - wideSun.left) - (wideSun.bottom - wideSun.top), 0)
        << "x and y scaled apart";
    EXPECT_NE(stretched.run.out.find("view: stretch"), std::string::npos);

    Rendered rotated = render("--size 800x600 --rotate 90");
    // Only a changed left edge is asked for; the direction of the rotation is not checked here.
    EXPECT_NE(rectOf(rotated, 2).left, rectOf(base, 2).left);

    // The engine libraries draw the built-in engine's picture: nearly every pixel has one of
    // its colour (within 48 a channel) within one pixel in the other picture.
    auto unmatched = [](const Png& a, const Png& b) {
        int misses = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                // Pixels are three bytes each in rows without padding. In an 800 wide image the
                // pixel (2, 1) starts at (800 + 2) * 3 = 2406.
                const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
                bool found = false;
                // The search covers the pixel itself and its eight neighbours, and both loops end
                // at the first match.
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        int u = x + dx, v = y + dy;
                        // Neighbours outside the other picture are skipped, so a corner pixel has
                        // four candidates instead of nine.
                        if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
                        const unsigned char* q = &b.rgb[(static_cast<size_t>(v) * b.width + u) * 3];
                        found = std::abs(p[0] - q[0]) <= 48 && std::abs(p[1] - q[1]) <= 48 &&
                                std::abs(p[2] - q[2]) <= 48;
                    }
                }
                misses += found ? 0 : 1;
            }
        }
        // The result is a share of the first picture's pixels. The limit of 0.002 below allows 960
        // of the 480000 pixels in an 800 by 600 image.
        return static_cast<double>(misses) / (static_cast<double>(a.width) * a.height);
    };
    for (const char* engine : {"1", "2"}) {
        SCOPED_TRACE(engine);
        Rendered other = render(std::string("--size 800x600 --engine ") + engine);
        ASSERT_EQ(other.run.exitCode, 0u) << other.run.err;
        EXPECT_NE(other.run.out.find(std::string("engine:   ") + engine), std::string::npos);
        ASSERT_EQ(other.png.width, base.png.width);
        ASSERT_EQ(other.png.height, base.png.height);
        // Both directions are needed. A thin line missing from the other picture shows only in the
        // first, since the background where it should be still finds background beside it; an
        // extra line shows only in the second.
        EXPECT_LE(unmatched(base.png, other.png), 0.002);
        EXPECT_LE(unmatched(other.png, base.png), 0.002);
    }
}

TEST(KovecRender, SelectingAndDeleting) {
    Rendered base = render("--size 800x600");
    RECT roof = rectOf(base, 2);
    POINT onRoof = middle(roof);  // the roof rises straight from corner to corner
    // The point is in pixels of the 800 by 600 image, so each render that uses this option must
    // keep that size.
    std::string at = " --select-at " + std::to_string(onRoof.x) + "," + std::to_string(onRoof.y);

    Rendered hit = render("--size 800x600" + at);
    ASSERT_EQ(hit.run.exitCode, 0u) << hit.run.err;
    EXPECT_NE(hit.run.out.find("hit:      object tag 2"), std::string::npos) << hit.run.out;
    EXPECT_NE(hit.run.out.find("selected: 1 object(s)"), std::string::npos);
    // The line rises to the right, so one of its ends, and with it a marker, is at the rectangle's
    // bottom left corner.
    EXPECT_GT(
        hit.png.count(roof.left - 5, roof.bottom - 5, roof.left + 6, roof.bottom + 6, kMarker, 10),
        8);

    Rendered gone = render("--size 800x600 --delete" + at);
    EXPECT_NE(gone.run.out.find("deleted:  1 object(s)"), std::string::npos) << gone.run.out;
    EXPECT_NE(gone.run.out.find("objects:  18"), std::string::npos);
    // A 3 by 3 window around the clicked point is enough, because the line ran through its middle.
    EXPECT_EQ(gone.png.count(onRoof.x - 1, onRoof.y - 1, onRoof.x + 2, onRoof.y + 2, kRoof), 0);
    // The other roof line and the sun's outline keep the red pen the deleted line named too.
    EXPECT_GT(gone.png.count(0, 0, 800, 600, kRoof), 300);

    Rendered missed = render("--size 800x600 --select-at 2,2");
    EXPECT_NE(missed.run.out.find("hit:      nothing"), std::string::npos);

    // Every object lies inside a band around the whole image but the spline, which is never
    // inside a device rectangle.
    Rendered band = render("--size 800x600 --select-rect -2000,-2000,4000,4000");
    EXPECT_NE(band.run.out.find("inside:   18 object(s)"), std::string::npos) << band.run.out;
    // Index and tag are different numbers: the object at index 5 carries tag 6.
    EXPECT_NE(band.run.out.find("#5 spline     tag 6  pixels"), std::string::npos) << band.run.out;
}

TEST(KovecRender, ExportsAndSvg) {
    std::string emf = scratch("x.emf"), wmf = scratch("x.wmf"), svg = scratch("x.svg");
    RunResult r = runTool("kovec-render.exe",
                          "--emf \"" + emf + "\" --wmf \"" + wmf + "\" --svg \"" + svg + "\"");
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // Windows itself opens the exported files here, so the check does not depend on the library's
    // own import. Each handle is released before the files are removed at the end.
    HENHMETAFILE enhanced = GetEnhMetaFileA(emf.c_str());
    EXPECT_NE(enhanced, nullptr);
    if (enhanced != nullptr) DeleteEnhMetaFile(enhanced);
    HMETAFILE windows = GetMetaFileA(wmf.c_str());
    EXPECT_NE(windows, nullptr);
    if (windows != nullptr) DeleteMetaFile(windows);
    std::FILE* f = std::fopen(svg.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Five bytes are read into six zeroed ones, so the text is terminated even when the file is
    // shorter.
    char start[6] = {};
    std::fread(start, 1, 5, f);
    std::fclose(f);
    EXPECT_STREQ(start, "<?xml");

    // The exported Windows metafile imports and renders again.
    Rendered again = render("--size 400x400", "\"" + wmf + "\"");
    EXPECT_EQ(again.run.exitCode, 0u) << again.run.err;
    EXPECT_NE(again.run.out.find("(Windows metafile)"), std::string::npos);
    EXPECT_GT(again.png.count(0, 0, 400, 400, kSun), 100);
    for (const std::string& p : {emf, wmf, svg}) std::remove(p.c_str());
}

// The 22-byte header other programs put before a Windows metafile: key, handle, bounding box,
// units per inch, reserved, and the XOR of the ten words before the checksum.
// A placeable header of the box (0, 0)-(right, bottom).
std::string placeableHeader(uint16_t right, uint16_t bottom) {
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, right, bottom, 1440, 0, 0};
    uint16_t checksum = 0;
    for (uint16_t w : words) checksum ^= w;
    std::string header(reinterpret_cast<const char*>(words), sizeof words);
    header.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
    return header;
}

// The line after "objects:" in a summary.
std::string objectsLine(const std::string& out) {
    size_t at = out.find("objects:");
    // Without a line end the length is still larger than what remains, so substr() takes the rest
    // of the text.
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(KovecRender, ReadsBothMetafileFormsWithOrWithoutThePlaceableHeader) {
    std::string emf = scratch("in.emf"), wmf = scratch("in.wmf"),
                placeable = scratch("in-placeable.wmf");
    ASSERT_EQ(
        runTool("kovec-render.exe", "--emf " + commandWord(emf) + " --wmf " + commandWord(wmf))
            .exitCode,
        0u);
    std::string bytes = fileBytes(wmf);
    ASSERT_FALSE(bytes.empty());
    // The header's box is the file's first window (its origin at 0, 0), so that the picture is
    // the same: a box of another shape would stretch it, and cut what then reaches past it.
    uint16_t extent[2] = {0, 0};
    for (size_t at = 18; at + 10 <= bytes.size();) {
        uint32_t words = 0;
        uint16_t function = 0;
        std::memcpy(&words, bytes.data() + at, 4);
        std::memcpy(&function, bytes.data() + at + 4, 2);
        if (function == 0x020C) {  // META_SETWINDOWEXT: y, then x
            std::memcpy(&extent[1], bytes.data() + at + 6, 2);
            std::memcpy(&extent[0], bytes.data() + at + 8, 2);
            break;
        }
        if (words < 3) break;
        at += 2 * static_cast<size_t>(words);
    }
    ASSERT_NE(extent[0], 0);
    TempFile withHeader(placeableHeader(extent[0], extent[1]) + bytes);

    Rendered plain = render("--size 400x400", commandWord(wmf));
    Rendered headed = render("--size 400x400", commandWord(withHeader.path()));
    Rendered enhanced = render("--size 400x400", commandWord(emf));
    ASSERT_EQ(plain.run.exitCode, 0u) << plain.run.err;
    ASSERT_EQ(headed.run.exitCode, 0u) << headed.run.err;
    ASSERT_EQ(enhanced.run.exitCode, 0u) << enhanced.run.err;
    EXPECT_NE(plain.run.out.find("(Windows metafile)"), std::string::npos) << plain.run.out;
    EXPECT_NE(headed.run.out.find("(Windows metafile)"), std::string::npos) << headed.run.out;
    EXPECT_NE(enhanced.run.out.find("(enhanced metafile)"), std::string::npos) << enhanced.run.out;
    // The header is stripped and the rest read as it stands: the same objects and picture.
    EXPECT_EQ(objectsLine(headed.run.out), objectsLine(plain.run.out));
    EXPECT_FALSE(objectsLine(plain.run.out).empty());
    EXPECT_GT(headed.png.count(0, 0, 400, 400, kSun), 100);
    EXPECT_GT(enhanced.png.count(0, 0, 400, 400, kSun), 100);
    for (const std::string& p : {emf, wmf}) std::remove(p.c_str());
}

// -o takes the format from the name's extension, whatever its case; the format's own option
// still names the same output.
TEST(KovecRender, OutputTakesItsFormatFromItsExtension) {
    struct Case {
        const char* name;
        bool (*valid)(const std::string& bytes);
    } cases[] = {
        {"x.png", [](const std::string& b) { return b.compare(1, 3, "PNG") == 0; }},
        {"x.PNG", [](const std::string& b) { return b.compare(1, 3, "PNG") == 0; }},
        {"x.svg", [](const std::string& b) { return b.rfind("<?xml", 0) == 0; }},
        {"x.Svg", [](const std::string& b) { return b.rfind("<?xml", 0) == 0; }},
        {"x.emf",
         [](const std::string& b) { return b.size() > 44 && b.compare(40, 4, " EMF") == 0; }},
        {"x.wmf",
         [](const std::string& b) { return b.size() > 18 && b[0] == 1 && b[2] == 9 && b[4] == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch(c.name);
        std::remove(path.c_str());
        RunResult r = runTool("kovec-render.exe", "--size 200x150 -o " + commandWord(path));
        EXPECT_EQ(r.exitCode, 0u) << r.err;
        EXPECT_TRUE(c.valid(fileBytes(path))) << r.out;
        std::remove(path.c_str());
    }
}

// Where the ink of a picture lies: the box of its pixels more than 60 from white in a channel.
RECT inkBox(const Png& png) {
    RECT box = {png.width, png.height, -1, -1};
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const COLORREF c = png.pixel(x, y);
            if (GetRValue(c) > 195 && GetGValue(c) > 195 && GetBValue(c) > 195) continue;
            box = RECT{std::min(box.left, static_cast<LONG>(x)),
                       std::min(box.top, static_cast<LONG>(y)),
                       std::max(box.right, static_cast<LONG>(x)),
                       std::max(box.bottom, static_cast<LONG>(y))};
        }
    }
    return box;
}

// The Windows metafile written, imported and rendered again at the same size, shows the drawing
// where the sample shows it: the file's frame is the drawing's, not the recording's square.
TEST(KovecRender, TheRoundTripKeepsTheFrameAndPlacement) {
    const std::string wmf = scratch("round.wmf");
    Rendered sample = render("--size 800x600 --wmf " + commandWord(wmf));
    ASSERT_EQ(sample.run.exitCode, 0u) << sample.run.err;
    Rendered again = render("--size 800x600", commandWord(wmf));
    ASSERT_EQ(again.run.exitCode, 0u) << again.run.err;
    EXPECT_NE(again.run.out.find("frame:    (0, 0)-(800, 579), first window"), std::string::npos)
        << again.run.out;
    const RECT a = inkBox(sample.png), b = inkBox(again.png);
    EXPECT_NEAR(b.left, a.left, 3);
    EXPECT_NEAR(b.top, a.top, 3);
    EXPECT_NEAR(b.right, a.right, 3);
    EXPECT_NEAR(b.bottom, a.bottom, 3);
    std::remove(wmf.c_str());
}

// The engine libraries draw the dashed wave dashed, as the built-in engine does: about as many
// pixels, and about as many columns of the wave's box left empty by the gaps.
TEST(KovecRender, EnginesDrawADashedSplineDashed) {
    struct Wave {
        int pixels = 0, gaps = 0;
    };
    auto wave = [](const Rendered& r) {
        RECT box = rectOf(r, 6);
        Wave w;
        for (int x = box.left + 2; x < box.right - 2; ++x) {
            const int column = r.png.count(x, box.top - 3, x + 1, box.bottom + 4, kGreen, 50);
            w.pixels += column;
            w.gaps += column == 0;
        }
        return w;
    };
    Rendered builtIn = render("--size 800x600");
    ASSERT_EQ(builtIn.run.exitCode, 0u) << builtIn.run.err;
    const Wave reference = wave(builtIn);
    ASSERT_GT(reference.gaps, 40) << "the built-in engine draws the wave dashed";
    for (const char* engine : {"1", "2"}) {
        SCOPED_TRACE(engine);
        Rendered other = render(std::string("--size 800x600 --engine ") + engine);
        ASSERT_EQ(other.run.exitCode, 0u) << other.run.err;
        const Wave drawn = wave(other);
        EXPECT_NEAR(drawn.pixels, reference.pixels, reference.pixels / 20);
        EXPECT_NEAR(drawn.gaps, reference.gaps, reference.gaps / 4);
    }
}

TEST(KovecRender, HelpListsEveryOption) {
    RunResult r = runTool("kovec-render.exe", "--help");
    EXPECT_EQ(r.exitCode, 0u);
    // The list is written out by hand; an option added to the tool has to be added here to be
    // checked.
    for (const char* option :
         {"--output", "--emf",    "--wmf",       "--svg",         "--size",      "--background",
          "--turn",   "--tilt",   "--zoom",      "--rotate",      "--scale",     "--pan",
          "--view",   "--engine", "--select-at", "--select-rect", "--delete",    "--info",
          "--help",   "--batch",  "--out",       "--format",      "--recursive", "--gallery"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    EXPECT_NE(r.out.find("--specified-import"), std::string::npos);
}

TEST(KovecRender, BadInputGetsAMessageAnExitCodeAndNoOutput) {
    TempFile text("just some text, not a metafile\n");
    TempFile empty("");
    TempFile malformed(malformedMetafile());
    TempFile truncated(truncatedMetafile());
    struct Case {
        const char* name;
        std::string arguments;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {"missing file", commandWord(tempDirectory() + "no-such-file.wmf"), 3, "cannot open"},
        {"not a metafile", commandWord(text.path()), 3, "is not a metafile"},
        {"empty file", commandWord(empty.path()), 3, "is not a metafile"},
        {"import failure", commandWord(truncated.path()), 4,
         "the file is cut short or damaged: a header or record does not fit in it (VEC_ERR_READ)"},
        {"a folder", commandWord(tempDirectory() + "."), 3,
         "is a folder, not a metafile (--batch converts a folder)"},
        {"unknown output type", "-o " + commandWord(scratch("never.txt")), 2,
         "cannot tell the format of"},
        {"output without a type", "-o " + commandWord(scratch("never")), 2,
         "-o takes a name ending in .png, .svg, .emf or .wmf"},
        {"two outputs of a type",
         "-o " + commandWord(scratch("never.svg")) + " --svg " + commandWord(scratch("never2.svg")),
         2, "both ask for a svg file"},
        {"specified import failure", "--specified-import " + commandWord(malformed.path()), 4,
         "VEC_ERR_READ"},
        {"bad size", "--size 0x5", 2, "bad value '0x5' for --size"},
        {"bad colour", "--background red", 2, "bad value 'red' for --background"},
        {"bad engine", "--engine 3", 2, "bad value '3' for --engine"},
        {"bad view", "--view wide", 2, "bad value 'wide' for --view"},
        {"bad point", "--select-at 5", 2, "bad value '5' for --select-at"},
        {"bad scale", "--scale 20", 2, "bad value '20' for --scale"},
        {"missing value", "--zoom", 2, "needs a value"},
        {"unknown option", "--frobnicate", 2, "unknown option '--frobnicate'"},
        {"two inputs", "a.wmf b.wmf", 2, "more than one input file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string png = scratch("never.png"), svg = scratch("never.svg");
        // The outputs come first, so that an option left without its value is the last word.
        RunResult r =
            runTool("kovec-render.exe", "-o \"" + png + "\" --svg \"" + svg + "\" " + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_FALSE(fileExists(png));
        EXPECT_FALSE(fileExists(svg));
    }
}

}  // namespace
