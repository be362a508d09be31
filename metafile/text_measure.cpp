// text_measure.cpp: the estimate of a text's size from its font (see text_measure.h). The
// widths are the standard advance widths of the three base faces, in thousandths of the
// character height, for the characters from the space to the tilde.
#include "metafile/text_measure.h"

#include <cmath>
#include <cstring>

namespace vec::playback {
namespace {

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

enum class Face { sans, serif, fixed };

struct FaceMetrics {
    double cellPerEm;     // cell height over character height
    double averagePerEm;  // the face's average character width over its character height
    uint16_t highWidth;   // characters above the tilde
};

constexpr FaceMetrics kSans{1.12, 0.441, 556};
constexpr FaceMetrics kSerif{1.11, 0.401, 500};
constexpr FaceMetrics kFixed{1.13, 0.600, 600};

bool nameHas(const char* face, const char* part) {
    char lower[33];
    size_t n = 0;
    for (; n < 32 && face[n] != '\0'; ++n) {
        char c = face[n];
        lower[n] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    lower[n] = '\0';
    return std::strstr(lower, part) != nullptr;
}

Face faceOf(const LOGFONTA& font) {
    const char* f = font.lfFaceName;
    if (nameHas(f, "courier") || nameHas(f, "mono") || nameHas(f, "consol") ||
        nameHas(f, "fixed") || nameHas(f, "terminal") || (font.lfPitchAndFamily & 3) == 1) {
        return Face::fixed;
    }
    if (nameHas(f, "times") || nameHas(f, "roman") || nameHas(f, "serif") ||
        nameHas(f, "georgia") || nameHas(f, "garamond") || nameHas(f, "book") ||
        nameHas(f, "cambria") || nameHas(f, "palatino") || nameHas(f, "century")) {
        return nameHas(f, "sans") ? Face::sans : Face::serif;
    }
    if (f[0] == '\0' && (font.lfPitchAndFamily & 0xF0) == 0x10) return Face::serif;
    if (f[0] == '\0' && (font.lfPitchAndFamily & 0xF0) == 0x30) return Face::fixed;
    return Face::sans;
}

}  // namespace

void estimateText(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out) {
    const Face face = faceOf(font);
    const FaceMetrics& m = face == Face::serif ? kSerif : face == Face::fixed ? kFixed : kSans;
    double em;
    if (font.lfHeight < 0) {
        em = -static_cast<double>(font.lfHeight);
    } else if (font.lfHeight > 0) {
        em = font.lfHeight / m.cellPerEm;
    } else {
        em = 16 / m.cellPerEm;  // the platform's default height
    }
    out->height = em * m.cellPerEm;
    out->ascent = out->height * 0.81;
    double thousandths = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (face == Face::fixed) {
            thousandths += 600;
        } else if (c >= 32 && c <= 126) {
            thousandths += (face == Face::serif ? kSerifWidths : kSansWidths)[c - 32];
        } else {
            thousandths += m.highWidth;
        }
    }
    double scale = font.lfWeight >= 600 ? 1.06 : 1.0;
    if (font.lfWidth > 0) scale = font.lfWidth / (m.averagePerEm * em);
    out->width = thousandths / 1000 * em * scale;
}

}  // namespace vec::playback
