// host_platform.cpp: the Windows side of the model as the native host build sees it: no engine
// is ever active and no palette can be made.
#include "model/platform.h"

namespace vec {

void engineReleaseDrawing(VecHandle*) {}

void paletteRelease(HPALETTE) {}

HPALETTE paletteDuplicate(HPALETTE) { return nullptr; }

}  // namespace vec
