// windows_metafile_kinds.h: a drawing recorded into a Windows metafile device context when it
// holds paths, images, clips, placed texts or gradients. The format has no curves, paths, world
// transforms, alpha or gradients, so those kinds are said in what it has: the specified kinds
// are drawn by the renderer as always, paths as poly-polygons (with the fill mode) and
// polylines, images as STRETCHDIB, placed texts as EXTTEXTOUT with their advances, clips as clip
// rectangles, gradients as bands and small triangles of solid colour.
#ifndef KOVEC_METAFILE_PLATFORM_WINDOWS_METAFILE_KINDS_H
#define KOVEC_METAFILE_PLATFORM_WINDOWS_METAFILE_KINDS_H

#include "kovec.h"

namespace vec {

// Whether the drawing holds any object of the further kinds.
bool vecHasFurtherKinds(const VecHandle* handle);

// As vecRealizeDCWithin, for a Windows metafile device context.
int32_t vecRealizeWindowsMetafile(HDC dc, const VecHandle* handle, int32_t fillBackground,
                                  const RECT& area);

// The recording's area that the drawing's ink covers with the viewport it has: the viewport and
// the glyphs of its placed texts, which reach past the drawing's box (it holds their reference
// points only), kept within `limit`.
RECT vecInkArea(const VecHandle* handle, const RECT& limit);

}  // namespace vec

#endif
