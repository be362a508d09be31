// console_posix.cpp: a terminal.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "kovec_render/console.h"

// Works on the file descriptor beneath the stream, for the terminal queries and for writing past
// stdio's buffer.
bool isConsole(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

int32_t consoleColumns(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void writeToConsole(std::FILE* stream, const std::string& text) {
    std::fflush(stream);
    const int file = fileno(stream);
    size_t done = 0;
    // write() may take only part of the text, so each pass resumes at `done`; an interrupted call
    // is retried, another failure drops the rest.
    while (done < text.size()) {
        const ssize_t n = write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}
