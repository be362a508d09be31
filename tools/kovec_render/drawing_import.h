// drawing_import.h: a metafile file's bytes made into a drawing, for the folder modes. The
// faithful import (Ko_VecImportMetafile) is taken where kovec.dll exports it, looked up at run
// time so that the programs also run on a library without it; elsewhere the platform makes a
// metafile of the bytes and Ko_VecConvertFromWMF or Ko_VecConvertFromEMF imports it.
#ifndef KOVEC_TOOLS_RENDER_DRAWING_IMPORT_H
#define KOVEC_TOOLS_RENDER_DRAWING_IMPORT_H

#include <windows.h>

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
    bool reported = false;  // the import said what it passed over (the faithful import does)
    int32_t records = 0;    // records read, the end record among them
    int32_t passedOver = 0;
    int32_t malformed = 0;  // of those, records whose contents do not fit inside them
    std::vector<PassedOverCount> passedOverTypes;  // most frequent first
};

// True when this kovec.dll exports Ko_VecImportMetafile.
bool haveFaithfulImport();

// The name of the import importDrawing uses, for what the programs print.
const char* drawingImportName();

// Imports a metafile file's bytes into the initialised, empty handle, for a view of
// viewWidth x viewHeight pixels. `dc` is the device context the faithful import measures text in
// (null: it estimates text from the fonts) and the specified imports convert with (null: the
// screen's). False with a short reason when the bytes are no metafile or the import refuses
// them. The caller frees the handle either way.
bool importDrawing(const std::vector<unsigned char>& bytes, HDC dc, int32_t viewWidth,
                   int32_t viewHeight, VecHandle* handle, DrawingImport* outcome,
                   std::string* error);

#endif
