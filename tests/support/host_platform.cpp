// host_platform.cpp: the Windows side of the model and of the metafile reader as the native
// host build sees it: no engine is ever active, no palette can be made, and no reference device
// context can be had to measure text in.
#include "metafile/text_measure.h"
#include "model/platform.h"

namespace vec {

void engineReleaseDrawing(VecHandle*) {}

void paletteRelease(HPALETTE) {}

HPALETTE paletteDuplicate(HPALETTE) { return nullptr; }

}  // namespace vec

namespace vec::playback {

TextMeasure* deviceTextMeasure(HDC, void*) { return nullptr; }

}  // namespace vec::playback
