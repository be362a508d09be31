// platform_host.cpp: the Windows side of the model as the native host build has it: no engine
// is ever active and no palette can be made. Only the host build compiles this file; the
// Windows build implements the same seam in render/.
#include "model/platform.h"

namespace vec {

void vecEngineReleaseDrawing(VecHandle*) {}

void vecReleasePalette(HPALETTE) {}

HPALETTE vecDuplicatePalette(HPALETTE) {
    return nullptr;
}

}  // namespace vec
