// dll_main.cpp: the library's entry point. The first process attachment selects the built-in
// engine with a back buffer per window; the last detachment shuts the active engine down.
#include "render/engine_table.h"

namespace {
int32_t attachCount = 0;  // process attachments not yet matched by a detachment
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            if (attachCount == 0)
                vec::vecSetEngine(nullptr, VEC_ENGINE_BUILTIN, VEC_ENGINE_BACKBUFFER);
            ++attachCount;
            break;
        case DLL_PROCESS_DETACH:
            --attachCount;
            // A non-null reserved means the process is ending: other libraries may already be
            // gone, so no engine entry is called and no library freed.
            if (attachCount == 0 && reserved == nullptr) {
                vec::vecSetEngine(nullptr, VEC_ENGINE_BUILTIN, 0);
                // The library is going away: its last built-in context goes with it.
                vec::VecEngineTable& table = vec::vecEngineTable();
                if (table.deinit != nullptr && table.context != nullptr)
                    table.deinit(table.context);
                table.context = nullptr;
            }
            break;
        default:
            break;
    }
    return TRUE;
}
