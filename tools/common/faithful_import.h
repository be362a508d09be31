// faithful_import.h: the library's faithful import of a metafile file's bytes, for the tools.
#ifndef KOVEC_TOOLS_FAITHFUL_IMPORT_H
#define KOVEC_TOOLS_FAITHFUL_IMPORT_H

#include <vector>

#include "kovec.h"

// The faithful import, Ko_VecImportMetafile, of a metafile's bytes into the initialised, empty
// handle: text measured in `dc` (null: estimated from the fonts, or measured with the machine's
// fonts where the library has them), for a view of viewWidth x viewHeight pixels (0 and 0: the
// library's 800 x 800). Fills the report; gives the status.
int32_t importFaithfully(const std::vector<unsigned char>& bytes, HDC dc, int32_t viewWidth,
                         int32_t viewHeight, VecHandle* handle, VecImportReport* report);

#endif
