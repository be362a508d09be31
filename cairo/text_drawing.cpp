// text_drawing.cpp: texts and placed texts, each one run of glyphs from its reference point as
// the platform's TextOut and ExtTextOut set it: the cell's top, bottom or baseline at the point,
// the run from, to or about it along the baseline, each character stepping by its advance in
// whole pixels (or by the placed text's own advances), the run turned by its escapement.
// Underline and strike-out are bars of the face's own position and thickness. Like the GDI
// renderer, texts are drawn only in the face-on view.
#include <cmath>
#include <cstring>

#include "cairo/cairo_pass.h"
#include "cairo/paint_styles.h"
#include "geometry/device_units.h"
#include "kernel/kernel.h"
#include "metafile/playback/text_encoding.h"
#include "model/drawing.h"
#include "view/object_projection.h"
#include "view/view_axes.h"

namespace vec::native {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Run {
    const uint16_t* text;
    int32_t length;
    const int32_t* steps;  // the placed text's advances in pixels, or null: the face's own
    int32_t x, y;          // the reference point
    uint32_t align;        // TA_ flags
    COLORREF color;
};

int64_t scaledBar(int32_t units, double ppem, int32_t unitsPerEm) {
    const int64_t v = std::llround(units * ppem / unitsPerEm);
    return v;
}

// Reference points farther off the image than this are not drawn: Cairo's coordinates would
// not hold the glyphs' places, and no run of the largest font reaches back from there.
constexpr int64_t kFarthestText = int64_t{1} << 22;

void showRun(CairoPass& pass, const LOGFONTA& font, const Run& run) {
    if (pass.faces == nullptr || run.length < 1) return;
    if (run.x < -kFarthestText || run.y < -kFarthestText || run.x > kFarthestText ||
        run.y > kFarthestText) {
        return;
    }
    SizedFace sized;
    if (!pass.faces->size(font, &sized)) return;
    uint32_t* indices = vecAllocateArray<uint32_t>(run.length);
    int32_t* advances = vecAllocateArray<int32_t>(run.length);
    cairo_glyph_t* glyphs = vecAllocateArray<cairo_glyph_t>(run.length);
    bool grey = false;
    if (indices == nullptr || advances == nullptr || glyphs == nullptr) {
        pass.outOfMemory = true;
    } else if (pass.faces->glyphs(sized, run.text, run.length, indices, advances, &grey)) {
        int64_t total = 0;
        for (int32_t i = 0; i < run.length; ++i) total += run.steps ? run.steps[i] : advances[i];
        const uint32_t horizontal = run.align & 6u, vertical = run.align & 24u;
        const double startX = horizontal == 2u   ? -static_cast<double>(total)
                              : horizontal == 6u ? -static_cast<double>(total / 2)
                                                 : 0.0;
        const double baseline = vertical == 24u  ? 0.0
                                : vertical == 8u ? -sized.descent
                                                 : sized.ascent;
        double at = startX;
        for (int32_t i = 0; i < run.length; ++i) {
            glyphs[i].index = indices[i];
            glyphs[i].x = at;
            glyphs[i].y = baseline;
            at += run.steps ? run.steps[i] : advances[i];
        }
        cairo_t* cr = pass.cr;
        cairo_save(cr);
        cairo_translate(cr, run.x, run.y);
        const double turn = (font.lfEscapement % 3600) * kPi / 1800.0;
        if (turn != 0) cairo_rotate(cr, -turn);
        cairo_set_font_face(cr, sized.face->face);
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, sized.ppem * sized.widthScale, sized.ppem);
        cairo_set_font_matrix(cr, &size);
        cairo_font_options_t* options = cairo_font_options_create();
        // Without smoothing, glyphs are drawn as the platform draws them: in grey levels on
        // grid-fitted outlines at the sizes the face's gasp table asks for grey, in whole pixels
        // below them. Smoothed: grey levels on lightly hinted outlines at every size.
        cairo_font_options_set_antialias(
            options, pass.antialias || grey ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(
            options, pass.antialias ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        setColor(cr, run.color);
        const int32_t apart = (font.lfOrientation - font.lfEscapement) % 3600;
        if (apart == 0) {
            cairo_show_glyphs(cr, glyphs, run.length);
        } else {
            // Each character turned on its own about its reference point, as the platform's
            // advanced graphics mode turns characters apart from the baseline.
            for (int32_t i = 0; i < run.length; ++i) {
                cairo_save(cr);
                cairo_translate(cr, glyphs[i].x, 0);
                cairo_rotate(cr, -apart * kPi / 1800.0);
                cairo_glyph_t one = {glyphs[i].index, 0, baseline};
                cairo_show_glyphs(cr, &one, 1);
                cairo_restore(cr);
            }
        }
        const Face& face = *sized.face;
        auto bar = [&](int32_t position, int32_t thickness) {
            int64_t h = scaledBar(thickness, sized.ppem, face.unitsPerEm);
            if (h < 1) h = 1;
            const int64_t y = scaledBar(position, sized.ppem, face.unitsPerEm);
            cairo_rectangle(cr, startX, baseline + static_cast<double>(y),
                            static_cast<double>(total), static_cast<double>(h));
            cairo_fill(cr);
        };
        if (font.lfUnderline) bar(face.underlinePosition, face.underlineThickness);
        if (font.lfStrikeOut) bar(-face.strikePosition, face.strikeThickness);
        cairo_restore(cr);
    }
    vecReleaseBlock(indices);
    vecReleaseBlock(advances);
    vecReleaseBlock(glyphs);
}

}  // namespace

void drawText(CairoPass& pass, const VecTextObject& text) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.view.handle;
    const VecFont* font = vecFontAt(&h, text.font);
    // Without a font of its own a text is drawn in the font selected last, as the GDI renderer
    // leaves it selected.
    LOGFONTA wanted = pass.font;
    if (font != nullptr) {
        // The same height the text projection reports, in device units.
        float height = static_cast<float>(static_cast<double>(h.scale.y) * text.extent.y *
                                          pass.view.projection.scaleY);
        int32_t negated = vecToDevice(-static_cast<double>(height));
        if (negated >= 0) return;  // under one device unit high, or upside down
        wanted = font->logFont;
        wanted.lfHeight = -negated;
        uint32_t angle =
            static_cast<uint32_t>(vecToDevice(h.rotation.z)) + static_cast<uint32_t>(text.angle);
        wanted.lfEscapement = static_cast<LONG>(angle * 10u);
        wanted.lfOrientation = wanted.lfEscapement;
        pass.font = wanted;
    }
    VecTextInput projected;
    if (!vecProjectText(pass.view, text, &projected)) return;
    int32_t x = vecToDevice(projected.position.x);
    int32_t y = vecToDevice(projected.position.y);
    if (text.text != nullptr) {
        const auto length = static_cast<uint32_t>(std::strlen(text.text));
        uint16_t* units = length > 0 ? vecAllocateArray<uint16_t>(length) : nullptr;
        if (units != nullptr) {
            playback::fromCodePage(text.text, length, playback::codePageOf(wanted.lfCharSet),
                                   units);
            Run run = {units, static_cast<int32_t>(length), nullptr, x, y, 0, text.color};
            showRun(pass, wanted, run);
        } else if (length > 0) {
            pass.outOfMemory = true;
        }
        vecReleaseBlock(units);
    }
    if (text.selected) {
        int32_t x2 = vecToDevice(static_cast<double>(projected.position.x) + projected.extent.x);
        int32_t y2 = vecToDevice(static_cast<double>(projected.position.y) + projected.extent.y);
        drawMarker(pass, x, y);
        drawMarker(pass, x2, y2);
        drawMarker(pass, x, y2);
        drawMarker(pass, x2, y);
    }
}

