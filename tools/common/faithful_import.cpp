// faithful_import.cpp: the import's options and report as every tool fills them.
#include "common/faithful_import.h"

#include <cstring>

// Fills the import's options and clears the caller's report, then hands both to
// Ko_VecImportMetafile and returns its status unchanged.
int32_t importFaithfully(const std::vector<unsigned char>& bytes, HDC dc, int32_t viewWidth,
                         int32_t viewHeight, VecHandle* handle, VecImportReport* report) {
    VecImportOptions options;
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.referenceDC = dc;
    options.viewWidth = viewWidth;
    options.viewHeight = viewHeight;
    // Clearing comes before setting the size, which it would otherwise wipe; it also drops figures
    // from an earlier import.
    std::memset(report, 0, sizeof *report);
    report->size = sizeof *report;
    return Ko_VecImportMetafile(handle, bytes.data(), static_cast<int32_t>(bytes.size()), &options,
                                report);
}
