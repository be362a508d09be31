// engine_table.cpp: the process-wide engine table and the model's way into it.
#include "render/engine_table.h"

#include "model/platform.h"

namespace vec {

// The initialisers follow the field order of VecEngineTable. Until an engine's entries are
// installed they are all null, which callers such as Ko_VecPaint answer with VEC_ERR_PARAM.
VecEngineTable& vecEngineTable() {
    static VecEngineTable table = {{"", "kovgl11n.dll", "kovdx11n.dll"},
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   0};
    return table;
}

// A failed free keeps engineObject but still clears frozen; with no free entry, both stay as they
// are.
void vecEngineReleaseDrawing(VecHandle* handle) {
    VecEngineTable& table = vecEngineTable();
    if (table.free == nullptr) return;
    if (table.free(table.context, handle->engineObject) == VEC_OK) handle->engineObject = nullptr;
    handle->frozen = 0;
}

}  // namespace vec
