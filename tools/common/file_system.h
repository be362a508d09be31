// file_system.h: the few calls on files and folders the tools make beyond the C library, one
// source for each platform (file_system_win.cpp, file_system_posix.cpp). Names are compared as
// the platform compares them: without case on Windows, byte for byte elsewhere.
#ifndef KOVEC_TOOLS_FILE_SYSTEM_H
#define KOVEC_TOOLS_FILE_SYSTEM_H

#include <string>
#include <vector>

enum class PathKind { missing, file, folder };

// What the path names; a link is taken for what it leads to.
PathKind pathKind(const std::string& path);

struct FolderEntry {
    std::string name;
    bool folder = false;
};

// The files and folders of `folder`, without "." and "..", in the order the system gives them.
// False when it cannot be listed.
bool folderEntries(const std::string& folder, std::vector<FolderEntry>* entries);

// Makes one folder, whose parent exists; false when it cannot.
bool makeFolder(const std::string& path);

// Removes an empty folder; nothing happens to one that is not empty.
void removeFolder(const std::string& path);

// Gives the file `from` the name `to`, replacing a file of that name; false when it cannot.
bool renameOver(const std::string& from, const std::string& to);

// Removes a file, if there is one.
void removeFile(const std::string& path);

// True when a new file can be made in the folder: one is made and removed again.
bool canWriteInto(const std::string& folder);

// The full path of a file or folder, which need not exist, without a separator at its end.
std::string fullPath(const std::string& path);

// True when two full paths name the same file.
bool samePath(const std::string& a, const std::string& b);

// What two names are compared by: the name itself, or in lower case where case does not count.
std::string nameKey(const std::string& name);

// The separator between folders in the platform's own paths.
char pathSeparator();

// True for the part of a path that is a root: "/", "C:" or "\\" (nothing to make above it).
bool isRoot(const std::string& path);

#endif
