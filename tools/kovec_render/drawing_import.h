// drawing_import.h: a metafile file's bytes made into a drawing by the faithful import, for the
// folder modes, with what the import's report says it passed over.
#ifndef KOVEC_TOOLS_RENDER_DRAWING_IMPORT_H
#define KOVEC_TOOLS_RENDER_DRAWING_IMPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "kovec.h"

struct PassedOverCount {
    int32_t type = 0;  // a Windows metafile record's function, or an enhanced record's type
    int32_t count = 0;
};

struct DrawingImport {
    bool enhanced = false;  // an enhanced metafile, else a Windows metafile
    int32_t records = 0;    // records read, the end record among them
    int32_t passedOver = 0;
    int32_t malformed = 0;  // of those, records whose contents do not fit inside them
    std::vector<PassedOverCount> passedOverTypes;  // most frequent first
    float viewWidth = 0, viewHeight = 0;  // how much of the view the frame fills, in pixels
};

// Imports a metafile file's bytes with Ko_VecImportMetafile into the initialised, empty handle,
// for a view of viewWidth x viewHeight pixels. `dc` is the device context the import measures
// text in (null: it estimates text from the fonts). False with a short reason when the bytes
// are no metafile or the import refuses them. The caller frees the handle either way.
bool importDrawing(const std::vector<unsigned char>& bytes, HDC dc, int32_t viewWidth,
                   int32_t viewHeight, VecHandle* handle, DrawingImport* outcome,
                   std::string* error);

#endif
