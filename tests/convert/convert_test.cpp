// Tests of kovec-convert run as a user runs it: its options and the faults it refuses (each
// with kovec-render's exit code, and nothing written), one file into each format, a folder with
// a corrupt file in it, and the gallery. The program checks the imaging kernel's count itself
// and exits with 7 when a block is left, so every exit code expected here says that none was.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/convert_run.h"
#include "kovec_convert/picture.h"

namespace {

struct Refusal {
    const char* what;
    std::vector<std::string> words;
    int exitCode;
    const char* message;  // part of what it says on standard error
};

// Each refusal writes no output at all.
TEST(ConvertOptions, RefusalsGiveTheirExitCodeAndWriteNothing) {
    Scratch scratch;
    scratch.write("plan.wmf", twoRectangles());
    scratch.write("notes.wmf", "these are notes, not a drawing\n");
    scratch.write("cut.wmf", truncatedMetafile());
    scratch.write("folder/inside.wmf", twoRectangles());
    scratch.write("blocker", "a file where a folder should be");
    const Refusal refusals[] = {
        {"an unknown extension", {"plan.wmf", "out.gif"}, 2, "cannot tell the format of 'out.gif'"},
        {"no extension", {"plan.wmf", "out"}, 2, "cannot tell the format"},
        {"no output", {"plan.wmf"}, 2, "needs an input and an output"},
        {"three files", {"plan.wmf", "a.svg", "b.svg"}, 2, "is a third file"},
        {"an unknown option", {"--colour", "red", "plan.wmf", "out.svg"}, 2, "unknown option"},
        {"a size of 0", {"--size", "0", "plan.wmf", "out.svg"}, 2, "bad value '0' for --size"},
        {"a size too large", {"--size=16385", "plan.wmf", "out.svg"}, 2, "bad value"},
        {"a size of three parts", {"--size", "4x4x4", "plan.wmf", "out.svg"}, 2, "bad value"},
        {"a bad colour", {"--background", "white", "plan.wmf", "out.svg"}, 2, "RRGGBB, or none"},
        {"a bad switch", {"--antialias", "yes", "plan.wmf", "out.svg"}, 2, "on or off"},
        {"a dpi of 0", {"--dpi", "0", "plan.wmf", "out.pdf"}, 2, "bad value"},
        {"a missing value", {"plan.wmf", "out.svg", "--size"}, 2, "needs a value"},
        {"a batch without --out", {"--batch", "folder"}, 2, "--batch needs --out"},
        {"a gallery with a size", {"--gallery", "g", "folder", "--size", "300"}, 2, "no --out"},
        {"--format on one file", {"--format", "svg", "plan.wmf", "out.svg"}, 2, "go with --batch"},
        {"a missing input", {"missing.wmf", "out.svg"}, 3, "cannot open 'missing.wmf'"},
        {"a folder as input", {"folder", "out.svg"}, 3, "'folder' is a folder, not a metafile"},
        {"a file that is no metafile",
         {"notes.wmf", "out.svg"},
         3,
         "'notes.wmf' is not a metafile"},
        {"a truncated file", {"cut.wmf", "out.svg"}, 4, "cut short or damaged"},
        {"an output that cannot be written", {"plan.wmf", "blocker/out.svg"}, 5, "cannot write"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const ConvertRun run = runConvert(r.words, scratch.path());
        EXPECT_EQ(run.exitCode, r.exitCode) << run.err;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        for (const char* output : {"out.gif", "out", "a.svg", "out.svg", "out.pdf", "g"})
            EXPECT_FALSE(exists(scratch / output)) << output;
    }
}

TEST(ConvertOptions, HelpNamesEveryOption) {
    Scratch scratch;
    const ConvertRun run = runConvert({"--help"}, scratch.path());
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--size", "--dpi", "--background", "--antialias", "--batch",
                               "--gallery", "--format", "--recursive"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// The SVG needs no renderer: its size is the one the import fitted the drawing to, or the one
// asked for, and it parses as SVG.
TEST(ConvertSvg, TakesTheFittedSizeOrTheOneAskedFor) {
    Scratch scratch;
    scratch.write("plan.wmf", twoRectangles());  // twice as wide as high
    scratch.write("square.emf", oneRectangleEmf());
    struct Case {
        const char* input;
        std::vector<std::string> size;
        const char* width;
        const char* height;
    };
    const Case cases[] = {
        {"plan.wmf", {}, "800", "400"},
        {"plan.wmf", {"--size", "300"}, "300", "150"},
        {"plan.wmf", {"--size", "640x480"}, "640", "480"},
        {"square.emf", {}, "800", "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + (c.size.empty() ? "" : c.size[1]));
        std::vector<std::string> words = c.size;
        words.insert(words.end(), {c.input, "out.SVG"});  // the extension in any case
        const ConvertRun run = runConvert(words, scratch.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const SvgRoot root = parseSvg(scratch / "out.SVG");
        EXPECT_EQ(root.width, c.width);
        EXPECT_EQ(root.height, c.height);
        EXPECT_EQ(root.rects, 1) << "the background";
    }
}

TEST(ConvertSvg, BackgroundNoneLeavesTheBackgroundOut) {
    Scratch scratch;
    scratch.write("plan.wmf", twoRectangles());
    ASSERT_EQ(
        runConvert({"--background", "none", "plan.wmf", "clear.svg"}, scratch.path()).exitCode, 0);
    ASSERT_EQ(
        runConvert({"--background", "#336699", "plan.wmf", "blue.svg"}, scratch.path()).exitCode,
        0);
    EXPECT_EQ(parseSvg(scratch / "clear.svg").rects, 0);
    EXPECT_EQ(parseSvg(scratch / "clear.svg").width, "800");
    EXPECT_NE(readWhole(scratch / "blue.svg").find("#336699"), std::string::npos);
}

// A PNG with alpha: the premultiplied pixels come out whole again, and the resolution is
// recorded where ImageMagick reads it.
TEST(ConvertPng, PixelsComeOutUnpremultipliedWithTheirResolution) {
    // Premultiplied B, G, R, A: opaque red, half-covered blue, nothing, three-quarter green.
    const std::vector<unsigned char> pixels = {0, 0, 255, 255, 128, 0,   0, 128,
                                               0, 0, 0,   0,   0,   191, 0, 191};
    const std::vector<unsigned char> png = pixelsToPng(pixels, 2, 2, 300);
    ASSERT_FALSE(png.empty());
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                                &height, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    const std::vector<unsigned char> got(rgba, rgba + 16);
    stbi_image_free(rgba);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    const std::vector<unsigned char> expected = {255, 0, 0, 255, 0, 0,   255, 128,
                                                 0,   0, 0, 0,   0, 255, 0,   191};
    EXPECT_EQ(got, expected);

    EXPECT_EQ(channels, 4) << "an alpha channel where a pixel is not opaque";

    // Every pixel opaque: no alpha channel.
    const std::vector<unsigned char> opaque = pixelsToPng({0, 128, 255, 255}, 1, 1, 96);
    rgba = stbi_load_from_memory(opaque.data(), static_cast<int>(opaque.size()), &width, &height,
                                 &channels, 3);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(channels, 3);
    EXPECT_EQ(std::vector<unsigned char>(rgba, rgba + 3),
              (std::vector<unsigned char>{255, 128, 0}));
    stbi_image_free(rgba);

    Scratch scratch;
    scratch.write("dots.png", std::string(png.begin(), png.end()));
    std::FILE* identify =
        popen(("identify -units PixelsPerInch -format '%x %y' '" + scratch / "dots.png" + "' 2>&1")
                  .c_str(),
              "r");
    ASSERT_NE(identify, nullptr);
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, identify) != nullptr;
    pclose(identify);
    ASSERT_TRUE(read);
    EXPECT_STREQ(line, "300 300") << "a pHYs chunk of 300 dpi, its CRC sound";
}

// PNG and PDF are the native renderer's: checked once it draws.
TEST(ConvertPng, DecodesToTheFittedSize) {
    if (!rendererDraws()) GTEST_SKIP() << "the native renderer does not draw yet";
    Scratch scratch;
    scratch.write("plan.wmf", twoRectangles());
    for (const char* antialias : {"on", "off"}) {
        SCOPED_TRACE(antialias);
        const ConvertRun run = runConvert(
            {"--antialias", antialias, "--size", "200", "plan.wmf", "plan.png"}, scratch.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        int width = 0, height = 0, channels = 0;
        unsigned char* rgba =
            stbi_load((scratch / "plan.png").c_str(), &width, &height, &channels, 4);
        ASSERT_NE(rgba, nullptr);
        const auto at = [&](int x, int y) { return rgba + 4 * (y * width + x); };
        EXPECT_EQ(width, 200);
        EXPECT_EQ(height, 100);
        // Red on the left, blue on the right, well inside the rectangles' outlines.
        EXPECT_GT(at(50, 50)[0], 200);
        EXPECT_LT(at(50, 50)[2], 60);
        EXPECT_GT(at(150, 50)[2], 200);
        EXPECT_LT(at(150, 50)[0], 60);
        EXPECT_EQ(at(50, 50)[3], 255);
        stbi_image_free(rgba);
    }
    scratch.write("square.emf", oneRectangleEmf());
    ASSERT_EQ(
        runConvert({"--background", "none", "square.emf", "clear.png"}, scratch.path()).exitCode,
        0);
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load((scratch / "clear.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba[3], 0) << "the corner, outside the rectangle, is transparent";
    stbi_image_free(rgba);
}

TEST(ConvertPdf, StartsAsAPdfWithThePageOfItsResolution) {
    if (!rendererDraws()) GTEST_SKIP() << "the native renderer does not draw yet";
    Scratch scratch;
    scratch.write("plan.wmf", twoRectangles());
    struct Case {
        const char* dpi;
        const char* mediaBox;  // 800 x 400 pixels at the dpi, in points
    };
    for (const Case& c : {Case{"96", "600 300"}, Case{"72", "800 400"}}) {
        SCOPED_TRACE(c.dpi);
        ASSERT_EQ(runConvert({"--dpi", c.dpi, "plan.wmf", "plan.pdf"}, scratch.path()).exitCode, 0);
        const std::string pdf = readWhole(scratch / "plan.pdf");
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        EXPECT_NE(pdf.find(std::string("/MediaBox [ 0 0 ") + c.mediaBox + " ]"), std::string::npos);
    }
}

}  // namespace
