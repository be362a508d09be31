// metafile_import.h: a metafile file brought into a drawing for the tools: by the library's
// faithful import of its bytes (the default), measuring text in the screen's device context,
// or by the specified import of the platform's metafile when asked.
#ifndef KOVEC_TOOLS_METAFILE_IMPORT_H
#define KOVEC_TOOLS_METAFILE_IMPORT_H

#include <windows.h>

#include <string>
#include <vector>

#include "common/faithful_import.h"
#include "kovec.h"

enum class ImportChoice { faithful, specified };

struct ImportOutcome {
    bool readable = false;   // the file was read and is a metafile
    int32_t status = 0;      // the import's result
    std::string kind;        // "Windows metafile" or "enhanced metafile"
    std::string error;       // a one-line reason when not readable
    VecImportReport report;  // filled by the faithful import; size 0 otherwise
};

// Imports `path` into `drawing`, which holds nothing. `screen` is the reference device context.
ImportOutcome importMetafileFile(const std::string& path, ImportChoice choice, HDC screen,
                                 VecHandle* drawing);

// The report as lines of text: the format, the records and what became of them, the types
// passed over most, and the frame.
std::string describeReport(const VecImportReport& report);

#endif
