// folder_files.h: the files of the folder modes: the metafiles of an input folder, found by
// their bytes or their names, and outputs written whole into an output folder.
#ifndef KOVEC_TOOLS_RENDER_FOLDER_FILES_H
#define KOVEC_TOOLS_RENDER_FOLDER_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/file_system.h"

struct FolderFile {
    std::string path;  // the folder as given, then the file's name inside it
    std::string name;  // relative to the folder, with '/' between folders
};

struct FolderListing {
    // Files whose first bytes are a metafile's, or whose names end in .wmf or .emf (these may
    // turn out to be no metafile), in name order.
    std::vector<FolderFile> metafiles;
    int32_t others = 0;   // the files passed over: by neither their bytes nor their names metafiles
    int32_t folders = 0;  // the folders below it passed over, without `recursive`
};

// The metafiles of `folder` and, with `recursive`, of the folders below it, leaving out the
// folder `skip` (the output folder, given as a full path) wherever it lies. False with a one-line
// reason when the folder cannot be listed.
bool listMetafiles(const std::string& folder, bool recursive, const std::string& skip,
                   FolderListing* listing, std::string* error);

// The lines that say what the listing passed over: files that are no metafiles, and the folders
// below it without --recursive.
void printPassedOver(std::FILE* out, const FolderListing& listing);

// The name in lower case.
std::string lowercase(std::string name);

// `folder` joined with a relative name whose folders are separated by '/'.
std::string pathInFolder(const std::string& folder, const std::string& name);

// Makes the folder (and those it lies in) as needed and tries a file in it, so that a batch
// that could write nothing stops before it starts. `made` is set when the folder itself was made
// here. False with a one-line reason, leaving no folder made.
bool checkOutputFolder(const std::string& folder, bool* made, std::string* error);

// Writes the bytes whole to `path`, making the folders it lies in as needed: through a file
// beside it that takes its name only once complete, so that a failure leaves neither a part of
// the file nor a folder made for it. False with a one-line reason.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string* error);

#endif
