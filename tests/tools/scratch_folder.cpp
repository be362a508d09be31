// scratch_folder.cpp: the scratch folder through the platform's file functions.
#include "tools/scratch_folder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "support/temp_file.h"
#include "tools/tool_run.h"

namespace {

// Tells apart the folders made within one process; the process id in the name tells apart
// processes running side by side.
int counter = 0;

// Empties the folder depth first, because RemoveDirectoryA removes only empty directories. For a
// folder that does not exist the calls simply fail, which the constructor relies on.
void removeAll(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would lead the recursion back into this folder or up
            // into its parent.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeAll(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// Adds names relative to the first folder, with forward slashes, such as "a/b.txt". Directories
// are only walked through, so an empty one leaves no trace in the list.
void listAll(const std::string& folder, const std::string& prefix, std::vector<std::string>* out) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            listAll(folder + "\\" + name, prefix + name + "/", out);
        } else {
            out->push_back(prefix + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

ScratchFolder::ScratchFolder()
    : path_(tempDirectory() + "kovec-folder-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++)) {
    // Process ids are reused, so a folder of this name may remain from an earlier run.
    removeAll(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    removeAll(path_);
}

std::string ScratchFolder::path(const std::string& name) const {
    std::string path = path_ + "\\" + name;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void ScratchFolder::file(const std::string& name, const std::string& bytes) const {
    const std::string full = path(name);
    // Creates the parents from the outside in: "a/b/c.txt" makes a, then a\b. A parent that
    // already exists just makes the call fail.
    for (size_t at = full.find('\\', path_.size() + 1); at != std::string::npos;
         at = full.find('\\', at + 1)) {
        CreateDirectoryA(full.substr(0, at).c_str(), nullptr);
    }
    // Binary mode writes line ends unchanged.
    std::FILE* f = std::fopen(full.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// True for directories as well as files.
bool ScratchFolder::has(const std::string& name) const {
    return GetFileAttributesA(path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ScratchFolder::read(const std::string& name) const {
    return fileBytes(path(name));
}

std::vector<std::string> ScratchFolder::files() const {
    std::vector<std::string> all;
    listAll(path_, "", &all);
    // The search order depends on the file system, so sorting gives callers a stable list.
    std::sort(all.begin(), all.end());
    return all;
}
