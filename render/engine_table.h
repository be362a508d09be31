// engine_table.h: the process-wide table of the active rendering engine's entry points.
#ifndef KOVEC_RENDER_ENGINE_TABLE_H
#define KOVEC_RENDER_ENGINE_TABLE_H

#include "kovec.h"

struct VecEngineTable {
    const char* libraryNames[3]; // file names by engine index; "" for the built-in engine
    HMODULE library;             // the loaded engine library, or null for the built-in engine
    void* context;               // returned by the active engine's Init entry
    VecEngineInitProc init;
    VecEngineDeinitProc deinit;
    VecEngineCreateProc create;
    VecEngineFreeProc free;
    VecEngineSetViewportProc setViewport;
    VecEnginePaintProc paint;
    VecEngineRealizeProc realize;
    int32_t current;             // index of the active engine
};

namespace vec {

// The one instance; unguarded, as switching engines must not overlap other engine calls.
VecEngineTable& engineTable();

}  // namespace vec

#endif
