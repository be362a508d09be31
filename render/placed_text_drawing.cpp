// placed_text_drawing.cpp: placed texts, one ExtTextOutW at the reference point.
//
// Sizes and advances are in drawing units: the view scales them into device units here, and the
// font is made at the whole part of its height, as the platform makes a font a mapping scales,
// and at the nearest whole width. The advances are placed so that each
// character's reference point lands where its exact position rounds (each step the difference of
// two rounded sums, not the rounded step), so that the rounding never adds up along a run.
// Like the other texts, a placed text is drawn only in the face-on view.
#include <windows.h>

#include <cmath>
#include <cstring>

#include "geometry/projection.h"
#include "geometry/transform.h"
#include "kernel/kernel.h"
#include "model/drawing.h"
#include "render/render_pass.h"
#include "view/view_axes.h"

namespace vec {

void vecDrawPlacedText(RenderPass& pass, const VecPlacedTextObject& text) {
    if (!pass.frontal) return;
    const VecHandle& h = *pass.view.handle;
    const VecTextRun* run = text.run;
    if (run == nullptr || run->length < 1) return;
    const VecPoint* vertex = vecVertexAt(&h, text.positionVertex);
    if (vertex == nullptr) return;
    // The reference point on the device pixel nearest it, where the platform puts a text's.
    VecPoint moved{0, 0, 0, 0};
    vecTransform(&pass.view.transform, &moved, vertex);
    POINT at;
    vecProjectionRounded(&pass.view.projection, &at, &moved);

    // The drawing turns before it scales, and the view scales it once more.
    double scaleX = static_cast<double>(h.scale.x) * pass.view.projection.scaleX;
    double scaleY = static_cast<double>(h.scale.y) * pass.view.projection.scaleY;
    double turn = static_cast<double>(h.rotation.z) * 10.0;
    ViewedDirection baseline = vecViewedDirection(text.escapement + turn, scaleX, scaleY);
    ViewedDirection across = vecViewedDirection(text.escapement + turn + 900.0, scaleX, scaleY);
    ViewedDirection upright = vecViewedDirection(text.orientation + turn, scaleX, scaleY);

    LONG height = vecDeviceFontHeight(text.height, across.length);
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
        LONG width = vecDeviceLength(std::fabs(text.width), baseline.length);
        wanted.lfWidth = width > 0 ? width : 1;  // 0 would ask for the face's own
    }
    wanted.lfEscapement = baseline.tenths;
    wanted.lfOrientation = upright.tenths;
    vecUseFont(pass, wanted);

    INT* steps = nullptr;
    if (run->advanceCount == run->length) {
        steps = vecAllocateArray<INT>(run->length);
        if (steps == nullptr) return;
        const float* advances = VEC_TEXT_RUN_ADVANCES(run);
        double exact = 0;
        int64_t placed = 0;
        for (int32_t i = 0; i < run->length; ++i) {
            exact += static_cast<double>(advances[i]) * baseline.length;
            int64_t next = std::fabs(exact) < 1e9 ? std::llround(exact) : placed;
            steps[i] = static_cast<INT>(next - placed);
            placed = next;
        }
    }

    // Characters turn apart from the baseline only in the advanced graphics mode.
    int keptMode = 0;
    if (wanted.lfOrientation != wanted.lfEscapement)
        keptMode = SetGraphicsMode(pass.dc, GM_ADVANCED);
    UINT keptAlign =
        SetTextAlign(pass.dc, static_cast<UINT>(text.align) & (TA_CENTER | TA_BASELINE));
    SetTextColor(pass.dc, text.color);
    ExtTextOutW(pass.dc, at.x, at.y, 0, nullptr, reinterpret_cast<LPCWSTR>(VEC_TEXT_RUN_TEXT(run)),
                static_cast<UINT>(run->length), steps);
    if (keptAlign != GDI_ERROR) SetTextAlign(pass.dc, keptAlign);
    if (keptMode != 0) SetGraphicsMode(pass.dc, keptMode);
    vecReleaseBlock(steps);
    if (text.selected) vecDrawMarker(pass.dc, at.x, at.y);
}

}  // namespace vec
