// engine_table.h: the process-wide table of the active rendering engine, and the built-in
// engine's records. Every call that ties a drawing to a window or a device goes through the
// table; only the engine switch and DllMain change it.
#ifndef KOVEC_RENDER_ENGINE_TABLE_H
#define KOVEC_RENDER_ENGINE_TABLE_H

#include "kovec.h"

namespace vec {

struct VecEngineTable {
    const char* libraryNames[3];  // file names by engine index; "" for the built-in engine
    HMODULE library;              // the loaded engine library, or null for the built-in engine
    void* context;                // returned by the active engine's Init entry
    VecEngineInitProc init;
    VecEngineDeinitProc deinit;
    VecEngineCreateProc create;
    VecEngineFreeProc free;
    VecEngineSetViewportProc setViewport;
    VecEnginePaintProc paint;
    VecEngineRealizeProc realize;
    int32_t current;  // index of the active engine
};

// The built-in engine's context, from the imaging kernel; recognised by its size.
struct VecBuiltinContext {
    int32_t size;  // 8
    int32_t flags;
};

// The built-in engine's object for one attached drawing; recognised by its size.
struct VecBuiltinWindow {
    int32_t size;  // 16; 32 in 64-bit code
    HWND window;
    HBITMAP backBitmap;  // back buffer, or null
    HDC backDC;          // memory device context with backBitmap selected, or null
};

static_assert(sizeof(VecBuiltinContext) == 8 && sizeof(VecBuiltinWindow) == VEC_ARCH_SIZE(16, 32),
              "the built-in engine recognises its records by these sizes");

// The one instance. Unguarded: switching engines must not overlap other engine calls.
VecEngineTable& vecEngineTable();

// Installs the built-in engine's seven entries in the table.
void vecInstallBuiltinEngine(VecEngineTable& table);

// Makes `engine` the process's engine (see engine_switch.cpp): VEC_OK, or the failure of the
// library or its Init, with the previous engine still active.
int32_t vecSetEngine(void* engineData, int32_t engine, int32_t flags);

}  // namespace vec

#endif
