// batch.h: kovec-render --batch IN_DIR --out OUT_DIR: every metafile of a folder converted.
#ifndef KOVEC_TOOLS_RENDER_BATCH_H
#define KOVEC_TOOLS_RENDER_BATCH_H

#include "kovec_render/options.h"

// Converts every metafile of o.batchInput (and of its folders, with o.recursive) into
// o.batchOutput in o.format, keeping the folders, with the image and view options applied to
// each. Goes on past a file that fails, which leaves no output; shows its progress and ends with
// a summary. The exit code: 0 when every file was converted, kFilesRefused when any failed.
int runBatch(const RenderOptions& o);

#endif
