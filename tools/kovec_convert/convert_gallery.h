// convert_gallery.h: kovec-convert --gallery OUT_DIR IN_DIR: a page to look at how each file
// comes out of the native renderer and the SVG writer.
#ifndef KOVEC_TOOLS_CONVERT_GALLERY_H
#define KOVEC_TOOLS_CONVERT_GALLERY_H

#include "kovec_convert/convert_options.h"

int runConvertGallery(const ConvertOptions& o);

#endif
