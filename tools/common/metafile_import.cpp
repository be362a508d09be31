// metafile_import.cpp: importing a metafile file for the tools (see metafile_import.h).
#include "common/metafile_import.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/metafile_file.h"
#include "common/record_names.h"

namespace {

// Imports a metafile from disk into a drawing and puts the resulting report into words. The file
// is read and its format checked before the choice of import matters, so both ways refuse a
// foreign file with the same message. The faithful way works on the bytes and fills the report,
// while the specified way first has the system build a metafile. describeReport then renders such
// a report line by line, with the small naming functions here supplying its wording.
const char* formatName(int32_t format) {
    switch (format) {
        case VEC_FORMAT_WMF:
            return "Windows metafile";
        case VEC_FORMAT_PLACEABLE_WMF:
            return "Windows metafile with a placeable header";
        case VEC_FORMAT_EMF:
            return "enhanced metafile";
        default:
            return "unknown";
    }
}

const char* frameName(int32_t kind) {
    switch (kind) {
        case VEC_FRAME_PLACEABLE:
            return "placeable box, logical units";
        case VEC_FRAME_WINDOW:
            return "first window, logical units";
        case VEC_FRAME_EMF:
            return "header frame, 0.01 mm";
        default:
            return "none: logical units as pixels";
    }
}

}  // namespace

ImportOutcome importMetafileFile(const std::string& path, ImportChoice choice, HDC screen,
                                 VecHandle* drawing) {
    ImportOutcome outcome;
    // Keeps the report's size at 0 on each path that does not reach the faithful import, which is
    // how callers can tell that it was not filled.
    std::memset(&outcome.report, 0, sizeof outcome.report);
    std::vector<unsigned char> bytes;
    if (!readFile(path, &bytes, &outcome.error)) return outcome;
    const MetafileFormat format = metafileFormat(bytes);
    if (format == MetafileFormat::unknown) {
        outcome.error = "'" + path + "' is not a metafile";
        return outcome;
    }
    outcome.kind = format == MetafileFormat::enhanced ? "enhanced metafile" : "Windows metafile";
    if (choice == ImportChoice::specified) {
        // Owns the system's metafile until this block returns, so the conversion has to finish
        // inside it.
        LoadedMetafile metafile;
        // The system may refuse bytes whose header was recognised; `readable` then stays false
        // although `kind` is already set.
        if (!metafileFromBytes(bytes, path, &metafile, &outcome.error)) return outcome;
        outcome.readable = true;
        outcome.status = metafile.enhanced != nullptr
                             ? Ko_VecConvertFromEMF(screen, drawing, metafile.enhanced)
                             : Ko_VecConvertFromWMF(screen, drawing, metafile.windows);
        return outcome;
    }
    // Set before the import runs: a failed import of a recognised file shows in `status`, not
    // here.
    outcome.readable = true;
    outcome.status = importFaithfully(bytes, screen, 0, 0, drawing, &outcome.report);
    return outcome;
}

std::string describeReport(const VecImportReport& r) {
    // snprintf cuts each line to fit this buffer, so an overlong line loses its end, including the
    // line break.
    char line[256];
    std::string text;
    std::snprintf(line, sizeof line, "format:   %s\n", formatName(r.format));
    text += line;
    std::snprintf(line, sizeof line,
                  "records:  %d: %d as the platform draws them, %d approximated, %d passed over"
                  " (%d of them malformed)\n",
                  static_cast<int>(r.records), static_cast<int>(r.exact),
                  static_cast<int>(r.approximated), static_cast<int>(r.passedOver),
                  static_cast<int>(r.malformed));
    text += line;
    if (r.overBudget > 0) {
        std::snprintf(line, sizeof line, "budget:   %d of them past the import's memory budget\n",
                      static_cast<int>(r.overBudget));
        text += line;
    }
    for (const VecRecordCount& c : r.passedOverTypes) {
        // The first zero count ends the list, so used entries are expected at the front of the
        // array.
        if (c.count == 0) break;
        std::snprintf(line, sizeof line, "passed:   %d x %s\n", static_cast<int>(c.count),
                      recordName(r.format == VEC_FORMAT_EMF, c.type).c_str());
        text += line;
    }
    std::snprintf(line, sizeof line,
                  "frame:    (%ld, %ld)-(%ld, %ld), %s; %.0f x %.0f in the drawing\n", r.frame.left,
                  r.frame.top, r.frame.right, r.frame.bottom, frameName(r.frameKind), r.viewWidth,
                  r.viewHeight);
    text += line;
    return text;
}
