// text_faces.cpp: faces for texts through fontconfig, FreeType and Cairo (see text_faces.h).
#include "cairo/text_faces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>

#include "host/font_match.h"
#include "metafile/playback/text_encoding.h"

namespace vec::native {
namespace {

// Fonts of this character set get code page 1252 in faceFor(), whatever page codePageOf() gives
// for them.
constexpr uint8_t kSymbolCharSet = 2;
constexpr int32_t kBold = 600;  // a weight from which the platform draws bold
constexpr double kDefaultCell = 16;

// Computes a * b / c in 64 bits, rounded to nearest for non-negative products: 1854 * 18 / 2048 is
// 16.3 and gives 16. A divisor of zero or less gives 0.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
    return c > 0 ? (a * b + c / 2) / c : 0;
}

// Height and width are left out of the key, so one entry serves every size of a font. The name is
// compared over all 32 bytes, including those after its terminator.
bool sameKey(const Face& face, const LOGFONTA& font) {
    return std::memcmp(face.name, font.lfFaceName, sizeof face.name) == 0 &&
           face.weight == font.lfWeight && face.italic == (font.lfItalic != 0) &&
           face.charSet == font.lfCharSet && face.pitchAndFamily == font.lfPitchAndFamily;
}

// A scaled font of the face at `ppem` with nothing turned, for reading its FreeType face.
cairo_scaled_font_t* plainScaled(cairo_font_face_t* face, double ppem) {
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, ppem, ppem);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Cairo reports failure through an error object instead of null, hence the status check below.
    // On success the caller owns the reference and must destroy it.
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

// The face's tables; false when it has no usable metrics.
bool readTables(Face& face) {
    // The size hardly matters here, because the metrics read below are in font units, not pixels.
    cairo_scaled_font_t* scaled = plainScaled(face.face, 16);
    if (scaled == nullptr) return false;
    FT_Face f = cairo_ft_scaled_font_lock_face(scaled);
    bool ok = f != nullptr;
    if (ok) {
        face.unitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 2048;
        face.ascender = f->ascender;
        // FreeType counts the descender as negative below the baseline; it is stored positive so
        // that ascender + descender is the cell height.
        face.descender = -f->descender;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
            face.ascender = os2->usWinAscent;
            face.descender = os2->usWinDescent;
        }
        face.averageWidth = os2 != nullptr ? os2->xAvgCharWidth : 0;
        // The sign is turned, so this is a distance down from the baseline, while strikePosition
        // below stays a distance up.
        face.underlinePosition = -f->underline_position;
        face.underlineThickness = f->underline_thickness;
        face.strikePosition = os2 != nullptr ? os2->yStrikeoutPosition : face.unitsPerEm / 4;
        face.strikeThickness = os2 != nullptr ? os2->yStrikeoutSize : face.underlineThickness;
        face.symbolMap = false;
        for (int i = 0; i < f->num_charmaps; ++i) {
            face.symbolMap = face.symbolMap || f->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL;
        }
        // size() divides by this sum to turn a cell height into an em, so a face without height is
        // refused.
        ok = face.ascender + face.descender > 0;
        cairo_ft_scaled_font_unlock_face(scaled);
    }
    cairo_scaled_font_destroy(scaled);
    return ok;
}

}  // namespace

TextFaces::~TextFaces() {
    for (int i = 0; i < count_; ++i) {
        if (faces_[i].face != nullptr) cairo_font_face_destroy(faces_[i].face);
    }
    if (config_ != nullptr) FcConfigDestroy(config_);
}

// Looks the key up among at most kFaces entries and fills a slot on a miss. The pointer returned,
// which SizedFace keeps, describes this font only until its slot is reused.
Face* TextFaces::faceFor(const LOGFONTA& font) {
    for (int i = 0; i < count_; ++i) {
        // An entry with a null face is a remembered miss: it answers at once, without another
        // search for the file.
        if (sameKey(faces_[i], font)) return faces_[i].face != nullptr ? &faces_[i] : nullptr;
    }
    if (failed_) return nullptr;
    if (config_ == nullptr) {
        // A configuration of the pass's own, loaded as the import's measure loads it
        // (FONTCONFIG_FILE chooses the set), so that nothing of it outlasts the pass.
        config_ = FcInitLoadConfigAndFonts();
        if (config_ == nullptr) {
            failed_ = true;
            return nullptr;
        }
    }
    Face* place;
    if (count_ < kFaces) {
        place = &faces_[count_++];
    } else {
        place = &faces_[next_];
        // Slots are reused in the order they were filled, however recently they were used.
        next_ = (next_ + 1) % kFaces;
        if (place->face != nullptr) cairo_font_face_destroy(place->face);
    }
    // The key is written before the search and the face stays null, so each early return below
    // leaves a remembered miss.
    std::memset(place, 0, sizeof *place);
    std::memcpy(place->name, font.lfFaceName, sizeof place->name);
    place->weight = font.lfWeight;
    place->italic = font.lfItalic != 0;
    place->charSet = font.lfCharSet;
    place->pitchAndFamily = font.lfPitchAndFamily;
    playback::FontFile file;
    if (!playback::matchFontFile(config_, font, &file)) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    // The pattern names the matched file and the index in it, so Cairo opens exactly that face and
    // does no matching of its own.
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.path));
    FcPatternAddInteger(pattern, FC_INDEX, file.index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    place->face = face;
    // Bold is synthesized only when the file lacks it: 700 asked of a file of weight 400 is
    // thickened, of a file of weight 600 it is not.
    place->fakeBold = font.lfWeight >= kBold && file.weight < kBold;
    if (place->fakeBold) cairo_ft_font_face_set_synthesize(face, CAIRO_FT_SYNTHESIZE_BOLD);
    if (!readTables(*place)) {
        cairo_font_face_destroy(face);
        // Cleared so that neither the destructor nor a later reuse of the slot releases the face
        // twice.
        place->face = nullptr;
        return nullptr;
    }
    const int32_t page = playback::codePageOf(font.lfCharSet);
    place->codePage = page >= 0 && font.lfCharSet != kSymbolCharSet ? page : 1252;
    return place;
}

