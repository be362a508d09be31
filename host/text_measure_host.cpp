// text_measure_host.cpp: the faithful import's measure of text where there is no platform: the
// face the platform would draw the LOGFONT with, found by fontconfig (host/font_match.h), sized
// and measured by FreeType as the platform sizes and measures it. The import makes one measure
// and destroys it at its end; the measure owns its fontconfig configuration (loaded at the
// first text, so that an import without text never reads the font set), its FreeType library
// and the font files it opened, all released at its end. Neither library can be given the
// imaging kernel's blocks and fail soundly where one is refused, so they keep their own memory;
// the measure itself takes no block, and so never turns a refused block into another picture.
// Its cost is bounded whatever a file holds: each font file is opened once, and an import
// looks up at most kMostMatches fonts (those after are estimated).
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

constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kSymbolCharSet = 2;
constexpr FT_ULong kSymbolCodePage = 0x80000000u;  // the symbol set's bit of the OS/2 code pages
constexpr int32_t kBold = 600;                     // a weight from which the platform draws bold
constexpr double kDefaultCell = 16;
constexpr uint32_t kFonts = 32;         // fonts whose faces and advances are kept at once
constexpr uint32_t kFiles = 24;         // font files open at once: a file names few faces
constexpr uint32_t kMostMatches = 256;  // fonts looked up in one import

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

// An opened font file's face, named by a hash of its path and its index, at the size last set.
struct File {
    uint64_t name;
    FT_Face face;
    FT_UInt ppem;
};

// A font looked up: its file (-1 when none was found: the font is then estimated) and the
// advances of the 256 bytes at `ppem` (-1 not yet loaded; those past 0x7FFF are not kept).
struct Font {
    FaceKey key;
    int32_t file;
    bool fakeBold;
    bool symbolMap;   // the face maps its symbols by the symbol character map
    bool symbolFace;  // the platform takes it as a symbol face (that map, or its code pages)
    int32_t codePage;
    FT_UInt ppem;
    int16_t advance[256];
};

uint64_t nameOf(const FontFile& file) {
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const char* c = file.path; *c != '\0'; ++c) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211u;
    }
    return (hash ^ static_cast<uint32_t>(file.index)) * 1099511628211u;
}

// a * b / c of positive values rounded to the nearest whole number, as the platform's MulDiv.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
    return c > 0 ? (a * b + c / 2) / c : 0;
}

class FaceMeasure final : public TextMeasure {
  public:
    FaceMeasure() = default;
    ~FaceMeasure() override {
        for (uint32_t i = 0; i < fileCount_; ++i) FT_Done_Face(files_[i].face);
        if (library_ != nullptr) FT_Done_FreeType(library_);
        if (config_ != nullptr) FcConfigDestroy(config_);
    }

    bool measure(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                 double* advances) override {
        Font* made = fontFor(font);
        if (made == nullptr) return false;
        File& file = files_[made->file];
        FT_Face f = file.face;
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
        if (made->ppem != ppem) {
            made->ppem = static_cast<FT_UInt>(ppem);
            for (int16_t& advance : made->advance) advance = -1;
        }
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
            int64_t advance = made->advance[byte];
            if (advance < 0 && !loadAdvance(made, file, byte, &advance)) return false;
            if (wanted > 0) advance = (advance * wanted + average - 1) / average;
            if (advances != nullptr) advances[i] = static_cast<double>(advance);
            width += static_cast<double>(advance);
        }
        out->width = width;
        out->ascent = static_cast<double>(mulDiv(ascender, ppem, upem));
        out->height = out->ascent + static_cast<double>(mulDiv(descender, ppem, upem));
        // The set the platform makes the font in: a symbol face's own, else the one asked
        // for, ANSI for the default set and for a symbol font drawn with another face.
        out->charSet = made->symbolFace ? kSymbolCharSet
                       : font.lfCharSet == kDefaultCharSet || font.lfCharSet == kSymbolCharSet
                           ? 0
                           : font.lfCharSet;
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

