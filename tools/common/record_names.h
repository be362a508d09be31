// record_names.h: what a metafile record is called, for the records the import passed over.
#ifndef KOVEC_TOOLS_RECORD_NAMES_H
#define KOVEC_TOOLS_RECORD_NAMES_H

#include <cstdint>
#include <string>

// The record's name (META_EXTTEXTOUT, EMR_GDICOMMENT), or its number where it has none: a
// Windows metafile record by its function, an enhanced metafile record by its type.
std::string recordName(bool enhanced, int32_t type);

#endif
