// metafile_import.cpp: importing a metafile file for the tools (see metafile_import.h).
#include "common/metafile_import.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/metafile_file.h"

namespace {

struct TypeName {
    int32_t type;
    const char* name;
};

// The record types a report most often names.
constexpr TypeName kWindowsNames[] = {
    {0x0035, "META_REALIZEPALETTE"},    {0x00F7, "META_CREATEPALETTE"},
    {0x0104, "META_SETROP2"},           {0x012A, "META_INVERTREGION"},
    {0x012C, "META_SELECTCLIPREGION"},  {0x0220, "META_OFFSETCLIPRGN"},
    {0x0234, "META_SELECTPALETTE"},     {0x0415, "META_EXCLUDECLIPRECT"},
    {0x0416, "META_INTERSECTCLIPRECT"}, {0x0419, "META_FLOODFILL"},
    {0x0548, "META_EXTFLOODFILL"},      {0x0626, "META_ESCAPE"},
    {0x06FF, "META_CREATEREGION"},      {0x0922, "META_BITBLT"},
    {0x0940, "META_DIBBITBLT"},         {0x0B23, "META_STRETCHBLT"},
    {0x0B41, "META_DIBSTRETCHBLT"},     {0x0D33, "META_SETDIBTODEV"},
    {0x0F43, "META_STRETCHDIB"},
};

constexpr TypeName kEnhancedNames[] = {
    {20, "EMR_SETROP2"},         {26, "EMR_OFFSETCLIPRGN"},     {28, "EMR_SETMETARGN"},
    {29, "EMR_EXCLUDECLIPRECT"}, {30, "EMR_INTERSECTCLIPRECT"}, {48, "EMR_SELECTPALETTE"},
    {49, "EMR_CREATEPALETTE"},   {52, "EMR_REALIZEPALETTE"},    {53, "EMR_EXTFLOODFILL"},
    {67, "EMR_SELECTCLIPPATH"},  {70, "EMR_GDICOMMENT"},        {75, "EMR_EXTSELECTCLIPRGN"},
    {76, "EMR_BITBLT"},          {77, "EMR_STRETCHBLT"},        {78, "EMR_MASKBLT"},
    {79, "EMR_PLGBLT"},          {80, "EMR_SETDIBITSTODEVICE"}, {81, "EMR_STRETCHDIBITS"},
    {98, "EMR_SETICMMODE"},      {114, "EMR_ALPHABLEND"},       {116, "EMR_TRANSPARENTBLT"},
    {118, "EMR_GRADIENTFILL"},
};

std::string typeName(int32_t format, int32_t type) {
    char buffer[32];
    if (format == VEC_FORMAT_EMF) {
        for (const TypeName& t : kEnhancedNames) {
            if (t.type == type) return t.name;
        }
        std::snprintf(buffer, sizeof buffer, "type %d", static_cast<int>(type));
    } else {
        for (const TypeName& t : kWindowsNames) {
            if (t.type == type) return t.name;
        }
        std::snprintf(buffer, sizeof buffer, "function 0x%04X", static_cast<unsigned>(type));
    }
    return buffer;
}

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
        LoadedMetafile metafile;
        if (!metafileFromBytes(bytes, path, &metafile, &outcome.error)) return outcome;
        outcome.readable = true;
        outcome.status = metafile.enhanced != nullptr
                             ? Ko_VecConvertFromEMF(screen, drawing, metafile.enhanced)
                             : Ko_VecConvertFromWMF(screen, drawing, metafile.windows);
        return outcome;
    }
    outcome.readable = true;
    VecImportOptions options;
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.referenceDC = screen;
    outcome.report.size = sizeof outcome.report;
    outcome.status = Ko_VecImportMetafile(drawing, bytes.data(), static_cast<int32_t>(bytes.size()),
                                          &options, &outcome.report);
    return outcome;
}

std::string describeReport(const VecImportReport& r) {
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
    for (const VecRecordCount& c : r.passedOverTypes) {
        if (c.count == 0) break;
        std::snprintf(line, sizeof line, "passed:   %d x %s\n", static_cast<int>(c.count),
                      typeName(r.format, c.type).c_str());
        text += line;
    }
    std::snprintf(line, sizeof line,
                  "frame:    (%ld, %ld)-(%ld, %ld), %s; %.0f x %.0f in the drawing\n", r.frame.left,
                  r.frame.top, r.frame.right, r.frame.bottom, frameName(r.frameKind), r.viewWidth,
                  r.viewHeight);
    text += line;
    return text;
}
