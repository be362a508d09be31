// text_measure_win.cpp: text measured in the caller's reference device context, or where the
// caller gives none in a memory device context of the import's own (made for it and deleted
// with it), with the font made as the platform would make it for the text: the sizes are then
// those of the fonts the platform draws the text with. The last font made is kept for the next
// text, since consecutive texts mostly share one.
#include <windows.h>

#include <cstring>
#include <new>

#include "metafile/playback/text_measure.h"

namespace vec::playback {
namespace {

constexpr uint32_t kPiece = 256;  // characters measured at once

class DeviceMeasure final : public TextMeasure {
  public:
    DeviceMeasure(HDC dc, bool owned) : dc_(dc), owned_(owned) {}
    ~DeviceMeasure() override {
        // Each measure puts the previous font back, so neither is selected here.
        if (font_ != nullptr) DeleteObject(font_);
        if (owned_) DeleteDC(dc_);
    }

    bool measure(const LOGFONTA& font, const char* text, uint32_t length, TextMetrics* out,
                 double* advances) override {
        if (font_ == nullptr || std::memcmp(&made_, &font, sizeof font) != 0) {
            HFONT made = CreateFontIndirectA(&font);
            if (made == nullptr) return false;
            if (font_ != nullptr) DeleteObject(font_);
            font_ = made;
            made_ = font;
        }
        HGDIOBJ previous = SelectObject(dc_, font_);
        if (previous == nullptr || previous == HGDI_ERROR) return false;
        TEXTMETRICA metrics;
        bool measured = GetTextMetricsA(dc_, &metrics) != 0;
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
        SelectObject(dc_, previous);
        if (!measured) return false;
        out->width = width;
        out->height = metrics.tmHeight;
        out->ascent = metrics.tmAscent;
        return true;
    }

  private:
    HDC dc_;
    bool owned_;
    HFONT font_ = nullptr;
    LOGFONTA made_{};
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
