// palette.cpp: the GDI side of the drawing's own palette: a duplicate of the caller's made by
// the imaging kernel, deleted with the drawing. The library's renderer does not use it.
#include "kernel/kernel.h"
#include "kovec.h"
#include "model/platform.h"

namespace vec {

void vecReleasePalette(HPALETTE palette) {
    DeleteObject(palette);
}

HPALETTE vecDuplicatePalette(HPALETTE palette) {
    return IkDuplicatePalette(palette);
}

}  // namespace vec
