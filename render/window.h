// window.h: the viewport change through the active engine, which other families use too (the
// metafile export lends a drawing the recording's viewport and gives its own back).
#ifndef KOVEC_RENDER_WINDOW_H
#define KOVEC_RENDER_WINDOW_H

#include "kovec.h"

namespace vec {

// Asks the engine's SetViewport entry and stores the viewport in the handle when it agrees.
// The entry's status, or VEC_ERR_PARAM when the engine has none.
int32_t vecSetViewport(VecHandle* handle, const RECT* viewport);

}  // namespace vec

#endif
