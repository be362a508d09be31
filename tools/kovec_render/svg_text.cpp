// svg_text.cpp: what the texts of both kinds share as SVG: the font's family with a generic
// fall-back, its weight, slant and decorations, the em and the ascent of a cell height, the
// squeeze of a font with a width of its own, and one x position for each character.
#include "kovec_render/svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "kovec_render/svg_writer.h"
#include "metafile/playback/text_measure.h"

namespace svg {
namespace {

bool sameFace(const LOGFONTA& font, const char* lower) {
    size_t n = 0;
    for (; n < LF_FACESIZE && font.lfFaceName[n] != 0 && lower[n] != 0; ++n) {
        char c = font.lfFaceName[n];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[n]) return false;
    }
    return (n == LF_FACESIZE || font.lfFaceName[n] == 0) && lower[n] == 0;
}

}  // namespace

Generic genericOf(const LOGFONTA& font) {
    static const char* const serifs[] = {"times new roman", "times",        "georgia",
                                         "garamond",        "book antiqua", "liberation serif",
                                         "dejavu serif"};
    static const char* const fixed[] = {"courier new",     "courier",  "consolas",
                                        "lucida console",  "fixedsys", "liberation mono",
                                        "dejavu sans mono"};
    for (const char* face : serifs) {
        if (sameFace(font, face)) return Generic::serif;
    }
    for (const char* face : fixed) {
        if (sameFace(font, face)) return Generic::monospace;
    }
    const BYTE family = font.lfPitchAndFamily & 0xF0, pitch = font.lfPitchAndFamily & 3;
    if (family == FF_MODERN || pitch == FIXED_PITCH) return Generic::monospace;
    if (family == FF_ROMAN) return Generic::serif;
    if (family == FF_SCRIPT) return Generic::cursive;
    return Generic::sansSerif;
}

std::string fontFamily(const VecFont* font) {
    std::string family;
    if (font != nullptr && font->logFont.lfFaceName[0] != 0) {
        family += '\'';
        family += markupText(font->logFont.lfFaceName);
        family += "',";
        // Where the machine lacks the face, the platform draws with its base face for the
        // font's family and pitch; a reader would take its own default of the generic family,
        // often another face. Every machine has the base face or a stand-in for it, so no
        // generic family follows it.
        const BYTE kind = font->logFont.lfPitchAndFamily & 0xF0,
                   pitch = font->logFont.lfPitchAndFamily & 3;
        const char* base = pitch == FIXED_PITCH || kind == FF_MODERN ? "courier new"
                           : kind == FF_ROMAN                        ? "times new roman"
                                                                     : "arial";
        static const char* const named[] = {"Courier New", "Times New Roman", "Arial"};
        static const char* const bases[] = {
            "courier new",     "times new roman",  "arial",
            "liberation mono", "liberation serif", "liberation sans"};
        bool isBase = false;
        for (const char* b : bases) isBase = isBase || sameFace(font->logFont, b);
        if (!isBase) {
            family += '\'';
            family += named[base[0] == 'c' ? 0 : base[0] == 't' ? 1 : 2];
            family += '\'';
            return family;
        }
    }
    LOGFONTA none;
    std::memset(&none, 0, sizeof none);
    switch (genericOf(font != nullptr ? font->logFont : none)) {
        case Generic::serif:
            return family + "serif";
        case Generic::monospace:
            return family + "monospace";
        case Generic::cursive:
            return family + "cursive";
        default:
            return family + "sans-serif";
    }
}

std::string fontAttributes(const VecFont* font) {
    if (font == nullptr) return {};
    std::string a;
    LONG weight = font->logFont.lfWeight;
    if (weight > 0 && weight != FW_NORMAL) {
        weight = std::min<LONG>(900, std::max<LONG>(100, (weight + 50) / 100 * 100));
        a += attribute("font-weight", std::to_string(weight));
    }
    if (font->logFont.lfItalic) a += " font-style=\"italic\"";
    std::string decoration;
    if (font->logFont.lfUnderline) decoration = "underline";
    if (font->logFont.lfStrikeOut)
        decoration += decoration.empty() ? "line-through" : " line-through";
    if (!decoration.empty()) a += attribute("text-decoration", decoration);
    return a;
}

CellShape cellShape(const VecFont* font) {
    // The free faces that stand for the usual ones (Liberation's, metric-compatible with
    // them), in units of the em: ascent and descent from their font tables.
    LOGFONTA none;
    std::memset(&none, 0, sizeof none);
    switch (genericOf(font != nullptr ? font->logFont : none)) {
        case Generic::serif:
            return {1825.0 / 2048, 443.0 / 2048};
        case Generic::monospace:
            return {1705.0 / 2048, 615.0 / 2048};
        default:
            return {1854.0 / 2048, 434.0 / 2048};
    }
}