void drawPlacedText(CairoPass& pass, const VecPlacedTextObject& text) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.view.handle;
    const VecTextRun* run = text.run;
    if (run == nullptr || run->length < 1) return;
    const VecPoint* vertex = vecVertexAt(&h, text.positionVertex);
    if (vertex == nullptr) return;
    POINT at;
    vecLogicalToPhysical(pass.view, &at, vertex);

    // The drawing turns before it scales, and the view scales it once more.
    const double scaleX = static_cast<double>(h.scale.x) * pass.view.projection.scaleX;
    const double scaleY = static_cast<double>(h.scale.y) * pass.view.projection.scaleY;
    const double turn = static_cast<double>(h.rotation.z) * 10.0;
    const ViewedDirection baseline = vecViewedDirection(text.escapement + turn, scaleX, scaleY);
    const ViewedDirection across =
        vecViewedDirection(text.escapement + turn + 900.0, scaleX, scaleY);

    const LONG height = vecDeviceFontHeight(text.height, across.length);
    if (height == 0) return;  // under half a device unit high
    LOGFONTA wanted;
    const VecFont* font = vecFontAt(&h, text.font);
    if (font != nullptr) {
        wanted = font->logFont;
    } else {
        std::memset(&wanted, 0, sizeof wanted);
    }
    wanted.lfHeight = height;
    wanted.lfWidth = 0;
    if (text.width != 0) {
        const LONG width = vecDeviceLength(std::fabs(text.width), baseline.length);
        wanted.lfWidth = width > 0 ? width : 1;  // 0 would ask for the face's own
    }
    wanted.lfEscapement = baseline.tenths;
    wanted.lfOrientation = vecViewedDirection(text.orientation + turn, scaleX, scaleY).tenths;
    pass.font = wanted;

    int32_t* steps = nullptr;
    bool ok = true;
    if (run->advanceCount == run->length) {
        // Each step the difference of two rounded exact positions, so that the rounding never
        // adds up along the run.
        steps = vecAllocateArray<int32_t>(run->length);
        ok = steps != nullptr;
        const float* advances = VEC_TEXT_RUN_ADVANCES(run);
        double exact = 0;
        int64_t placed = 0;
        for (int32_t i = 0; ok && i < run->length; ++i) {
            exact += static_cast<double>(advances[i]) * baseline.length;
            const int64_t next = std::fabs(exact) < 1e9 ? std::llround(exact) : placed;
            steps[i] = static_cast<int32_t>(next - placed);
            placed = next;
        }
    }
    if (ok) {
        Run shown = {VEC_TEXT_RUN_TEXT(run),
                     run->length,
                     steps,
                     at.x,
                     at.y,
                     static_cast<uint32_t>(text.align) & 30u,
                     text.color};
        showRun(pass, wanted, shown);
    } else {
        pass.outOfMemory = true;
    }
    vecReleaseBlock(steps);
    if (text.selected) drawMarker(pass, at.x, at.y);
}

}  // namespace vec::native
