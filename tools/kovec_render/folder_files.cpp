// folder_files.cpp: folder walks and whole-file writes through the platform's file functions.
#include "kovec_render/folder_files.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/metafile_file.h"

namespace {

// Enough of a file to tell a metafile by: an enhanced metafile's header record, or a placeable
// header and a Windows metafile's header.
constexpr size_t kHeadBytes = 88;

std::vector<unsigned char> head(const std::string& path) {
    std::vector<unsigned char> bytes(kHeadBytes);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    bytes.resize(f != nullptr ? std::fread(bytes.data(), 1, bytes.size(), f) : 0);
    if (f != nullptr) std::fclose(f);
    return bytes;
}

bool hasMetafileName(const std::string& name) {
    const std::string extension = name.size() >= 4 ? lowercase(name.substr(name.size() - 4)) : "";
    return extension == ".wmf" || extension == ".emf";
}

// Folders nested deeper than this are taken for a link that leads back up.
constexpr int kDeepest = 64;

bool walk(const std::string& folder, const std::string& prefix, bool recursive,
          const std::string& skip, int depth, FolderListing* listing) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pathInFolder(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    std::vector<std::string> folders;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string path = pathInFolder(folder, name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (samePath(fullPath(path), skip)) continue;
            if (!recursive) {
                ++listing->folders;
            } else if (depth < kDeepest) {
                folders.push_back(name);
            }
        } else if (hasMetafileName(name) || metafileFormat(head(path)) != MetafileFormat::unknown) {
            listing->metafiles.push_back(FolderFile{path, prefix + name});
        } else {
            ++listing->others;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    for (const std::string& name : folders)
        walk(pathInFolder(folder, name), prefix + name + "/", recursive, skip, depth + 1, listing);
    return true;
}

// The folders to make for `path`, outermost first: those of its folders that do not exist.
std::vector<std::string> missingFolders(const std::string& path) {
    std::vector<std::string> missing;
    std::string folder = path;
    while (true) {
        const size_t cut = folder.find_last_of("\\/");
        if (cut == std::string::npos || cut == 0 || folder[cut - 1] == ':') break;
        folder.resize(cut);
        const DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) break;
        missing.insert(missing.begin(), folder);
    }
    return missing;
}

}  // namespace

bool listMetafiles(const std::string& folder, bool recursive, const std::string& skip,
                   FolderListing* listing, std::string* error) {
    *listing = FolderListing{};
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !walk(folder, "", recursive, skip, 0, listing)) {
        *error = "cannot read the folder '" + folder + "'";
        return false;
    }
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

bool samePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                          b.c_str(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::string lowercase(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::string fullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = n > 0 && n < sizeof full ? std::string(full, n) : path;
    while (result.size() > 3 && (result.back() == '\\' || result.back() == '/')) result.pop_back();
    return result;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    for (char c : name) path += c == '/' ? '\\' : c;
    return path;
}

bool checkOutputFolder(const std::string& folder, bool* made, std::string* error) {
    *made = false;
    std::vector<std::string> folders = missingFolders(pathInFolder(folder, "x"));
    size_t count = 0;
    while (count < folders.size() && CreateDirectoryA(folders[count].c_str(), nullptr)) ++count;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    bool writable = count == folders.size() && attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (writable) {
        HANDLE probe = CreateFileA(pathInFolder(folder, ".kovec-write-check").c_str(),
                                   GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        writable = probe != INVALID_HANDLE_VALUE;
        if (writable) CloseHandle(probe);
    }
    if (writable) {
        *made = !folders.empty();
        return true;
    }
    while (count > 0) RemoveDirectoryA(folders[--count].c_str());
    *error = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? "cannot write into '" + folder + "': it is a file, not a folder"
                 : "cannot write into the folder '" + folder + "'";
    return false;
}

bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string* error) {
    const std::vector<std::string> folders = missingFolders(path);
    size_t made = 0;
    while (made < folders.size() && CreateDirectoryA(folders[made].c_str(), nullptr)) ++made;
    const std::string partial = path + ".partial";
    bool written = made == folders.size() && writeFile(partial, bytes.data(), bytes.size());
    if (written && !MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(partial.c_str());
        written = false;
    }
    if (written) return true;
    while (made > 0) RemoveDirectoryA(folders[--made].c_str());
    *error = "cannot write '" + path + "'";
    return false;
}
