// folder_files.h: the files of the folder modes: the metafiles of an input folder, found by
// their bytes or their names, and outputs written whole into an output folder.
#ifndef KOVEC_TOOLS_RENDER_FOLDER_FILES_H
#define KOVEC_TOOLS_RENDER_FOLDER_FILES_H

#include <cstdint>
#include <string>
#include <vector>

struct FolderFile {
    std::string path;  // the folder as given, then the file's name inside it
    std::string name;  // relative to the folder, with '/' between folders
};

struct FolderListing {
    // Files whose first bytes are a metafile's, or whose names end in .wmf or .emf (these may
    // turn out to be no metafile), in name order.
    std::vector<FolderFile> metafiles;
    int32_t others = 0;  // the files passed over: by neither their bytes nor their names metafiles
};

// The metafiles of `folder` and, with `recursive`, of the folders below it, leaving out the
// folder `skip` (the output folder, given as a full path) wherever it lies. False with a one-line
// reason when the folder cannot be listed.
bool listMetafiles(const std::string& folder, bool recursive, const std::string& skip,
                   FolderListing* listing, std::string* error);

// The name in lower case, as the platform compares names.
std::string lowercase(std::string name);

// True when two full paths name the same file, as the platform compares names.
bool samePath(const std::string& a, const std::string& b);

// The full path of a file or folder, which need not exist.
std::string fullPath(const std::string& path);

// `folder` joined with a relative name whose folders are separated by '/'.
std::string pathInFolder(const std::string& folder, const std::string& name);

// Writes the bytes whole to `path`, making the folders it lies in as needed: through a file
// beside it that takes its name only once complete, so that a failure leaves neither a part of
// the file nor a folder made for it. False with a one-line reason.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string* error);

#endif
