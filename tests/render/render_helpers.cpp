// render_helpers.cpp: reading back what the renderer drew.
#include "render/render_helpers.h"

// Drawings are rendered here into two targets a test can read back: a 32-bit kernel bitmap and an
// enhanced metafile whose records are copied out. Both go through Ko_VecRealizeDC on a device
// context that is closed before anything is read. The constructor turns a COLORREF into the
// bitmap's 0x00RRGGBB words and pixel turns it back, so tests compare plain COLORREF values.
TestBitmap::TestBitmap(int width, int height, COLORREF fill) {
    IkBitmapCreate(&bitmap, width, height, 32);
    auto* pixels = static_cast<DWORD*>(bitmap.bits);
    DWORD bgrx = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (int i = 0; i < width * height; ++i) pixels[i] = bgrx;
}

TestBitmap::~TestBitmap() {
    IkBitmapFree(&bitmap);
}

COLORREF TestBitmap::pixel(int x, int y) const {
    // CLR_INVALID equals no RGB value, so a coordinate outside fails a colour comparison.
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return CLR_INVALID;
    DWORD v = static_cast<const DWORD*>(bitmap.bits)[y * bitmap.width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int32_t renderInto(TestBitmap& bitmap, VecHandle* drawing, int32_t fillBackground) {
    HDC dc = IkOpenBitmapDC(&bitmap.bitmap);
    int32_t result = Ko_VecRealizeDC(dc, drawing, fillBackground);
    IkReleaseBitmapDC(dc);
    return result;
}

namespace {
int CALLBACK collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* records = reinterpret_cast<std::vector<MetafileRecord>*>(data);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record);
    // The bytes are copied because renderToRecords deletes the metafile before it returns.
    records->push_back(
        MetafileRecord{record->iType, std::vector<BYTE>(bytes, bytes + record->nSize)});
    return 1;
}
}  // namespace

std::vector<MetafileRecord> renderToRecords(VecHandle* drawing, int32_t fillBackground) {
    std::vector<MetafileRecord> records;
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Ko_VecRealizeDC(dc, drawing, fillBackground);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(nullptr, metafile, collect, &records, nullptr);
    DeleteEnhMetaFile(metafile);
    return records;
}

std::vector<const MetafileRecord*> recordsOfType(const std::vector<MetafileRecord>& records,
                                                 DWORD type) {
    std::vector<const MetafileRecord*> found;
    for (const auto& r : records) {
        // The pointers lead into `records`, which must outlive the result unchanged.
        if (r.type == type) found.push_back(&r);
    }
    return found;
}
