// gallery.h: kovec-render --gallery OUT_DIR IN_DIR: a page to look at how each file came out.
#ifndef KOVEC_TOOLS_RENDER_GALLERY_H
#define KOVEC_TOOLS_RENDER_GALLERY_H

#include "kovec_render/options.h"

int runGallery(const RenderOptions& o);

#endif
