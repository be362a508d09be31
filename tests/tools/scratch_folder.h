// scratch_folder.h: a folder of files for the folder modes' tests, removed with all it holds
// when the object goes.
#ifndef KOVEC_TESTS_SCRATCH_FOLDER_H
#define KOVEC_TESTS_SCRATCH_FOLDER_H

#include <string>
#include <vector>

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, or that of a name inside it ('/' between folders).
    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const;
    // Writes the file, making the folders it lies in.
    void file(const std::string& name, const std::string& bytes) const;
    bool has(const std::string& name) const;
    std::string read(const std::string& name) const;
    // Every file below the folder, by relative name with '/' between folders, sorted.
    std::vector<std::string> files() const;

  private:
    std::string path_;
};

#endif
