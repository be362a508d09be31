// windows_metafile_check.cpp: the walk over a Windows metafile's bytes. It follows the record
// chain as the enumeration does (each record starts where the last one's size in words ends)
// and stops where the enumeration stops, at the end record.
#include "metafile/checks/metafile_checks.h"

#include <cstdint>

#include "metafile/metafile_bytes.h"
#include "metafile/wmf_record_types.h"

namespace vec {
namespace {

using namespace wmf;

constexpr size_t kHeaderBytes = 18;
constexpr uint16_t kHeaderWords = 9;
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kDiskMetafile = 2;
constexpr uint16_t kVersion1 = 0x0100;
constexpr uint16_t kVersion3 = 0x0300;

}  // namespace

bool vecWindowsMetafileIsSound(const uint8_t* bytes, size_t count) {
    // The byte reader's spans are 32-bit; no metafile the platform plays is larger.
    if (bytes == nullptr || count < kHeaderBytes || count > UINT32_MAX) return false;
    const Bytes file(bytes, static_cast<uint32_t>(count));
    const uint16_t type = file.u16(0);
    if (type != kMemoryMetafile && type != kDiskMetafile) return false;
    if (file.u16(2) != kHeaderWords) return false;
    const uint16_t version = file.u16(4);
    if (version != kVersion1 && version != kVersion3) return false;

    size_t offset = kHeaderBytes;
    for (;;) {
        const size_t left = count - offset;
        // Not even a record's size and function left: the end record is missing.
        if (left < kRecordHeaderBytes) return false;
        const uint32_t words = file.u32(offset);
        // Compared in words, so that a size whose byte count wraps in 32 bits is caught too.
        if (words < kSmallestRecordWords || words > left / 2) return false;
        if (file.u16(offset + 4) == kEof) return true;
        offset += static_cast<size_t>(words) * 2;
    }
}

}  // namespace vec
