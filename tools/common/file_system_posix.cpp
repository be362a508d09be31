// file_system_posix.cpp: files and folders through the POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "common/file_system.h"

// Answers questions about files and folders through single POSIX calls, keeping no state between
// them and reducing failures to a plain result. The kind of a path comes from stat, which follows
// links, so a link leading nowhere counts as missing, as does a path stat cannot reach. Listing a
// folder falls back on that same answer for entries whose type is not told. Full paths are worked
// out on the text alone, and comparison is byte for byte.
PathKind pathKind(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return PathKind::missing;
    return S_ISDIR(status.st_mode) ? PathKind::folder : PathKind::file;
}

bool folderEntries(const std::string& folder, std::vector<FolderEntry>* entries) {
    entries->clear();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return false;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Links and file systems that do not tell the type are asked about what they name.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            isFolder = pathKind(folder + "/" + name) == PathKind::folder;
        entries->push_back(FolderEntry{name, isFolder});
    }
    closedir(listing);
    return true;
}

bool makeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0777) == 0;
}

void removeFolder(const std::string& path) {
    rmdir(path.c_str());
}

bool renameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

bool canWriteInto(const std::string& folder) {
    const std::string probe = folder + "/.kovec-write-check";
    // O_EXCL makes the open fail on an existing name, so the unlink below removes only a file made
    // here.
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (file < 0) return false;
    close(file);
    unlink(probe.c_str());
    return true;
}

// The path made absolute and "." and ".." taken out by name alone, as the folder need not exist.
std::string fullPath(const std::string& path) {
    std::string whole = path;
    if (whole.empty() || whole[0] != '/') {
        std::vector<char> here(4096);
        // Without a current folder the path goes back as it came, still relative.
        if (getcwd(here.data(), here.size()) == nullptr) return path;
        whole = std::string(here.data()) + "/" + whole;
    }
    std::vector<std::string> parts;
    size_t at = 0;
    // The bound includes the size itself: after a trailing slash one last, empty part is read and
    // dropped. "/a/./b/../c/" leaves a and c, giving "/a/c".
    while (at <= whole.size()) {
        size_t end = whole.find('/', at);
        if (end == std::string::npos) end = whole.size();
        const std::string part = whole.substr(at, end - at);
        if (part == "..") {
            // At the root ".." has nothing to take away, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

bool samePath(const std::string& a, const std::string& b) {
    return a == b;
}

std::string nameKey(const std::string& name) {
    return name;
}

char pathSeparator() {
    return '/';
}

bool isRoot(const std::string& path) {
    return path.empty();
}
