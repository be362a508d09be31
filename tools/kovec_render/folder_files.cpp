// folder_files.cpp: folder walks and whole-file writes over the platform's file calls
// (common/file_system.h).
#include "kovec_render/folder_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/metafile_bytes.h"

namespace {

// Enough of a file to tell a metafile by: an enhanced metafile's header record, or a placeable
// header and a Windows metafile's header.
constexpr size_t kHeadBytes = 88;

// A file shorter than the limit gives just the bytes it has, and one that cannot be opened gives
// none.
std::vector<unsigned char> head(const std::string& path) {
    std::vector<unsigned char> bytes(kHeadBytes);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    bytes.resize(f != nullptr ? std::fread(bytes.data(), 1, bytes.size(), f) : 0);
    if (f != nullptr) std::fclose(f);
    return bytes;
}

// The last four characters are compared in lower case, so `PLAN.WMF` counts, while a name shorter
// than four cannot match.
bool hasMetafileName(const std::string& name) {
    const std::string extension = name.size() >= 4 ? lowercase(name.substr(name.size() - 4)) : "";
    return extension == ".wmf" || extension == ".emf";
}

// Folders nested deeper than this are taken for a link that leads back up.
constexpr int kDeepest = 64;

// Files are listed as they are met, and subfolders are gathered and walked afterwards. `prefix`
// carries the path below the starting folder: inside `a`, the file `b.wmf` is named `a/b.wmf`.
bool walk(const std::string& folder, const std::string& prefix, bool recursive,
          const std::string& skip, int depth, FolderListing* listing) {
    std::vector<FolderEntry> entries;
    if (!folderEntries(folder, &entries)) return false;
    std::vector<std::string> folders;
    for (const FolderEntry& entry : entries) {
        const std::string path = pathInFolder(folder, entry.name);
        if (entry.folder) {
            // This comes before the count, so the skipped folder is not reported as passed over
            // either.
            if (samePath(fullPath(path), skip)) continue;
            if (!recursive) {
                ++listing->folders;
            } else if (depth < kDeepest) {
                // The starting folder has depth 0, so a folder at depth 64 is still listed, but
                // those inside it are left out without being counted.
                folders.push_back(entry.name);
            }
        } else if (hasMetafileName(entry.name) ||
                   metafileFormat(head(path)) != MetafileFormat::unknown) {
            // The name is tested first, so a file is opened only when its name does not settle the
            // matter.
            listing->metafiles.push_back(FolderFile{path, prefix + entry.name});
        } else {
            ++listing->others;
        }
    }
    // The result is not used: a subfolder that cannot be read is left out and the rest still
    // listed. Only the starting folder can make the listing fail.
    for (const std::string& name : folders)
        walk(pathInFolder(folder, name), prefix + name + "/", recursive, skip, depth + 1, listing);
    return true;
}

// The folders to make for `path`, outermost first: those of its folders that do not exist.
std::vector<std::string> missingFolders(const std::string& path) {
    // The last part of `path` is taken for a file name and is not returned. For `out/a/b.wmf` with
    // only `out` present, the first cut gives `out/a`, which is missing, the second gives `out`,
    // which ends the climb, and the result is `out/a` alone.
    std::vector<std::string> missing;
    std::string folder = path;
    while (true) {
        const size_t cut = folder.find_last_of("\\/");
        if (cut == std::string::npos || cut == 0 || isRoot(folder.substr(0, cut))) break;
        folder.resize(cut);
        // Anything that exists ends the climb, a file included; making a folder below that file
        // then fails in the caller.
        if (pathKind(folder) != PathKind::missing) break;
        missing.insert(missing.begin(), folder);
    }
    return missing;
}

}  // namespace

bool listMetafiles(const std::string& folder, bool recursive, const std::string& skip,
                   FolderListing* listing, std::string* error) {
    *listing = FolderListing{};
    if (pathKind(folder) != PathKind::folder || !walk(folder, "", recursive, skip, 0, listing)) {
        *error = "cannot read the folder '" + folder + "'";
        return false;
    }
    // Sorting makes the result independent of the order the platform lists entries in. Names
    // compare byte by byte, so capitals come before small letters.
    std::sort(listing->metafiles.begin(), listing->metafiles.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    return true;
}

void printPassedOver(std::FILE* out, const FolderListing& listing) {
    if (listing.others > 0)
        std::fprintf(out, "passed over %d file(s) that are not metafiles\n", listing.others);
    if (listing.folders > 0) {
        std::fprintf(out, "passed over %d folder(s) below it (--recursive converts them too)\n",
                     listing.folders);
    }
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lowercase(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    const char separator = pathSeparator();
    std::string path = folder;
    // An empty folder gets no separator, since one would turn the relative name into a path from
    // the root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += separator;
    for (char c : name) path += c == '/' ? separator : c;
    return path;
}

bool checkOutputFolder(const std::string& folder, bool* made, std::string* error) {
    *made = false;
    // missingFolders leaves out the last part of its path, so a file name is added to get the
    // folder itself into the list.
    std::vector<std::string> folders = missingFolders(pathInFolder(folder, "x"));
    // Counts the folders made here. On failure they are removed in reverse, innermost first,
    // because a folder must be empty to be removed.
    size_t count = 0;
    while (count < folders.size() && makeFolder(folders[count])) ++count;
    const PathKind kind = pathKind(folder);
    // The order matters: writing is tried only once the folders are made and the path proves to be
    // a folder.
    const bool writable =
        count == folders.size() && kind == PathKind::folder && canWriteInto(folder);
    if (writable) {
        *made = !folders.empty();
        return true;
    }
    while (count > 0) removeFolder(folders[--count]);
    *error = kind == PathKind::file
                 ? "cannot write into '" + folder + "': it is a file, not a folder"
                 : "cannot write into the folder '" + folder + "'";
    return false;
}

bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string* error) {
    const std::vector<std::string> folders = missingFolders(path);
    size_t made = 0;
    while (made < folders.size() && makeFolder(folders[made])) ++made;
    // The partial file lies in the target's own folder, so taking the final name is a rename
    // within one folder, not a copy between volumes.
    const std::string partial = path + ".partial";
    bool written = made == folders.size() && writeFile(partial, bytes.data(), bytes.size());
    if (written && !renameOver(partial, path)) {
        // The partial file has to go before the folders made above, which could not be removed
        // while it lies in one of them.
        removeFile(partial);
        written = false;
    }
    if (written) return true;
    while (made > 0) removeFolder(folders[--made]);
    *error = "cannot write '" + path + "'";
    return false;
}
