// metafile_file.cpp: the platform's metafile of a file's bytes. A placeable header is stripped;
// the system reads the rest.
#include "common/metafile_file.h"

#include <cstdint>

namespace {

// Turns the bytes of a metafile into a system handle, held by a LoadedMetafile that deletes it
// when destroyed. The format decides which of the two handles is set, and failures leave a
// one-line reason. Loading from disk is reading followed by the same conversion.
constexpr unsigned char kMemoryType = 1;
constexpr unsigned char kDiskType = 2;

}  // namespace

LoadedMetafile::~LoadedMetafile() {
    if (windows != nullptr) DeleteMetaFile(windows);
    if (enhanced != nullptr) DeleteEnhMetaFile(enhanced);
}

bool metafileFromBytes(const std::vector<unsigned char>& bytes, const std::string& name,
                       LoadedMetafile* out, std::string* error) {
    size_t start = 0;
    switch (metafileFormat(bytes, &start)) {
        case MetafileFormat::enhanced:
            out->enhanced = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
            break;
        case MetafileFormat::windows: {
            // The system takes only the memory type and whole words.
            std::vector<unsigned char> bits(bytes.begin() + static_cast<ptrdiff_t>(start),
                                            bytes.end());
            // The first two bytes can be read without a size check, because metafileFormat has
            // already required 18 bytes from `start`.
            if (bits[0] == kDiskType && bits[1] == 0) bits[0] = kMemoryType;
            // Clearing the lowest bit rounds down to an even size: 101 bytes become 100.
            bits.resize(bits.size() & ~size_t{1});
            out->windows = SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data());
            break;
        }
        case MetafileFormat::unknown:
            *error = "'" + name + "' is not a metafile";
            return false;
    }
    // One test serves both formats, since each case above sets its own handle and a refusal by the
    // system leaves it null.
    if (out->windows == nullptr && out->enhanced == nullptr) {
        *error = "'" + name + "' is not a metafile the system can read";
        return false;
    }
    return true;
}

bool loadMetafile(const std::string& path, LoadedMetafile* out, std::string* error) {
    std::vector<unsigned char> bytes;
    return readFile(path, &bytes, error) && metafileFromBytes(bytes, path, out, error);
}
