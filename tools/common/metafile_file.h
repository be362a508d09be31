// metafile_file.h: reading a metafile from disk for the tools: a Windows metafile with or
// without its 22-byte placeable header, or an enhanced metafile, told apart by their headers.
#ifndef KOVEC_TOOLS_METAFILE_FILE_H
#define KOVEC_TOOLS_METAFILE_FILE_H

#include <windows.h>

#include <string>
#include <vector>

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

enum class MetafileFormat { unknown, windows, enhanced };

// What the bytes of a metafile file hold. For a Windows metafile, `recordsStart` (when given)
// is where its own header begins: 22 after a placeable header, else 0.
MetafileFormat metafileFormat(const std::vector<unsigned char>& bytes,
                              size_t* recordsStart = nullptr);

// The platform's metafile of a file's bytes, as the platform reads one from disk: a placeable
// header is stripped and a file's disk type becomes the memory type. On failure returns false
// and a one-line reason about `name` in `error`.
bool metafileFromBytes(const std::vector<unsigned char>& bytes, const std::string& name,
                       LoadedMetafile* out, std::string* error);

// The whole file; on failure false and a one-line reason in `error`.
bool readFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* error);

// Loads `path`; on failure returns false and a one-line reason in `error`.
bool loadMetafile(const std::string& path, LoadedMetafile* out, std::string* error);

// Writes `bytes` to `path`; false on failure.
bool writeFile(const std::string& path, const void* bytes, size_t size);

#endif
