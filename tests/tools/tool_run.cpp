// tool_run.cpp: child processes with their output captured through pipes, and PNG reading.
#include "tools/tool_run.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

// A null module means the running program itself. The cut keeps the last separator, so a file name
// can be appended directly.
std::string ownDirectory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

// Reads a pipe to its end on a thread of its own, so that neither pipe can fill and block.
struct PipeReader {
    HANDLE pipe;
    std::string text;
    static DWORD WINAPI run(void* self) {
        auto* r = static_cast<PipeReader*>(self);
        char buffer[4096];
        DWORD got;
        // ReadFile fails once every write end is closed and the pipe is empty, which is what ends
        // the loop.
        while (ReadFile(r->pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
            r->text.append(buffer, got);
        return 0;
    }
};

}  // namespace

// The child's two streams go to separate pipes, each drained by its own thread while this one
// waits. If the program cannot be started, exitCode keeps its 0xFFFFFFFF and both texts come back
// empty.
RunResult runTool(const char* program, const std::string& arguments) {
    RunResult result;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    // Both ends were created inheritable, but the child needs just the write ends.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::string path = ownDirectory() + program;
    std::string command = "\"" + path + "\" " + arguments;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    // The child holds its own copies by now. Left open here, these would keep the pipes from
    // reporting their end, and the readers would not finish.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    PipeReader out{outRead, {}}, err{errRead, {}};
    HANDLE readers[2] = {CreateThread(nullptr, 0, PipeReader::run, &out, 0, nullptr),
                         CreateThread(nullptr, 0, PipeReader::run, &err, 0, nullptr)};
    if (started) {
        // The readers are already running, so a child with much output is not stuck on a full pipe
        // during this wait of up to two minutes.
        WaitForSingleObject(process.hProcess, 120000);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    WaitForMultipleObjects(2, readers, TRUE, 10000);
    CloseHandle(readers[0]);
    CloseHandle(readers[1]);
    CloseHandle(outRead);
    CloseHandle(errRead);
    result.out = out.text;
    result.err = err.text;
    return result;
}

COLORREF Png::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    // Rows lie one after another, three bytes a pixel: in an image 10 wide, (1, 2) starts at byte
    // (2 * 10 + 1) * 3 = 63.
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
}

// The rectangle is clipped to the image, so pixel() never returns CLR_INVALID here. The tolerance
// is inclusive and holds for each channel separately: with 40, a red of 215 still matches 255, but
// 214 does not.
int Png::count(int left, int top, int right, int bottom, COLORREF color, int tolerance) const {
    int n = 0;
    for (int y = top < 0 ? 0 : top; y < bottom && y < height; ++y) {
        for (int x = left < 0 ? 0 : left; x < right && x < width; ++x) {
            COLORREF c = pixel(x, y);
            n += std::abs(GetRValue(c) - GetRValue(color)) <= tolerance &&
                 std::abs(GetGValue(c) - GetGValue(color)) <= tolerance &&
                 std::abs(GetBValue(c) - GetBValue(color)) <= tolerance;
        }
    }
    return n;
}

Png readPng(const std::string& path) {
    Png png;
    int channels;
    // The last argument asks for three channels whatever the file holds, which is why the copy
    // below takes width * height * 3 bytes.
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
    if (data == nullptr) return Png{};
    png.rgb.assign(data, data + static_cast<size_t>(png.width) * png.height * 3);
    stbi_image_free(data);
    return png;
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string fileBytes(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    std::fclose(f);
    return bytes;
}

std::string malformedMetafile() {
    const uint16_t words[] = {1, 9, 0x300,  16,  0,
                              0, 4, 0,      0,    // header: 16 words in all, largest record 4
                              4, 0, 0x0324, 100,  // META_POLYGON of 4 words claiming 100 points
                              3, 0, 0};           // the end record
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

std::string truncatedMetafile() {
    // The header's size of 13 words is the true one (9 + 4), so the record's length is what runs
    // past the end.
    const uint16_t words[] = {1,   9, 0x300,  13, 0, 0, 100, 0, 0,  // header
                              100, 0, 0x0324, 10};                  // a polygon of 100 words, cut
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

bool objectRect(const std::string& info, int tag, RECT* rect) {
    std::istringstream lines(info);
    std::string line;
    std::string wanted = " tag " + std::to_string(tag);
    while (std::getline(lines, line)) {
        size_t at = line.find(wanted);
        // A digit right after the match means a longer number: tag 1 must not be found in " tag
        // 12".
        if (at == std::string::npos ||
            (line.size() > at + wanted.size() && isdigit(line[at + wanted.size()])))
            continue;
        size_t p = line.find("pixels (");
        if (p == std::string::npos) continue;
        long l, t, r, b;
        if (std::sscanf(line.c_str() + p, "pixels (%ld, %ld) - (%ld, %ld)", &l, &t, &r, &b) == 4) {
            *rect = RECT{l, t, r, b};
            return true;
        }
    }
    return false;
}
