// engine_switch.cpp: choosing the process's rendering engine. An engine library is initialised
// before the previous engine is shut down, so a library that fails leaves the previous engine
// active; the previous engine's Deinit always runs while its library is still loaded.
#include <cstring>

#include "render/engine_table.h"

namespace vec {
namespace {

// kovec.dll's own module, found from an address inside it: this very function's.
HMODULE ownModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ownModule), &module);
    return module;
}

// Loads an engine library by full path from the directory that holds kovec.dll. A bare name
// would also search the current directory, so a file planted there would run in the caller's
// process. A path the buffer cut off is a failure.
HMODULE loadEngineLibrary(const char* name) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(ownModule(), path, sizeof path);
    if (length == 0 || length >= sizeof path) return nullptr;
    char* slash = std::strrchr(path, '\\');
    char* forward = std::strrchr(path, '/');
    if (forward != nullptr && (slash == nullptr || forward > slash)) slash = forward;
    if (slash == nullptr) return nullptr;
    size_t directory = static_cast<size_t>(slash - path) + 1;
    size_t nameLength = std::strlen(name);
    if (directory + nameLength >= sizeof path) return nullptr;
    std::memcpy(path + directory, name, nameLength + 1);
    return LoadLibraryExA(path, nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <class Entry>
Entry lookUp(HMODULE library, const char* name) {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

void shutDownActiveEngine(VecEngineTable& table) {
    if (table.context != nullptr && table.deinit != nullptr) table.deinit(table.context);
    table.context = nullptr;
}

void releaseLibrary(VecEngineTable& table) {
    if (table.library != nullptr) FreeLibrary(table.library);
    table.library = nullptr;
}

int32_t switchToLibrary(VecEngineTable& table, void* engineData, int32_t engine, int32_t flags) {
    HMODULE library = loadEngineLibrary(table.libraryNames[engine]);
    if (library == nullptr) return VEC_ERR_FAILURE;
    auto init = lookUp<VecEngineInitProc>(library, "Ko_VecEngineInit");
    if (init == nullptr) {
        FreeLibrary(library);
        return VEC_ERR_PARAM;
    }
    int32_t status = VEC_ERR_FAILURE;
    void* context = init(engineData, flags, &status);
    if (context == nullptr) {
        FreeLibrary(library);
        return status == VEC_OK ? VEC_ERR_FAILURE : status;  // no context is never a success
    }
    shutDownActiveEngine(table);
    releaseLibrary(table);
    table.library = library;
    table.init = init;
    table.deinit = lookUp<VecEngineDeinitProc>(library, "Ko_VecEngineDeinit");
    table.create = lookUp<VecEngineCreateProc>(library, "Ko_VecEngineCreate");
    table.free = lookUp<VecEngineFreeProc>(library, "Ko_VecEngineFree");
    table.setViewport = lookUp<VecEngineSetViewportProc>(library, "Ko_VecEngineSetViewport");
    table.paint = lookUp<VecEnginePaintProc>(library, "Ko_VecEnginePaint");
    table.realize = lookUp<VecEngineRealizeProc>(library, "Ko_VecEngineRealize");
    table.context = context;
    table.current = engine;
    return VEC_OK;
}

int32_t switchToBuiltin(VecEngineTable& table, void* engineData, int32_t flags) {
    shutDownActiveEngine(table);
    // Even when Init fails, the built-in entries take over (with no context, so they answer
    // VEC_ERR_PARAM) rather than leave entries of a library about to be released.
    vecInstallBuiltinEngine(table);
    int32_t status = VEC_ERR_FAILURE;
    void* context = table.init(engineData, flags, &status);
    releaseLibrary(table);
    table.context = context;
    table.current = VEC_ENGINE_BUILTIN;
    if (context == nullptr) return status == VEC_OK ? VEC_ERR_FAILURE : status;
    return VEC_OK;
}

}  // namespace

int32_t vecSetEngine(void* engineData, int32_t engine, int32_t flags) {
    VecEngineTable& table = vecEngineTable();
    if (engine == VEC_ENGINE_BUILTIN) return switchToBuiltin(table, engineData, flags);
    return switchToLibrary(table, engineData, engine, flags);
}

}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecSetEngine(void* engineData, int32_t engine, int32_t flags) {
    if (engine != VEC_ENGINE_BUILTIN && engine != VEC_ENGINE_GL && engine != VEC_ENGINE_DX) {
        return VEC_ERR_PARAM;
    }
    if (engine != VEC_ENGINE_BUILTIN && engineData == nullptr) return VEC_ERR_PARAM;
    return vec::vecSetEngine(engineData, engine, flags);
}

int32_t VEC_STDCALL Ko_VecGetEngine(void) {
    return vec::vecEngineTable().current;
}

}  // extern "C"
