// drawing_import.cpp: the faithful import of a file's bytes for the folder modes.
#include "kovec_render/drawing_import.h"

#include "common/faithful_import.h"
#include "common/metafile_bytes.h"
#include "kovec_render/summary.h"

// Checks the format from the bytes, runs the import, then copies its report into the caller's
// outcome. The outcome is reset first, so a failure leaves its counts at zero rather than those of
// an earlier file.
bool importDrawing(const std::vector<unsigned char>& bytes, HDC dc, int32_t viewWidth,
                   int32_t viewHeight, VecHandle* handle, DrawingImport* outcome,
                   std::string* error) {
    *outcome = DrawingImport{};
    const MetafileFormat format = metafileFormat(bytes);
    if (format == MetafileFormat::unknown) {
        *error = "not a metafile";
        return false;
    }
    // Set from the bytes so that it holds even if the import refuses them; the report's own answer
    // replaces it on success.
    outcome->enhanced = format == MetafileFormat::enhanced;
    VecImportReport report;
    const int32_t status = importFaithfully(bytes, dc, viewWidth, viewHeight, handle, &report);
    if (status != VEC_OK) {
        *error = "the import refused it: " + importFailure(status);
        return false;
    }
    outcome->enhanced = report.format == VEC_FORMAT_EMF;
    outcome->records = report.records;
    outcome->passedOver = report.passedOver;
    outcome->malformed = report.malformed;
    outcome->viewWidth = report.viewWidth;
    outcome->viewHeight = report.viewHeight;
    // Entries with a zero count are skipped and the order kept: counts 5, 2, 0 give two entries.
    for (const VecRecordCount& type : report.passedOverTypes) {
        if (type.count > 0) outcome->passedOverTypes.push_back({type.type, type.count});
    }
    return true;
}
