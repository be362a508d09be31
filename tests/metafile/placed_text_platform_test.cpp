// Placed texts against the platform's playback at two sizes: text recorded through the
// platform's metafile device contexts, imported once by Ko_VecImportMetafile, rendered fitted
// into 800 x 800 and into 2400 x 2400, each held against the platform's own playback into the
// same size. The import is made for 800 pixels; at three times that it still has to match,
// since a placed text is made again at the size it is shown at.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "common/png_writer.h"
#include "metafile/support/metafile_helpers.h"
#include "metafile/support/platform_comparison.h"

namespace {

using vectest::recordEnhanced;
using vectest::recordWindows;

// With KOVEC_FIDELITY_IMAGES=DIR, both pictures of each comparison go to DIR.
void writePictures(const std::string& name, int32_t side, const IkBitmap& reference,
                   const IkBitmap& rendered) {
    const char* directory = std::getenv("KOVEC_FIDELITY_IMAGES");
    if (directory == nullptr || *directory == '\0') return;
    const std::string stem =
        std::string(directory) + "\\placed-" + name + "." + std::to_string(side);
    for (const auto& [image, suffix] :
         {std::pair{&reference, ".reference.png"}, std::pair{&rendered, ".import.png"}}) {
        const std::vector<unsigned char> png = encodePng(*image);
        writeFile(stem + suffix, png.data(), png.size());
    }
}

// The score of the import of `bytes` rendered fitted into `side` x `side`, against the platform's
// playback into the same size; -1 when either could not be made.
double scoreAt(const std::string& name, const std::vector<uint8_t>& bytes, VecHandle& shown,
               int32_t side) {
    IkBitmap reference, rendered;
    if (IkBitmapCreate(&reference, side, side, 32) != 1) return -1;
    if (IkBitmapCreate(&rendered, side, side, 32) != 1) {
        IkBitmapFree(&reference);
        return -1;
    }
    double score = -1;
    shown.viewport = RECT{0, 0, side, side};
    Ko_VecSetViewMode(&shown, VEC_SIZE_FIT);
    Ko_VecSetBackgroundColor(&shown, RGB(255, 255, 255));
    HDC dc = IkOpenBitmapDC(&rendered);
    if (playMetafile(bytes, &reference) && dc != nullptr &&
        Ko_VecRealizeDC(dc, &shown, 1) == VEC_OK) {
        score = fidelity::score(pixelsOf(reference), pixelsOf(rendered)).value;
        writePictures(name, side, reference, rendered);
    }
    if (dc != nullptr) IkReleaseBitmapDC(dc);
    IkBitmapFree(&rendered);
    IkBitmapFree(&reference);
    return score;
}

struct Picture {
    const char* name;
    std::vector<uint8_t> bytes;
};

HFONT font(int height, const char* face, int escapement = 0) {
    return CreateFontA(height, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE,
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

// The frame every picture draws around its texts, so that both pictures' ink has one box.
void frame(HDC dc) {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 400, 300);
}

// `draw` with a font of this height and escapement selected and a transparent background.
std::function<void(HDC)> withFont(int height, int escapement,
                                  const std::function<void(HDC)>& draw) {
    return [=](HDC dc) {
        frame(dc);
        HFONT f = font(height, "Arial", escapement);
        HGDIOBJ old = SelectObject(dc, f);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 160));
        draw(dc);
        SelectObject(dc, old);
        DeleteObject(f);
    };
}