    // The font, looked up at its first use (in the place of the one looked up longest ago
    // once kFonts are kept); null when it has no face.
    Font* fontFor(const LOGFONTA& font) {
        const FaceKey key(font);
        for (uint32_t i = 0; i < fontCount_; ++i) {
            if (fonts_[i].key == key) return fonts_[i].file >= 0 ? &fonts_[i] : nullptr;
        }
        if (matches_ == kMostMatches || !ready()) return nullptr;
        ++matches_;
        Font made;
        std::memset(&made, 0, sizeof made);
        made.key = key;
        FontFile found;
        made.file = matchFontFile(config_, font, &found) ? fileFor(found) : -1;
        if (made.file >= 0) {
            FT_Face f = files_[made.file].face;
            made.fakeBold = font.lfWeight >= kBold && found.weight < kBold;
            made.symbolMap = f->charmap != nullptr && f->charmap->encoding == FT_ENCODING_MS_SYMBOL;
            // A face whose code pages name the symbol set is a symbol face to the platform
            // whatever else they name, and whatever set the font asks for.
            const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
            made.symbolFace = made.symbolMap ||
                              (os2 != nullptr && (os2->ulCodePageRange1 & kSymbolCodePage) != 0);
            const int32_t page = codePageOf(font.lfCharSet);
            made.codePage = page >= 0 && font.lfCharSet != kSymbolCharSet ? page : 1252;
        }
        Font* place;
        if (fontCount_ < kFonts) {
            place = &fonts_[fontCount_++];
        } else {
            place = &fonts_[nextFont_];
            nextFont_ = (nextFont_ + 1) % kFonts;
        }
        *place = made;
        return made.file >= 0 ? place : nullptr;
    }

    // The open file's place, the file opened at its first use; -1 when it cannot be, or when
    // kFiles are open.
    int32_t fileFor(const FontFile& found) {
        const uint64_t name = nameOf(found);
        for (uint32_t i = 0; i < fileCount_; ++i) {
            if (files_[i].name == name) return static_cast<int32_t>(i);
        }
        if (fileCount_ == kFiles) return -1;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, found.path, found.index, &face) != 0) return -1;
        // A symbol face's own character map, else Unicode.
        if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0) {
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        }
        files_[fileCount_] = File{name, face, 0};
        return static_cast<int32_t>(fileCount_++);
    }

    // The advance of a byte in whole pixels: the design advance at the size, rounded as the
    // platform rounds it (FreeType's default hinting leaves advances so), one more for a bold
    // made from a regular face. A character the face lacks takes its missing glyph's.
    bool loadAdvance(Font* font, File& file, unsigned char byte, int64_t* out) {
        FT_Face f = file.face;
        if (file.ppem != font->ppem) {
            if (FT_Set_Pixel_Sizes(f, 0, font->ppem) != 0) {
                file.ppem = 0;
                return false;
            }
            file.ppem = font->ppem;
        }
        FT_UInt glyph = 0;
        if (font->symbolMap) {
            glyph = FT_Get_Char_Index(f, 0xF000u + byte);
            if (glyph == 0) glyph = FT_Get_Char_Index(f, byte);
        } else if (font->symbolFace) {
            // Mapped by Unicode, it has the symbol characters only where it has U+F000 + byte.
            glyph = FT_Get_Char_Index(f, 0xF000u + byte);
        } else {
            const uint16_t c = characterOf(byte, font->codePage);
            if (c != 0) glyph = FT_Get_Char_Index(f, c);
        }
        if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) != 0) return false;
        int64_t advance = (f->glyph->advance.x + 32) >> 6;
        if (font->fakeBold && advance > 0) ++advance;
        if (advance <= 0x7FFF) font->advance[byte] = static_cast<int16_t>(advance);
        *out = advance;
        return true;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    bool failed_ = false;
    uint32_t matches_ = 0;
    File files_[kFiles];
    uint32_t fileCount_ = 0;
    Font fonts_[kFonts];
    uint32_t fontCount_ = 0;
    uint32_t nextFont_ = 0;  // the place the next font takes once all are kept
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
