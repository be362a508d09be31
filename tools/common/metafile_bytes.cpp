// metafile_bytes.cpp: recognising metafiles by their headers. The placeable header, which other
// programs put before a Windows metafile to give its size, is recognised by its key.
#include "common/metafile_bytes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/file_system.h"

namespace {

// Tells metafile formats apart by a few header fields and moves whole files between disk and
// memory. metafileFormat tries the enhanced header first, then skips a placeable header if its key
// is there and checks the Windows header behind it. The byte readers do no bounds checks, so each
// caller tests the size before reading.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableSize = 22;
constexpr uint32_t kEnhancedSignature = 0x464D4520u;  // " EMF"
constexpr uint16_t kMemoryType = 1;
constexpr uint16_t kDiskType = 2;

uint32_t dword(const std::vector<unsigned char>& b, size_t at) {
    // The top byte is cast before its shift, because as an int a value of 0x80 or more would reach
    // the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t word(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool isWindowsMetafile(const std::vector<unsigned char>& b, size_t at) {
    // A Windows metafile header is 9 words, or 18 bytes; behind a placeable header the data must
    // therefore hold at least 22 + 18 = 40 bytes.
    if (b.size() < at + 18) return false;
    uint16_t type = word(b, at), headerWords = word(b, at + 2), version = word(b, at + 4);
    return (type == kMemoryType || type == kDiskType) && headerWords == 9 &&
           (version == 0x100 || version == 0x300);
}

bool isEnhancedMetafile(const std::vector<unsigned char>& b) {
    return b.size() >= 88 && dword(b, 0) == 1 /* EMR_HEADER */ &&
           dword(b, 40) == kEnhancedSignature;
}

}  // namespace

MetafileFormat metafileFormat(const std::vector<unsigned char>& bytes, size_t* recordsStart) {
    if (isEnhancedMetafile(bytes)) return MetafileFormat::enhanced;
    const size_t start = bytes.size() >= 4 && dword(bytes, 0) == kPlaceableKey ? kPlaceableSize : 0;
    if (!isWindowsMetafile(bytes, start)) return MetafileFormat::unknown;
    if (recordsStart != nullptr) *recordsStart = start;
    return MetafileFormat::windows;
}

bool readFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* error) {
    if (pathKind(path) == PathKind::folder) {
        *error = "'" + path + "' is a folder, not a metafile (--batch converts a folder)";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    unsigned char chunk[65536];
    size_t got;
    // Appends to what the vector already holds, so callers pass an empty one.
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + got);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const void* bytes, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes, 1, size, f) == size;
    // fclose stands first in the condition so that it runs even after a short write. It also
    // flushes the buffer, so a full disk may show up only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}
