// console_win.cpp: the Windows console.
#include <windows.h>

#include <io.h>

#include "kovec_render/console.h"

namespace {

// Goes from the C stream to the Windows handle beneath it, which the console calls need.
HANDLE handleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

}  // namespace

bool isConsole(std::FILE* stream) {
    DWORD mode;
    return GetConsoleMode(handleOf(stream), &mode) != 0;
}

int32_t consoleColumns(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO console;
    if (!GetConsoleScreenBufferInfo(handleOf(stream), &console)) return 0;
    // Both window edges are inclusive, hence the 1: Left 0 and Right 79 make 80 columns.
    return console.srWindow.Right - console.srWindow.Left + 1;
}

void writeToConsole(std::FILE* stream, const std::string& text) {
    std::fflush(stream);
    DWORD written = 0;
    // Fails when the stream is redirected to a file or pipe; the text then goes through stdio.
    if (!WriteConsoleA(handleOf(stream), text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr))
        std::fwrite(text.data(), 1, text.size(), stream);
}
