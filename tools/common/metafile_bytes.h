// metafile_bytes.h: a metafile file's bytes for the tools: read whole, told apart by their
// headers (a Windows metafile with or without its 22-byte placeable header, or an enhanced
// metafile), and files written back.
#ifndef KOVEC_TOOLS_METAFILE_BYTES_H
#define KOVEC_TOOLS_METAFILE_BYTES_H

#include <cstddef>
#include <string>
#include <vector>

enum class MetafileFormat { unknown, windows, enhanced };

// What the bytes of a metafile file hold. For a Windows metafile, `recordsStart` (when given)
// is where its own header begins: 22 after a placeable header, else 0.
MetafileFormat metafileFormat(const std::vector<unsigned char>& bytes,
                              size_t* recordsStart = nullptr);

// The whole file; on failure false and a one-line reason in `error`.
bool readFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* error);

// Writes `bytes` to `path`; false on failure.
bool writeFile(const std::string& path, const void* bytes, size_t size);

#endif
