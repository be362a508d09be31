// temp_file.cpp: scratch files named by process and counter, written with the C library.
#include "support/temp_file.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// Creates scratch files named by process id and a counter, so that test processes running side by
// side, and several files within one, get different names. The constructor writes and closes the
// file before it returns, and the destructor removes it.
std::atomic<int> counter{0};

unsigned long processId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}
}  // namespace

std::string tempDirectory() {
#ifdef _WIN32
    char buffer[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small; in
    // neither case is n the length of a path, so the current directory is used instead.
    if (n > 0 && n < sizeof buffer) return std::string(buffer, n);
    return ".\\";
#else
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/";
#endif
}

TempFile::TempFile(const std::string& contents) {
    path_ = tempDirectory() + "kovec-test-" + std::to_string(processId()) + "-" +
            std::to_string(counter.fetch_add(1)) + ".tmp";
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    // A constructor has no result to return, so a file that cannot be opened or fully written ends
    // the test program.
    if (f == nullptr) std::abort();
    // Empty contents skip the write and leave a file of length 0. The binary mode above keeps line
    // ends as given on Windows.
    if (!contents.empty() &&
        std::fwrite(contents.data(), 1, contents.size(), f) != contents.size()) {
        std::abort();
    }
    std::fclose(f);
}

TempFile::~TempFile() {
    std::remove(path_.c_str());
}
