/* foreign_engine.c: the seven engine entries, built for the other architecture than kovec.dll's
 * (a 32-bit engine beside the 64-bit library and the other way round). Plain C with no import
 * but the system's, so that the other architecture's compiler builds it alone. */
#include <stdint.h>
#include <windows.h>

#define FOREIGN_ENTRY __declspec(dllexport) __stdcall

void* FOREIGN_ENTRY Ko_VecEngineInit(void* engineData, int32_t flags, int32_t* status) {
    (void)flags;
    if (status != NULL) *status = 1;
    return engineData;
}
int32_t FOREIGN_ENTRY Ko_VecEngineDeinit(void* context) {
    (void)context;
    return 1;
}
void* FOREIGN_ENTRY Ko_VecEngineCreate(void* context, HWND window, void* handle, int32_t* status) {
    (void)context, (void)window, (void)handle;
    if (status != NULL) *status = 1;
    return context;
}
int32_t FOREIGN_ENTRY Ko_VecEngineFree(void* context, void* object) {
    (void)context, (void)object;
    return 1;
}
int32_t FOREIGN_ENTRY Ko_VecEngineSetViewport(void* context, void* handle, const RECT* viewport) {
    (void)context, (void)handle, (void)viewport;
    return 1;
}
int32_t FOREIGN_ENTRY Ko_VecEnginePaint(void* context, HDC dc, void* handle, int32_t fill) {
    (void)context, (void)dc, (void)handle, (void)fill;
    return 1;
}
int32_t FOREIGN_ENTRY Ko_VecEngineRealize(void* context, HDC dc, void* handle, int32_t bits,
                                          int32_t fill) {
    (void)context, (void)dc, (void)handle, (void)bits, (void)fill;
    return 1;
}
