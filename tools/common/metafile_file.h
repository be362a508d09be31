// metafile_file.h: reading a metafile from disk for the tools: a Windows metafile with or
// without its 22-byte placeable header, or an enhanced metafile, told apart by their headers.
#ifndef KOVEC_TOOLS_METAFILE_FILE_H
#define KOVEC_TOOLS_METAFILE_FILE_H

#include <windows.h>

#include <string>
#include <vector>

#include "common/metafile_bytes.h"

struct LoadedMetafile {
    HMETAFILE windows = nullptr;      // set for a Windows metafile
    HENHMETAFILE enhanced = nullptr;  // set for an enhanced metafile
    LoadedMetafile() = default;
    LoadedMetafile(const LoadedMetafile&) = delete;
    LoadedMetafile& operator=(const LoadedMetafile&) = delete;
    ~LoadedMetafile();
    const char* kind() const {
        return enhanced != nullptr ? "enhanced metafile" : "Windows metafile";
    }
};

// The platform's metafile of a file's bytes, as the platform reads one from disk: a placeable
// header is stripped and a file's disk type becomes the memory type. On failure returns false
// and a one-line reason about `name` in `error`.
bool metafileFromBytes(const std::vector<unsigned char>& bytes, const std::string& name,
                       LoadedMetafile* out, std::string* error);

// Loads `path`; on failure returns false and a one-line reason in `error`.
bool loadMetafile(const std::string& path, LoadedMetafile* out, std::string* error);

#endif
