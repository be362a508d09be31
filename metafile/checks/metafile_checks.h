// metafile_checks.h: walks over the bytes of a Windows metafile and of an enhanced metafile,
// made before the platform enumerates or converts them. Neither the enumeration nor the
// conversion guards every size, count and offset of a record, so a metafile is handed to them
// only when every record lies inside the file and every part of a record inside the record.
// The checks are plain functions over a byte range and call nothing of the platform.
#ifndef KOVEC_METAFILE_CHECKS_METAFILE_CHECKS_H
#define KOVEC_METAFILE_CHECKS_METAFILE_CHECKS_H

#include <cstddef>
#include <cstdint>

namespace vec {

// A Windows metafile as its bits read: an 18-byte header of 9 words with type 1 (memory) or 2
// (disk) and version 0x0100 or 0x0300, then records of at least 3 words (a 32-bit size in
// words and a 16-bit function), each inside the bytes, up to and including the end record
// (function 0), which must be there.
bool vecWindowsMetafileIsSound(const uint8_t* bytes, size_t count);

// An enhanced metafile as its bits read: a header record (type 1, at least 88 bytes, the
// " EMF" signature, nBytes equal to `count`), then records whose sizes are multiples of 4, at
// least 8 and inside the file, of known types only, each at least as long as its fixed part,
// every count times its element size and every offset plus its length inside the record (with
// no 32-bit wrap), every object index inside the header's handle table, to the end of the
// file (the enumeration goes on past an end record); an end record must be among them.
bool vecEnhancedMetafileIsSound(const uint8_t* bytes, size_t count);

}  // namespace vec

#endif
