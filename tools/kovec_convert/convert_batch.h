// convert_batch.h: kovec-convert --batch IN_DIR --out OUT_DIR: every metafile of a folder
// converted to PNG, SVG or PDF, as kovec-render converts folders.
#ifndef KOVEC_TOOLS_CONVERT_BATCH_H
#define KOVEC_TOOLS_CONVERT_BATCH_H

#include "kovec_convert/convert_options.h"

int runConvertBatch(const ConvertOptions& o);

#endif
