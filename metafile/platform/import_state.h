// import_state.h: what a metafile import keeps from one record to the next, and the record
// handler that the enumeration calls with it.
#ifndef KOVEC_METAFILE_PLATFORM_IMPORT_STATE_H
#define KOVEC_METAFILE_PLATFORM_IMPORT_STATE_H

#include <windows.h>

#include <cstdint>

#include "kovec.h"

namespace vec {

class VertexIndex;

// One per import, on the importing call's stack for the length of the call.
struct VecMetafileImportState {
    VecHandle* handle;      // the drawing being filled
    int32_t result;         // VEC_OK at the start of every record, its failure code when it fails;
                            // -1 before the first record
    VecPoint position;      // the pen position in drawing coordinates
    int32_t pen;            // the current pen: the one made last
    int32_t brush;          // the current brush: the one made last
    int32_t font;           // the font of every text: the reference device context's
    VertexIndex* vertices;  // the import's index over the drawing's vertices, or null to scan
};

// The enumeration's callback: turns one record into objects and state. 1 to go on; 0 once a
// record failed, its code left in the state's result. A record whose parameters do not fit
// inside its own size fails with VEC_ERR_READ and nothing of it is read.
int CALLBACK vecImportRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects,
                             LPARAM state);

}  // namespace vec

#endif
