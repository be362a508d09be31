// text_measure_host.cpp: the faithful import's measure of text where there is no platform: the
// face the platform would draw the LOGFONT with, found by fontconfig (host/font_match.h), sized
// and measured by FreeType as the platform sizes and measures it. The import makes one measure
// and destroys it at its end; the measure owns its fontconfig configuration (loaded at the
// first text, so that an import without text never reads the font set), its FreeType library
// and the last faces it opened, all released at its end. Neither library can be given the
// imaging kernel's blocks and fail soundly where one is refused, so they keep their own memory;
// the measure itself takes no block, and so never turns a refused block into another picture.
// Built without FreeType and fontconfig, there is no measure and the import estimates.
#include "metafile/playback/text_measure.h"

#if defined(KOVEC_WITH_FREETYPE)

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <new>

#include "host/font_match.h"
#include "metafile/playback/text_encoding.h"

namespace vec::playback {
namespace {

constexpr uint8_t kSymbolCharSet = 2;
constexpr int32_t kBold = 600;  // a weight from which the platform draws bold
constexpr double kDefaultCell = 16;
constexpr uint32_t kFaces = 8;  // kept open at once; a file rarely uses more fonts in a row

// What of a LOGFONT chooses the face.
struct FaceKey {
    char name[32];
    int32_t weight;
    uint8_t italic;
    uint8_t charSet;
    uint8_t pitchAndFamily;

    FaceKey() = default;
    explicit FaceKey(const LOGFONTA& font) {
        std::memset(this, 0, sizeof *this);
        std::memcpy(name, font.lfFaceName, sizeof name);
        weight = font.lfWeight;
        italic = font.lfItalic != 0;
        charSet = font.lfCharSet;
        pitchAndFamily = font.lfPitchAndFamily;
    }
    bool operator==(const FaceKey& other) const {
        return std::memcmp(this, &other, sizeof *this) == 0;
    }
};

// An opened face (null when none was found: the font is then estimated) and the advances of
// the 256 bytes at the size it was last set to (-1 not yet loaded).
struct Face {
    FaceKey key;
    FT_Face face;
    bool fakeBold;
    bool symbolMap;
    int32_t codePage;
    FT_UInt ppem;
    int32_t advance[256];
};

// a * b / c of positive values rounded to the nearest whole number, as the platform's MulDiv.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
    return c > 0 ? (a * b + c / 2) / c : 0;
}

class FaceMeasure final : public TextMeasure {
  public:
    FaceMeasure() = default;
    ~FaceMeasure() override {
        for (uint32_t i = 0; i < faceCount_; ++i) {
            if (faces_[i].face != nullptr) FT_Done_Face(faces_[i].face);
        }
        if (library_ != nullptr) FT_Done_FreeType(library_);
        if (config_ != nullptr) FcConfigDestroy(config_);
    }

    bool measure(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                 double* advances) override {
        Face* face = faceFor(font);
        if (face == nullptr) return false;
        FT_Face f = face->face;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        const int64_t upem = f->units_per_EM > 0 ? f->units_per_EM : 2048;
        int64_t ascender = f->ascender, descender = -f->descender;
        if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
            ascender = os2->usWinAscent;
            descender = os2->usWinDescent;
        }
        if (ascender + descender <= 0) return false;
        // A negative height is the em; a positive one the cell, ascent and descent.
        int64_t ppem;
        if (font.lfHeight < 0) {
            ppem = -static_cast<int64_t>(font.lfHeight);
        } else {
            const double cell = font.lfHeight > 0 ? font.lfHeight : kDefaultCell;
            ppem = mulDiv(upem, static_cast<int64_t>(cell), ascender + descender);
        }
        if (ppem < 1) ppem = 1;
        if (ppem > 0x7FFF) return false;
        if (!sizeFace(face, static_cast<FT_UInt>(ppem))) return false;
        // A width asks for that average character width: each advance is scaled from the
        // face's own by it and rounded up, as the platform scales a font made wider or narrower.
        int64_t wanted = 0, average = 0;
        if (font.lfWidth > 0 && os2 != nullptr && os2->xAvgCharWidth > 0) {
            wanted = font.lfWidth;
            average = mulDiv(os2->xAvgCharWidth, ppem, upem);
            if (average < 1) average = 1;
        }

