// temp_file.h: files with given contents for tests, removed when the object goes.
#ifndef KOVEC_TESTS_TEMP_FILE_H
#define KOVEC_TESTS_TEMP_FILE_H

#include <string>

class TempFile {
  public:
    explicit TempFile(const std::string& contents);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The directory for scratch files, ending in a separator.
std::string tempDirectory();

#endif
