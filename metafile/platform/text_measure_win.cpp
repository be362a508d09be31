// text_measure_win.cpp: text measured in the caller's reference device context, or where the
// caller gives none in a memory device context of the import's own (made for it and deleted
// with it), with the font made as the platform would make it for the text: the sizes are then
// those of the fonts the platform draws the text with. The last few fonts made are kept, with
// their metrics, for the texts after: a file's texts mostly take turns among a few fonts. The
// font last measured with stays selected until the next needs another, and the device
// context's own font is put back when the measure ends.
#include <windows.h>

#include <cstring>
#include <new>

#include "metafile/playback/text_measure.h"

namespace vec::playback {
namespace {

constexpr uint32_t kPiece = 256;  // characters measured at once
constexpr uint32_t kFonts = 8;    // fonts kept made

struct MadeFont {
    LOGFONTA asked;
    HFONT font;
    TEXTMETRICA metrics;
};

class DeviceMeasure final : public TextMeasure {
  public:
    DeviceMeasure(HDC dc, bool owned) : dc_(dc), owned_(owned) {}
    ~DeviceMeasure() override {
        if (selected_ != nullptr) SelectObject(dc_, original_);
        for (uint32_t i = 0; i < count_; ++i) DeleteObject(fonts_[i].font);
        if (owned_) DeleteDC(dc_);
    }

    bool measure(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                 double* advances) override {
        const MadeFont* made = fontFor(font);
        if (made == nullptr) return false;
        if (made->font != selected_ && !select(made->font)) return false;
        bool measured = true;
        // The extent after each character, in pieces on the stack: the platform adds advances
        // without kerning, so the pieces' extents add up to the whole's; the last piece's own
        // width keeps what a synthesized face adds to the whole once.
        INT extents[kPiece];
        double width = 0;
        for (uint32_t from = 0; measured && from < length; from += kPiece) {
            const uint32_t n = length - from < kPiece ? length - from : kPiece;
            SIZE size{0, 0};
            measured = GetTextExtentExPointA(dc_, text + from, static_cast<int>(n), 0, nullptr,
                                             extents, &size) != 0;
            if (!measured) break;
            for (uint32_t i = 0; advances != nullptr && i < n; ++i) {
                advances[from + i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
            }
            width += from + n < length ? extents[n - 1] : size.cx;
        }
        if (!measured) return false;
        out->width = width;
        out->height = made->metrics.tmHeight;
        out->ascent = made->metrics.tmAscent;
        out->charSet = made->metrics.tmCharSet;
        return true;
    }

  private:
    // The font made for the LOGFONT with its metrics, made at its first use in the place of
    // the one made longest ago once kFonts are kept; null when the platform makes none.
    const MadeFont* fontFor(const LOGFONTA& font) {
        for (uint32_t i = 0; i < count_; ++i) {
            if (std::memcmp(&fonts_[i].asked, &font, sizeof font) == 0) return &fonts_[i];
        }
        MadeFont made;
        made.asked = font;
        made.font = CreateFontIndirectA(&font);
        if (made.font == nullptr) return nullptr;
        if (!select(made.font) || GetTextMetricsA(dc_, &made.metrics) == 0) {
            if (selected_ == made.font) {
                SelectObject(dc_, original_);
                selected_ = nullptr;
            }
            DeleteObject(made.font);
            return nullptr;
        }
        // The font given up below is not selected: the new one is.
        MadeFont* place;
        if (count_ < kFonts) {
            place = &fonts_[count_++];
        } else {
            place = &fonts_[next_];
            next_ = (next_ + 1) % kFonts;
            DeleteObject(place->font);
        }
        *place = made;
        return place;
    }

    // Selects one of the measure's fonts, noting the device context's own at the first.
    bool select(HFONT font) {
        HGDIOBJ previous = SelectObject(dc_, font);
        if (previous == nullptr || previous == HGDI_ERROR) return false;
        if (selected_ == nullptr) original_ = previous;
        selected_ = font;
        return true;
    }

    HDC dc_;
    bool owned_;
    HGDIOBJ original_ = nullptr;  // the device context's font before the measure's
    HFONT selected_ = nullptr;    // the measure's font selected in dc_, or null
    MadeFont fonts_[kFonts];
    uint32_t count_ = 0;
    uint32_t next_ = 0;  // the place the next font takes once kFonts are kept
};

static_assert(sizeof(DeviceMeasure) <= kMeasureStorage, "the storage holds the measure");

}  // namespace

TextMeasure* deviceTextMeasure(HDC dc, void* storage) {
    if (dc != nullptr) return new (storage) DeviceMeasure(dc, false);
    // A memory device context starts in MM_TEXT, as the reference one must be.
    HDC own = CreateCompatibleDC(nullptr);
    if (own == nullptr) return nullptr;
    return new (storage) DeviceMeasure(own, true);
}

}  // namespace vec::playback
