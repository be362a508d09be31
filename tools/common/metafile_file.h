// metafile_file.h: reading a metafile from disk for the tools: a Windows metafile with or
// without its 22-byte placeable header, or an enhanced metafile.
#ifndef KOVEC_TOOLS_METAFILE_FILE_H
#define KOVEC_TOOLS_METAFILE_FILE_H

#include <windows.h>

#include <string>

struct LoadedMetafile {
    HMETAFILE windows = nullptr;      // set for a Windows metafile
    HENHMETAFILE enhanced = nullptr;  // set for an enhanced metafile
    ~LoadedMetafile();
    const char* kind() const {
        return enhanced != nullptr ? "enhanced metafile" : "Windows metafile";
    }
};

// Loads `path`; on failure returns false and a one-line reason in `error`.
bool loadMetafile(const std::string& path, LoadedMetafile* out, std::string* error);

// Writes `bytes` to `path`; false on failure.
bool writeFile(const std::string& path, const void* bytes, size_t size);

#endif
