// file_system_win.cpp: files and folders through the Windows file functions.
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "common/file_system.h"

// Looks up, lists, creates, renames and deletes files and folders through the ANSI Windows calls,
// and compares paths as text. The functions share no state, and each call goes straight to the
// system. Failures come back as plain values without a reason, and the two removing functions drop
// their result, so a caller that must know has to ask pathKind afterwards.
PathKind pathKind(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file;
}

bool folderEntries(const std::string& folder, std::vector<FolderEntry>* entries) {
    entries->clear();
    std::string pattern = folder;
    // "data" becomes "data\*" and "C:\" becomes "C:\*"; an empty folder leaves "*", which lists
    // the current directory.
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::string name = found.cFileName;
        // In a do-while loop, continue jumps to the condition, so FindNextFileA still advances the
        // search.
        if (name == "." || name == "..") continue;
        entries->push_back(
            FolderEntry{name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

bool makeFolder(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

void removeFolder(const std::string& path) {
    RemoveDirectoryA(path.c_str());
}

bool renameOver(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void removeFile(const std::string& path) {
    DeleteFileA(path.c_str());
}

bool canWriteInto(const std::string& folder) {
    std::string probe = folder;
    if (!probe.empty() && probe.back() != '\\' && probe.back() != '/') probe += '\\';
    probe += ".kovec-write-check";
    // CREATE_NEW fails if the name already exists, so no existing file is overwritten, and the
    // delete-on-close flag makes CloseHandle remove the probe.
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string fullPath(const std::string& path) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // The call returns 0 on failure and the needed size when the buffer is too small; in both
    // cases the path is kept as given.
    std::string result = n > 0 && n < sizeof full ? std::string(full, n) : path;
    while (result.size() > 3 && (result.back() == '\\' || result.back() == '/')) result.pop_back();
    return result;
}

bool samePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                          b.c_str(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::string nameKey(const std::string& name) {
    std::string key = name;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

char pathSeparator() {
    return '\\';
}

bool isRoot(const std::string& path) {
    return path.empty() || path.back() == ':';
}
