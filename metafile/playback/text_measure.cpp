// text_measure.cpp: the estimate of a text's size from its font (see text_measure.h). The
// widths are the standard advance widths of the sans-serif and serif base faces, in thousandths
// of the character height, for the characters from the space to the tilde.
#include "metafile/playback/text_measure.h"

#include <cmath>

namespace vec::playback {
namespace {

// Advance widths in thousandths of the em, sixteen characters a row from the space.
// clang-format off
constexpr uint16_t kSansWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,        // p to ~
};

constexpr uint16_t kSerifWidths[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,
};

// A face's vertical metrics and average width in units of its character height, and its
// widths: the sans-serif or serif table scaled, or one width for every character.
struct FaceMetrics {
    const char* name;
    double ascent;
    double descent;
    double average;
    const uint16_t* widths;  // null: every character `fixedWidth` thousandths wide
    double widthScale;
    double fixedWidth;
};

constexpr FaceMetrics kSans{"liberation sans", 1854.0 / 2048, 434.0 / 2048, 0.59,
                            kSansWidths, 1.0, 0};
constexpr FaceMetrics kSerif{"liberation serif", 1825.0 / 2048, 443.0 / 2048, 0.57,
                             kSerifWidths, 1.0, 0};
constexpr FaceMetrics kFixed{"liberation mono", 1705.0 / 2048, 615.0 / 2048, 0.60, nullptr, 1.0,
                             600};
// clang-format on
// The other free faces a font may name directly.
constexpr FaceMetrics kNamed[] = {
    kSans,
    kSerif,
    kFixed,
    {"liberation sans narrow", 1854.0 / 2048, 434.0 / 2048, 0.48, kSansWidths, 0.82, 0},
    {"dejavu sans", 1901.0 / 2048, 483.0 / 2048, 0.51, kSansWidths, 1.1, 0},
    {"dejavu serif", 1901.0 / 2048, 483.0 / 2048, 0.53, kSerifWidths, 1.15, 0},
    {"dejavu sans mono", 1901.0 / 2048, 483.0 / 2048, 0.60, nullptr, 1.0, 602},
};

constexpr uint8_t kSymbolCharSet = 2;

bool sameName(const char* face, const char* lower) {
    size_t n = 0;
    for (; n < 32 && face[n] != '\0' && lower[n] != '\0'; ++n) {
        char c = face[n];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[n]) return false;
    }
    return (n == 32 || face[n] == '\0') && lower[n] == '\0';
}

const FaceMetrics& faceOf(const LOGFONTA& font) {
    if (font.lfCharSet != kSymbolCharSet) {
        for (const FaceMetrics& named : kNamed) {
            if (sameName(font.lfFaceName, named.name)) return named;
        }
    }
    const uint8_t family = font.lfPitchAndFamily & 0xF0, pitch = font.lfPitchAndFamily & 3;
    if (pitch == 1 || family == 0x30) return kFixed;
    if (family == 0x10) return kSerif;
    return kSans;
}

}  // namespace

void estimateText(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                  double* advances) {
    const FaceMetrics& m = faceOf(font);
    const double cellPerEm = m.ascent + m.descent;
    double em;
    if (font.lfHeight < 0) {
        em = -static_cast<double>(font.lfHeight);
    } else if (font.lfHeight > 0) {
        em = font.lfHeight / cellPerEm;
    } else {
        em = 16 / cellPerEm;  // the platform's default height
    }
    out->ascent = std::floor(m.ascent * em + 0.5);
    out->height = out->ascent + std::floor(m.descent * em + 0.5);
    if (font.lfHeight > 0) out->height = font.lfHeight;
    double scale = m.widthScale * (font.lfWeight >= 600 ? 1.06 : 1.0);
    if (font.lfWidth > 0) scale = font.lfWidth / (m.average * em);
    out->width = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        double thousandths = m.fixedWidth;
        if (m.widths != nullptr) thousandths = c >= 32 && c <= 126 ? m.widths[c - 32] : 556;
        // Each glyph advances by whole pixels.
        const double advance = std::floor(thousandths / 1000 * em * scale + 0.5);
        if (advances != nullptr) advances[i] = advance;
        out->width += advance;
    }
}

}  // namespace vec::playback