bool TextFaces::size(const LOGFONTA& font, SizedFace* out) {
    const Face* face = faceFor(font);
    if (face == nullptr) return false;
    int64_t ppem;
    if (font.lfHeight < 0) {
        ppem = -static_cast<int64_t>(font.lfHeight);
    } else {
        const double cell = font.lfHeight > 0 ? font.lfHeight : kDefaultCell;
        // With 2048 units per em, ascender 1854 and descender 434, a cell of 20 gives 2048 * 20 /
        // 2288 = 17.9, so an em of 18.
        ppem =
            mulDiv(face->unitsPerEm, static_cast<int64_t>(cell), face->ascender + face->descender);
    }
    if (ppem < 1) ppem = 1;
    if (ppem > 0x7FFF) return false;
    out->face = face;
    out->ppem = static_cast<double>(ppem);
    out->wanted = 0;
    out->average = 0;
    out->widthScale = 1;
    if (font.lfWidth > 0 && face->averageWidth > 0) {
        out->wanted = font.lfWidth;
        out->average = mulDiv(face->averageWidth, ppem, face->unitsPerEm);
        // The average is a divisor here and in glyphs(), so it must not round down to 0 at small
        // sizes.
        if (out->average < 1) out->average = 1;
        out->widthScale = static_cast<double>(out->wanted) / static_cast<double>(out->average);
    }
    out->ascent = static_cast<double>(mulDiv(face->ascender, ppem, face->unitsPerEm));
    out->descent = static_cast<double>(mulDiv(face->descender, ppem, face->unitsPerEm));
    return true;
}

bool TextFaces::glyphs(const SizedFace& sized, const uint16_t* text, int32_t count,
                       uint32_t* indices, int32_t* advances) {
    const Face& face = *sized.face;
    cairo_scaled_font_t* scaled = plainScaled(face.face, sized.ppem);
    if (scaled == nullptr) return false;
    FT_Face f = cairo_ft_scaled_font_lock_face(scaled);
    bool ok = f != nullptr;
    if (ok) {
        if (face.symbolMap) {
            FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL);
        } else {
            FT_Select_Charmap(f, FT_ENCODING_UNICODE);
        }
        for (int32_t i = 0; ok && i < count; ++i) {
            const uint16_t c = text[i];
            FT_UInt glyph = 0;
            // Symbol fonts commonly keep their characters from 0xF000 up, so 0x41 is tried as
            // 0xF041 first. If that finds nothing, the plain code is tried; glyph 0 is the face's
            // missing-glyph shape.
            if (face.symbolMap && c < 0x100) glyph = FT_Get_Char_Index(f, 0xF000u + c);
            if (glyph == 0) glyph = FT_Get_Char_Index(f, c);
            ok = FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) == 0;
            // FreeType advances are in 64ths of a pixel; adding 32 rounds to nearest, so 611 (9.55
            // pixels) becomes 10.
            int64_t advance = ok ? (f->glyph->advance.x + 32) >> 6 : 0;
            // Thickened glyphs step one pixel further, but characters with no advance stay at
            // zero.
            if (face.fakeBold && advance > 0) ++advance;
            if (sized.wanted > 0) {
                // Scales by wanted / average, rounding up: an advance of 7 with wanted 12 and
                // average 8 is 10.5 and becomes 11.
                advance = (advance * sized.wanted + sized.average - 1) / sized.average;
            }
            // A character that fails to load is still written, with advance 0; the loop then ends
            // and later entries stay untouched.
            indices[i] = glyph;
            advances[i] = static_cast<int32_t>(advance);
        }
        cairo_ft_scaled_font_unlock_face(scaled);
    }
    cairo_scaled_font_destroy(scaled);
    return ok;
}

}  // namespace vec::native
