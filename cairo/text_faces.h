// text_faces.h: the faces texts are drawn with, the same ones the faithful import measures with
// (host/font_match.h finds the file the platform would take for a LOGFONT), sized and advanced
// as the platform sizes and advances them: a negative height is the em, a positive one the cell
// (ascent and descent of the face's Windows metrics); each character steps by its hinted
// advance in whole pixels. A pass looks faces up at its first text and lets them go at its end;
// fontconfig, FreeType and Cairo keep their own memory for them.
#ifndef KOVEC_CAIRO_TEXT_FACES_H
#define KOVEC_CAIRO_TEXT_FACES_H

#include <cairo.h>

#include <cstdint>

#include "kovec.h"

struct _FcConfig;

namespace vec::native {

// A face looked up for a LOGFONT, with what sizing and placing it needs from its tables.
struct Face {
    char name[32];  // what chose it: face name, weight, italic, character set, pitch and family
    int32_t weight;
    uint8_t italic, charSet, pitchAndFamily;
    cairo_font_face_t* face;  // null: no face was found, the text is not drawn
    int32_t unitsPerEm, ascender, descender, averageWidth;
    int32_t underlinePosition, underlineThickness, strikePosition, strikeThickness;
    bool fakeBold;
    bool symbolMap;
    int32_t codePage;
};

// A face at a size: the em in pixels, the width scale, ascent and descent in whole pixels.
struct SizedFace {
    const Face* face;
    double ppem;
    double widthScale;  // 1, or the width asked for over the face's average character width
    int64_t wanted, average;
    double ascent, descent;
};

class TextFaces {
  public:
    TextFaces() = default;
    ~TextFaces();
    TextFaces(const TextFaces&) = delete;
    TextFaces& operator=(const TextFaces&) = delete;

    // The face for the font at its height and width, false when there is none.
    bool size(const LOGFONTA& font, SizedFace* out);

    // The glyph indices and whole-pixel advances of `count` characters (UTF-16 units), as the
    // face draws them at the size. False when FreeType refuses.
    bool glyphs(const SizedFace& sized, const uint16_t* text, int32_t count, uint32_t* indices,
                int32_t* advances);

  private:
    Face* faceFor(const LOGFONTA& font);

    static constexpr int kFaces = 16;
    _FcConfig* config_ = nullptr;
    bool failed_ = false;
    Face faces_[kFaces] = {};
    int count_ = 0;
    int next_ = 0;
};

}  // namespace vec::native

#endif
