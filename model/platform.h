// platform.h: what the portable drawing model needs from the Windows side. The model itself
// calls no Windows function; the Windows build implements these in render/, the native host
// build in host/platform_host.cpp (no engine, no palettes).
#ifndef KOVEC_MODEL_PLATFORM_H
#define KOVEC_MODEL_PLATFORM_H

#include "kovec.h"

namespace vec {

// Hands the drawing's engine object to the active engine's Free entry when the engine has
// one; forgets the object when the engine released it.
void vecEngineReleaseDrawing(VecHandle* handle);

// Deletes a palette the handle owns.
void vecReleasePalette(HPALETTE palette);

// A duplicate of the palette owned by the caller, or null.
HPALETTE vecDuplicatePalette(HPALETTE palette);

}  // namespace vec

#endif
