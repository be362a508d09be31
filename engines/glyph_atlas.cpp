// glyph_atlas.cpp: GDI draws each new glyph white on black into a small bitmap, in the font the
// built-in engine would select (same description, height and quality); the brightest channel
// becomes the glyph's coverage. Glyphs sit on shelves as tall as the tallest in the row.
#include "glyph_atlas.h"

#include <cstring>

#include "device_pixels.h"

namespace eng {
namespace {

// A 32-bit top-down bitmap in a memory device context, with one font selected; all released on
// leaving.
class GlyphCanvas {
  public:
    GlyphCanvas(const LOGFONTA& font, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = topDownBitmap(width, height);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        font_ = CreateFontIndirectA(&font);
        if (dc_ == nullptr || bitmap_ == nullptr || font_ == nullptr) return;
        oldBitmap_ = SelectObject(dc_, bitmap_);
        oldFont_ = SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(255, 255, 255));
        SetTextAlign(dc_, TA_TOP | TA_LEFT);
    }
    ~GlyphCanvas() {
        if (oldFont_ != nullptr) SelectObject(dc_, oldFont_);
        if (oldBitmap_ != nullptr) SelectObject(dc_, oldBitmap_);
        if (font_ != nullptr) DeleteObject(font_);
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    bool ready() const { return oldBitmap_ != nullptr && oldFont_ != nullptr; }
    HDC dc() const { return dc_; }
    void clear() { std::memset(bits_, 0, static_cast<size_t>(width_) * height_ * 4); }
    uint8_t coverage(int x, int y) const {
        uint32_t p = static_cast<const uint32_t*>(bits_)[y * width_ + x];
        uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        uint32_t m = r > g ? r : g;
        return static_cast<uint8_t>(m > b ? m : b);
    }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr, oldFont_ = nullptr;
    void* bits_ = nullptr;
};

bool sameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void GlyphAtlas::release() {
    pixels_.release();
    fonts_.release();
    height_ = shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
}

void GlyphAtlas::restart() {
    fonts_.clear();
    if (!pixels_.empty()) std::memset(pixels_.data(), 0, pixels_.size());
    height_ = shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
    ++restarts_;
}

int32_t GlyphAtlas::findFont(const LOGFONTA& font) {
    for (uint32_t i = 0; i < fonts_.size(); ++i) {
        if (sameFont(fonts_[i].font, font)) return static_cast<int32_t>(i);
    }
    Font* added = fonts_.extend(1);
    if (added == nullptr) return -1;
    std::memset(added, 0, sizeof *added);
    added->font = font;
    return static_cast<int32_t>(fonts_.size() - 1);
}

bool GlyphAtlas::place(int width, int height, uint16_t& x, uint16_t& y) {
    if (width > kWidth || height > kMaxHeight) return false;
    if (shelfX_ + width > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    if (shelfY_ + height > kMaxHeight) return false;
    int needed = shelfY_ + height;
    if (needed > height_) {
        // The block grows in steps of 64 rows; new rows start empty.
        int rows = (needed + 63) / 64 * 64;
        uint32_t before = pixels_.size();
        if (!pixels_.resize(static_cast<uint32_t>(rows) * kWidth)) return false;
        std::memset(pixels_.data() + before, 0, pixels_.size() - before);
        height_ = needed;
    }
    x = static_cast<uint16_t>(shelfX_);
    y = static_cast<uint16_t>(shelfY_);
    shelfX_ += width;
    if (height > shelfHeight_) shelfHeight_ = height;
    return true;
}

bool GlyphAtlas::rasterise(Font& font, const char* text, int32_t length) {
    // Most texts need no new glyph, and the canvases below cost GDI objects: look first.
    int32_t missing = 0;
    while (missing < length && font.glyphs[static_cast<unsigned char>(text[missing])].present)
        ++missing;
    if (missing == length) return true;
    // Probe the metrics once, then draw each new glyph into a canvas as large as its cell.
    GlyphCanvas probe(font.font, 1, 1);
    if (!probe.ready()) return false;
    TEXTMETRICA metrics;
    if (!GetTextMetricsA(probe.dc(), &metrics)) return false;
    int cellHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    int padding = metrics.tmHeight / 4 + 2;  // room for italic and kerned overhangs
    int widest = metrics.tmMaxCharWidth + 2 * padding;
    GlyphCanvas canvas(font.font, widest > 0 ? widest : 1, cellHeight);
    if (!canvas.ready()) return false;
    for (int32_t i = 0; i < length; ++i) {
        auto code = static_cast<unsigned char>(text[i]);
        Glyph& g = font.glyphs[code];
        if (g.present) continue;
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(canvas.dc(), &text[i], 1, &extent);
        int width = static_cast<int>(extent.cx) + 2 * padding;
        if (width > widest) width = widest;
        uint16_t x, y;
        if (!place(width, cellHeight, x, y)) return false;
        canvas.clear();
        TextOutA(canvas.dc(), padding, 0, &text[i], 1);
        GdiFlush();
        for (int row = 0; row < cellHeight; ++row) {
            uint8_t* line = pixels_.data() + (static_cast<size_t>(y) + row) * kWidth + x;
            for (int column = 0; column < width; ++column)
                line[column] = canvas.coverage(column, row);
        }
        g = Glyph{x,
                  y,
                  static_cast<uint16_t>(width),
                  static_cast<uint16_t>(cellHeight),
                  static_cast<int16_t>(extent.cx),
                  static_cast<int16_t>(padding),
                  true};
        ++version_;
    }
    return true;
}

bool GlyphAtlas::lookUp(const LOGFONTA& font, const char* text, int32_t length, Glyph* glyphs) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int32_t index = findFont(font);
        if (index < 0) return false;
        if (rasterise(fonts_[static_cast<uint32_t>(index)], text, length)) {
            const Font& f = fonts_[static_cast<uint32_t>(index)];
            for (int32_t i = 0; i < length; ++i)
                glyphs[i] = f.glyphs[static_cast<unsigned char>(text[i])];
            return true;
        }
        if (attempt == 0) restart();  // full (or out of memory): once more from an empty atlas
    }
    return false;
}

}  // namespace eng
