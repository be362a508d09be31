// viewport_blit.h: copying a drawing's viewport rectangle between device contexts, the last
// step of painting through a back buffer and of realizing into a bitmap.
#ifndef KOVEC_RENDER_VIEWPORT_BLIT_H
#define KOVEC_RENDER_VIEWPORT_BLIT_H

#include "kovec.h"

namespace vec {

// Copies `viewport` of `source` to the same place in `target`.
inline void vecCopyViewport(HDC target, HDC source, const RECT& viewport) {
    BitBlt(target, viewport.left, viewport.top, viewport.right - viewport.left,
           viewport.bottom - viewport.top, source, viewport.left, viewport.top, SRCCOPY);
}

}  // namespace vec

#endif
