// platform_playback.h: the platform's own playback of a metafile file, the reference that an
// import's rendering is measured against. The picture is played into a white bitmap as large
// as it fits with its proportions kept, centred.
#ifndef KOVEC_TOOLS_PLATFORM_PLAYBACK_H
#define KOVEC_TOOLS_PLATFORM_PLAYBACK_H

#include <windows.h>

#include <vector>

#include "ImagingKernel.h"
#include "common/fidelity_score.h"

// Where a picture's proportions come from: a Windows metafile's placeable header (its box), else
// its first window extent; an enhanced metafile's header frame. A picture with none is played
// with the device context's own mapping, one logical unit to the pixel, from the top left corner.
enum class ProportionsSource { none, placeableBox, windowExtent, headerFrame };

struct PictureProportions {
    ProportionsSource source = ProportionsSource::none;
    int32_t width = 0;  // positive in both directions, whatever the picture's orientation
    int32_t height = 0;
};
PictureProportions pictureProportions(const std::vector<unsigned char>& bytes);

// The rectangle of `width` x `height` proportions as large as fits into the bitmap's size, centred.
RECT fittedRect(int32_t width, int32_t height, int32_t intoWidth, int32_t intoHeight);

// Fills the 32-bit bitmap white and plays the metafile file's bytes into it. False, with the
// bitmap left white, when the platform makes no metafile of the bytes or cannot draw.
bool playMetafile(const std::vector<unsigned char>& bytes, IkBitmap* bitmap);

// The bitmap's pixels for the score (a 32-bit bitmap: rows of 0x00RRGGBB pixels).
fidelity::PixelView pixelsOf(const IkBitmap& bitmap);

#endif
