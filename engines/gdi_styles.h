// gdi_styles.h: the hatch and dash patterns of GDI, read back from GDI itself once, so that the
// engines' hatched fills and styled lines repeat the built-in engine's pixels.
#ifndef KOVEC_ENGINES_GDI_STYLES_H
#define KOVEC_ENGINES_GDI_STYLES_H

#include <cstdint>

namespace eng {

struct StyleMasks {
    uint32_t hatch[12];  // HS_HORIZONTAL .. HS_DIAGCROSS: 8 rows of 8 bits each, byte r = row r
    uint32_t dash[32];   // PS_DASH .. PS_DASHDOTDOT: 256 steps each, bit set where ink falls
};

// Draws every hatch brush and dash pen into a small bitmap and keeps what was inked. False when
// GDI could not make its objects; nothing is left behind either way.
bool readStyleMasks(StyleMasks& masks);

}  // namespace eng

#endif
