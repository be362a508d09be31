// glyph_atlas.h: glyphs rasterised by GDI once per font and kept in one 8-bit coverage atlas,
// from which both engines draw texts as textured quads. A font is a LOGFONTA at its device
// height, upright; texts at an angle turn the quads.
#ifndef KOVEC_ENGINES_GLYPH_ATLAS_H
#define KOVEC_ENGINES_GLYPH_ATLAS_H

#include <windows.h>

#include <cstdint>

#include "kernel_array.h"

namespace eng {

struct Glyph {
    uint16_t x, y;    // cell in the atlas
    uint16_t width;   // advance plus the padding on both sides
    uint16_t height;  // the font's cell height
    int16_t advance;  // pen advance in device units
    int16_t padding;  // cell pixels left of the pen position
    bool present;
};

class GlyphAtlas {
  public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 2048;

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyphs of `text` in `font`, rasterised where they are new. Fills `glyphs` (one per
    // byte of text) and answers false when memory or GDI failed; a full atlas starts afresh,
    // which invalidates glyphs looked up before (so callers look up a whole paint's texts with
    // restartCount unchanged, or start over).
    bool lookUp(const LOGFONTA& font, const char* text, int32_t length, Glyph* glyphs);

    const uint8_t* pixels() const { return pixels_.data(); }
    int height() const { return height_; }
    // Changes whenever pixels change, so that a texture copy knows when to upload again.
    uint32_t version() const { return version_; }
    uint32_t restartCount() const { return restarts_; }
    void release();

  private:
    struct Font {
        LOGFONTA font;
        Glyph glyphs[256];
    };
    int32_t findFont(const LOGFONTA& font);
    bool rasterise(Font& font, const char* text, int32_t length);
    bool place(int width, int height, uint16_t& x, uint16_t& y);
    void restart();

    KernelArray<uint8_t> pixels_;
    KernelArray<Font> fonts_;
    int height_ = 0;  // rows in use by shelves so far (the texture's height)
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint32_t version_ = 1;
    uint32_t restarts_ = 0;
};

}  // namespace eng

#endif
