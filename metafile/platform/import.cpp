// import.cpp: Ko_VecConvertFromWMF and Ko_VecConvertFromEMF, which fill a drawing from the
// records of a Windows metafile or of an enhanced metafile turned into one. A metafile's bytes
// are walked before the platform enumerates or converts it, since neither guards every record;
// the records are then handled by vecImportRecord with a vertex index that lives for the call.
#include <algorithm>
#include <cstring>

#include "kernel/kernel.h"
#include "metafile/checks/metafile_checks.h"
#include "metafile/platform/import_state.h"
#include "model/handle.h"
#include "model/objects.h"
#include "model/resources.h"
#include "model/vertex_index.h"

namespace vec {
namespace {

// VEC_OK when the metafile's bytes, as getBits(metafile, size, buffer) hands them out, pass
// `isSound`; VEC_ERR_READ when they do not; `unsized` when the metafile gives no size, and
// VEC_ERR_FAILURE when the bytes cannot be had.
template <class Metafile, class GetBits>
int32_t checkBytes(Metafile metafile, GetBits getBits, bool (*isSound)(const uint8_t*, size_t),
                   int32_t unsized) {
    const UINT size = getBits(metafile, 0, nullptr);
    if (size == 0) return unsized;
    auto* bits = static_cast<uint8_t*>(vecAllocateBytes(size));
    if (bits == nullptr) return VEC_ERR_FAILURE;
    const UINT copied = std::min(getBits(metafile, size, bits), size);
    int32_t result = VEC_ERR_FAILURE;
    if (copied > 0) result = isSound(bits, copied) ? VEC_OK : VEC_ERR_READ;
    vecReleaseBlock(bits);
    return result;
}

int32_t checkWindowsMetafile(HMETAFILE metafile) {
    return checkBytes(metafile, GetMetaFileBitsEx, vecWindowsMetafileIsSound, VEC_ERR_FAILURE);
}

// Bytes that cannot be had give VEC_ERR_PARAM, which is what the conversion answers for an
// enhanced metafile it cannot size.
int32_t checkEnhancedMetafile(HENHMETAFILE metafile) {
    return checkBytes(metafile, GetEnhMetaFileBits, vecEnhancedMetafileIsSound, VEC_ERR_PARAM);
}

// The description of the pen, brush or font selected in the device context, read by putting a
// stock object in its place for a moment. A context without one leaves it cleared.
template <class Description>
void readSelected(HDC dc, int stockObject, Description* description) {
    std::memset(description, 0, sizeof *description);
    HGDIOBJ selected = SelectObject(dc, GetStockObject(stockObject));
    if (selected == nullptr || selected == HGDI_ERROR) return;
    GetObjectA(selected, sizeof *description, description);
    SelectObject(dc, selected);
}

// A resource record of the description selected in the device context.
template <class Record, class Description>
Record selectedResource(HDC dc, int stockObject, Description Record::*description) {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.size = static_cast<int32_t>(sizeof record);
    readSelected(dc, stockObject, &(record.*description));
    return record;
}

// The reference device context's pen, brush and font become the drawing's first resources
// and the state's current ones.
bool addDefaults(HDC dc, VecMetafileImportState& state) {
    const auto pen = selectedResource(dc, BLACK_PEN, &VecPen::logPen);
    state.pen = vecAddPen(state.handle, &pen);
    if (state.pen < 0) return false;
    const auto brush = selectedResource(dc, BLACK_BRUSH, &VecBrush::logBrush);
    state.brush = vecAddBrush(state.handle, &brush);
    if (state.brush < 0) return false;
    const auto font = selectedResource(dc, SYSTEM_FONT, &VecFont::logFont);
    state.font = vecAddFont(state.handle, &font);
    return state.font >= 0;
}

// The import proper, into a handle that is initialised first; on failure it is freed.
int32_t importMetafile(HDC dc, VecHandle* handle, HMETAFILE metafile) {
    vecInit(handle);
    const int32_t checked = checkWindowsMetafile(metafile);
    if (checked != VEC_OK) {
        vecFree(handle);
        return checked;
    }
    VertexIndex index;
    VecMetafileImportState state = {handle, -1, VecPoint{0, 0, 0, 0}, 0, 0, 0, &index};
    if (!addDefaults(dc, state)) {
        vecFree(handle);
        return VEC_ERR_FAILURE;
    }
    state.result = -1;
    const BOOL enumerated =
        EnumMetaFile(dc, metafile, vecImportRecord, reinterpret_cast<LPARAM>(&state));
    if (enumerated || state.result == VEC_OK) {
        vecCreateObjects(handle);
        return VEC_OK;
    }
    vecFree(handle);
    return state.result;
}

// The Windows-metafile form of a sound enhanced metafile, or the code of the step that failed;
// the handle is not touched.
int32_t convertToWindowsMetafile(HDC dc, HENHMETAFILE metafile, HMETAFILE* converted) {
    const int32_t checked = checkEnhancedMetafile(metafile);
    if (checked != VEC_OK) return checked;
    const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, dc);
    if (size == 0) return VEC_ERR_PARAM;
    auto* bits = static_cast<BYTE*>(vecAllocateBytes(size));
    if (bits == nullptr) return VEC_ERR_FAILURE;
    const UINT filled =
        std::min(GetWinMetaFileBits(metafile, size, bits, MM_ANISOTROPIC, dc), size);
    *converted = filled != 0 ? SetMetaFileBitsEx(filled, bits) : nullptr;
    vecReleaseBlock(bits);
    return *converted != nullptr ? VEC_OK : VEC_ERR_FAILURE;
}

}  // namespace
}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecConvertFromWMF(HDC dc, VecHandle* handle, HMETAFILE metafile) {
    if (handle == nullptr || metafile == nullptr) return VEC_ERR_PARAM;
    return vec::importMetafile(dc, handle, metafile);
}

int32_t VEC_STDCALL Ko_VecConvertFromEMF(HDC dc, VecHandle* handle, HENHMETAFILE metafile) {
    if (handle == nullptr || metafile == nullptr) return VEC_ERR_PARAM;
    HMETAFILE converted = nullptr;
    const int32_t result = vec::convertToWindowsMetafile(dc, metafile, &converted);
    if (result != VEC_OK) return result;
    const int32_t imported = vec::importMetafile(dc, handle, converted);
    DeleteMetaFile(converted);
    return imported;
}

}  // extern "C"
