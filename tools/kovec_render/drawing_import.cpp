// drawing_import.cpp: the two imports behind one call. The faithful import's option and report
// records are laid out here as the library that exports it fills them.
#include "kovec_render/drawing_import.h"

#include <cstddef>

#include "common/metafile_file.h"
#include "kovec_render/summary.h"

namespace {

struct ImportOptionsRecord {
    int32_t size;
    int32_t flags;
    HDC referenceDC;  // borrowed
    int32_t viewWidth;
    int32_t viewHeight;
};
static_assert(sizeof(ImportOptionsRecord) == 20, "the import's options are 20 bytes");

constexpr int32_t kReportedTypes = 8;
constexpr int32_t kEnhancedFormat = 3;

struct ImportReportRecord {
    int32_t size;
    int32_t format;
    int32_t records;
    int32_t exact;
    int32_t approximated;
    int32_t passedOver;
    int32_t malformed;
    struct {
        int32_t type;
        int32_t count;
    } passedOverTypes[kReportedTypes];  // most frequent first; zeros after
    int32_t frameKind;
    RECT frame;
    float viewWidth;
    float viewHeight;
};
static_assert(sizeof(ImportReportRecord) == 120, "the import's report is 120 bytes");
static_assert(offsetof(ImportReportRecord, passedOverTypes) == 28, "report layout");

using ImportMetafileProc = int32_t(VEC_STDCALL*)(VecHandle*, const void*, int32_t,
                                                 const ImportOptionsRecord*, ImportReportRecord*);

ImportMetafileProc faithfulImport() {
    HMODULE library = GetModuleHandleA("kovec.dll");
    if (library == nullptr) return nullptr;
    return reinterpret_cast<ImportMetafileProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "Ko_VecImportMetafile")));
}

bool refused(int32_t status, std::string* error) {
    *error = std::string("the import refused it: ") + statusName(status);
    return false;
}

}  // namespace

bool haveFaithfulImport() {
    return faithfulImport() != nullptr;
}

const char* drawingImportName() {
    return haveFaithfulImport() ? "Ko_VecImportMetafile"
                                : "Ko_VecConvertFromWMF and Ko_VecConvertFromEMF";
}

bool importDrawing(const std::vector<unsigned char>& bytes, HDC dc, int32_t viewWidth,
                   int32_t viewHeight, VecHandle* handle, DrawingImport* outcome,
                   std::string* error) {
    *outcome = DrawingImport{};
    const MetafileFormat format = metafileFormat(bytes);
    if (format == MetafileFormat::unknown) {
        *error = "not a metafile";
        return false;
    }
    outcome->enhanced = format == MetafileFormat::enhanced;
    if (ImportMetafileProc import = faithfulImport()) {
        const ImportOptionsRecord options = {sizeof options, 0, dc, viewWidth, viewHeight};
        ImportReportRecord report = {};
        report.size = sizeof report;
        const int32_t status =
            import(handle, bytes.data(), static_cast<int32_t>(bytes.size()), &options, &report);
        if (status != VEC_OK) return refused(status, error);
        outcome->enhanced = report.format == kEnhancedFormat;
        outcome->reported = true;
        outcome->records = report.records;
        outcome->passedOver = report.passedOver;
        outcome->malformed = report.malformed;
        for (const auto& type : report.passedOverTypes) {
            if (type.count > 0) outcome->passedOverTypes.push_back({type.type, type.count});
        }
        return true;
    }
    LoadedMetafile metafile;
    std::string unread;
    if (!metafileFromBytes(bytes, "", &metafile, &unread)) {
        *error = "the platform reads no metafile from it";
        return false;
    }
    HDC screen = dc == nullptr ? GetDC(nullptr) : nullptr;
    HDC convertWith = dc != nullptr ? dc : screen;
    const int32_t status = metafile.enhanced != nullptr
                               ? Ko_VecConvertFromEMF(convertWith, handle, metafile.enhanced)
                               : Ko_VecConvertFromWMF(convertWith, handle, metafile.windows);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return status == VEC_OK || refused(status, error);
}