std::vector<Picture> pictures() {
    const auto spaced = withFont(-24, 0, [](HDC dc) {
        const INT wide[] = {40, 40, 40, 40, 40, 40};
        ExtTextOutA(dc, 20, 30, 0, nullptr, "spaced", 6, wide);
        const INT tight[] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        ExtTextOutW(dc, 20, 90, 0, nullptr, L"narrow columns", 14, tight);
        const INT mixed[] = {14, 30, 8, 50, 12, 12, 40};
        ExtTextOutW(dc, 20, 150, 0, nullptr, L"uneven!", 7, mixed);
        TextOutW(dc, 20, 210, L"the font's own advances", 23);
    });
    const auto centred = withFont(-30, 0, [](HDC dc) {
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        TextOutW(dc, 200, 80, L"centred on its baseline", 23);
        const INT dx[] = {30, 30, 30, 30, 30, 30};
        ExtTextOutW(dc, 200, 160, 0, nullptr, L"spread", 6, dx);
        SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
        TextOutW(dc, 390, 280, L"right bottom", 12);
    });
    const auto turned = withFont(-26, 300, [](HDC dc) {
        TextOutW(dc, 40, 250, L"turned thirty", 13);
        HFONT up = font(-26, "Arial", 900);
        HGDIOBJ old = SelectObject(dc, up);
        TextOutW(dc, 360, 280, L"straight up", 11);
        SelectObject(dc, old);
        DeleteObject(up);
    });
    // y up, the origin at the bottom left: the glyphs stay upright, the escapement turns the
    // other way. The enhanced metafile maps onto the recording device's pixels; the Windows
    // metafile's window is mapped onto its box by whoever plays it.
    const auto yUp = withFont(24, 450, [](HDC dc) {
        TextOutW(dc, 40, 60, L"y up, escaped", 13);
        const INT dx[] = {20, 20, 20, 20, 20, 20, 20, 20};
        ExtTextOutW(dc, 40, 250, 0, nullptr, L"advances", 8, dx);
    });
    const auto mirrored = [yUp](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 300, nullptr);
        SetWindowExtEx(dc, 400, -300, nullptr);
        SetViewportExtEx(dc, 400, 300, nullptr);
        yUp(dc);
    };
    const auto mirroredWindow = [yUp](HDC dc) {
        SetWindowOrgEx(dc, 0, 300, nullptr);
        SetWindowExtEx(dc, 400, -300, nullptr);
        yUp(dc);
    };
    const auto opaque = withFont(-28, 0, [](HDC dc) {
        SetBkColor(dc, RGB(255, 220, 80));
        const RECT box = {20, 20, 380, 80};
        ExtTextOutW(dc, 30, 30, ETO_OPAQUE, &box, L"opaque box", 10, nullptr);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(120, 220, 255));
        TextOutW(dc, 30, 120, L"opaque background", 17);
        const RECT cut = {30, 200, 160, 240};
        ExtTextOutW(dc, 30, 190, ETO_CLIPPED, &cut, L"clipped away", 12, nullptr);
    });
    return {
        {"spaced.emf", recordEnhanced(spaced)},
        {"spaced.wmf", recordWindows(404, 304, spaced)},
        {"centred.emf", recordEnhanced(centred)},
        {"centred.wmf", recordWindows(404, 304, centred)},
        {"turned.emf", recordEnhanced(turned)},
        {"turned.wmf", recordWindows(404, 304, turned)},
        {"mirrored.emf", recordEnhanced(mirrored)},
        {"mirrored.wmf", recordWindows(404, 304, mirroredWindow)},
        {"opaque.emf", recordEnhanced(opaque)},
        {"opaque.wmf", recordWindows(404, 304, opaque)},
    };
}

TEST(PlacedTextPlatform, TextsMatchThePlatformAtTheImportsSizeAndAtThreeTimesIt) {
    ReferenceDC reference;
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.name);
        VecHandle drawing;
        Ko_VecInit(&drawing);
        VecImportOptions options = {};
        options.size = sizeof options;
        options.referenceDC = reference.get();
        ASSERT_EQ(Ko_VecImportMetafile(&drawing, p.bytes.data(),
                                       static_cast<int32_t>(p.bytes.size()), &options, nullptr),
                  VEC_OK);
        int32_t placed = 0;
        for (int32_t i = 0; i < drawing.objects.count; ++i) {
            placed += static_cast<const VecObject*>(Ko_VecArrayGet(&drawing.objects, i))->type ==
                      VEC_PLACED_TEXT;
        }
        EXPECT_GT(placed, 0);
        const double small = scoreAt(p.name, p.bytes, drawing, 800);
        const double large = scoreAt(p.name, p.bytes, drawing, 2400);
        EXPECT_GE(small, 0.9) << "at 800";
        EXPECT_GE(large, 0.9) << "at 2400";
        std::printf("%-14s %.3f at 800, %.3f at 2400\n", p.name, small, large);
        Ko_VecFree(&drawing);
    }
}

}  // namespace