std::vector<double> glyphPositions(const VecFont* font, double cellHeight, const char* text,
                                   uint32_t length, double x, double width) {
    std::vector<double> positions;
    if (length == 0) return positions;
    LOGFONTA asked;
    std::memset(&asked, 0, sizeof asked);
    if (font != nullptr) asked = font->logFont;
    asked.lfHeight = static_cast<LONG>(std::lround(cellHeight));
    std::vector<double> advances(length);
    vec::playback::TextMetrics metrics;
    vec::playback::estimateText(asked, text, length, &metrics, advances.data());
    // The estimate gives each character's share; the run spans the width measured for it.
    const double factor = metrics.width > 0 && width > 0 ? width / metrics.width : 1.0;
    double next = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // The platform sets each character on a whole pixel.
        positions.push_back(std::round(x + next * factor));
        next += advances[i];
    }
    positions.push_back(std::round(x + next * factor));
    return positions;
}

double squeeze(const VecFont* font, double cellHeight) {
    if (font == nullptr || font->logFont.lfWidth <= 0) return 1.0;
    // The platform narrows every character alike, by the width asked for against the face's
    // average: measured over the letters, so that no one character's rounding decides it.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const uint32_t length = sizeof letters - 1;
    LOGFONTA asked = font->logFont;
    asked.lfHeight = static_cast<LONG>(std::lround(cellHeight * 16));
    asked.lfWidth *= 16;
    vec::playback::TextMetrics narrow, natural;
    vec::playback::estimateText(asked, letters, length, &narrow, nullptr);
    asked.lfWidth = 0;
    vec::playback::estimateText(asked, letters, length, &natural, nullptr);
    if (!(narrow.width > 0) || !(natural.width > 0)) return 1.0;
    return std::min(20.0, std::max(0.05, narrow.width / natural.width));
}

std::vector<double> naturalAdvances(const VecFont* font, double cellHeight, const char* text,
                                    uint32_t length) {
    // The estimate rounds each advance to a whole pixel, as the platform does; readers do not,
    // so it is taken at many times the size and scaled back. The font's own width is left
    // out: a text of one is narrowed as a whole (textTransform).
    constexpr double kFine = 64;
    LOGFONTA asked;
    std::memset(&asked, 0, sizeof asked);
    if (font != nullptr) asked = font->logFont;
    asked.lfHeight = static_cast<LONG>(std::lround(cellHeight * kFine));
    asked.lfWidth = 0;
    std::vector<double> advances(length);
    vec::playback::TextMetrics metrics;
    if (length > 0) vec::playback::estimateText(asked, text, length, &metrics, advances.data());
    for (double& a : advances) a /= kFine;
    return advances;
}

TextGlyph glyphAt(double position, double origin, double factor, double advance,
                  std::string markup) {
    return TextGlyph{origin + (position - origin) / factor, advance, std::move(markup)};
}

std::string textSmoothing(SvgPass& pass, double em, double factor) {
    // The platform sets characters unsmoothed, on whole pixels of hinted outlines. A filter
    // that makes each pixel's coverage all or nothing unsmooths them in both readers (librsvg
    // and Chromium alike; Chromium ignores text-rendering's optimizeSpeed). That comes closest
    // between about 12 and 24 pixels an em, and for a narrowed font, whose strokes smoothing
    // would turn grey; smaller, unhinted characters lose strokes thinner than half a pixel,
    // and larger ones lose little to smoothing at their edges.
    if (!(factor < 1.0 || (em >= 12 && em < 24))) return {};
    if (!pass.unsmoothedDefined) {
        pass.unsmoothedDefined = true;
        pass.out +=
            "<filter id=\"sharp\" color-interpolation-filters=\"sRGB\"><feComponentTransfer>"
            "<feFuncA type=\"discrete\" tableValues=\"0 1\"/></feComponentTransfer></filter>\n";
    }
    return " filter=\"url(#sharp)\"";
}

double squeezeOrigin(double angle, double x) {
    return angle != 0 ? x : 0;
}

std::string textTransform(double angle, double x, double y, double factor) {
    std::string t;
    if (angle != 0) t = "rotate(" + fine(-angle) + ' ' + number(x) + ' ' + number(y) + ')';
    if (factor != 1.0) {
        // Narrowed or widened about the reference point where the text is turned about it;
        // else about x = 0, the same for every text of the font, so that texts side by side
        // can be one.
        if (!t.empty()) t += ' ';
        t += "matrix(" + fine(factor) + " 0 0 1 " + fine((1 - factor) * squeezeOrigin(angle, x)) +
             " 0)";
    }
    return t;
}

}  // namespace svg