        double width = 0;
        for (uint32_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (face->advance[byte] < 0 && !loadAdvance(face, byte)) return false;
            int64_t advance = face->advance[byte];
            if (wanted > 0) advance = (advance * wanted + average - 1) / average;
            if (advances != nullptr) advances[i] = static_cast<double>(advance);
            width += static_cast<double>(advance);
        }
        out->width = width;
        out->ascent = static_cast<double>(mulDiv(ascender, ppem, upem));
        out->height = out->ascent + static_cast<double>(mulDiv(descender, ppem, upem));
        return true;
    }

  private:
    bool ready() {
        if (failed_) return false;
        if (library_ != nullptr) return true;
        failed_ = true;
        config_ = FcInitLoadConfigAndFonts();
        if (config_ == nullptr) return false;
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return false;
        }
        failed_ = false;
        return true;
    }

    // The face for the font, opened at its first use (in the place of the face opened longest
    // ago once kFaces are open); null when there is none.
    Face* faceFor(const LOGFONTA& font) {
        const FaceKey key(font);
        for (uint32_t i = 0; i < faceCount_; ++i) {
            Face& face = faces_[i];
            if (face.key == key) return face.face != nullptr ? &face : nullptr;
        }
        if (!ready()) return nullptr;
        Face made;
        std::memset(&made, 0, sizeof made);
        made.key = key;
        FontFile file;
        if (matchFontFile(config_, font, &file) &&
            FT_New_Face(library_, file.path, file.index, &made.face) != 0) {
            made.face = nullptr;
        }
        if (made.face != nullptr) {
            made.fakeBold = font.lfWeight >= kBold && file.weight < kBold;
            made.symbolMap = FT_Select_Charmap(made.face, FT_ENCODING_MS_SYMBOL) == 0;
            if (!made.symbolMap) FT_Select_Charmap(made.face, FT_ENCODING_UNICODE);
            const int32_t page = codePageOf(font.lfCharSet);
            made.codePage = page >= 0 && font.lfCharSet != kSymbolCharSet ? page : 1252;
        }
        Face* place;
        if (faceCount_ < kFaces) {
            place = &faces_[faceCount_++];
        } else {
            place = &faces_[nextPlace_];
            nextPlace_ = (nextPlace_ + 1) % kFaces;
            if (place->face != nullptr) FT_Done_Face(place->face);
        }
        *place = made;
        return made.face != nullptr ? place : nullptr;
    }

    bool sizeFace(Face* face, FT_UInt ppem) {
        if (face->ppem == ppem) return true;
        if (FT_Set_Pixel_Sizes(face->face, 0, ppem) != 0) {
            face->ppem = 0;
            return false;
        }
        face->ppem = ppem;
        for (int32_t& advance : face->advance) advance = -1;
        return true;
    }

    // The advance of a byte in whole pixels: the design advance at the size, rounded as the
    // platform rounds it (FreeType's default hinting leaves advances so), one more for a bold made
    // from a regular face. A character the face lacks takes its missing glyph's.
    bool loadAdvance(Face* face, unsigned char byte) {
        FT_Face f = face->face;
        FT_UInt glyph = 0;
        if (face->symbolMap) {
            glyph = FT_Get_Char_Index(f, 0xF000u + byte);
            if (glyph == 0) glyph = FT_Get_Char_Index(f, byte);
        } else {
            const uint16_t c = characterOf(byte, face->codePage);
            if (c != 0) glyph = FT_Get_Char_Index(f, c);
        }
        if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) != 0) return false;
        int64_t advance = (f->glyph->advance.x + 32) >> 6;
        if (face->fakeBold && advance > 0) ++advance;
        face->advance[byte] = static_cast<int32_t>(advance);
        return true;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    bool failed_ = false;
    Face faces_[kFaces];
    uint32_t faceCount_ = 0;
    uint32_t nextPlace_ = 0;  // the place the next face takes once all are open
};

static_assert(sizeof(FaceMeasure) <= kMeasureStorage, "the storage holds the measure");

}  // namespace

TextMeasure* deviceTextMeasure(HDC, void* storage) {
    return new (storage) FaceMeasure();
}

}  // namespace vec::playback

#else

namespace vec::playback {

TextMeasure* deviceTextMeasure(HDC, void*) {
    return nullptr;
}

}  // namespace vec::playback

#endif
