// rsvg_picture_win.cpp: running rsvg-convert from Windows or from Wine (rsvg_picture.h).
#include "kovec_render/rsvg_picture.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// Wine's own export that names a file as the host does; absent on Windows.
using UnixFileName = char*(CDECL*)(LPCWSTR);

UnixFileName unixFileName() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel == nullptr ? nullptr
                             : reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
                                   GetProcAddress(kernel, "wine_get_unix_file_name")));
}

bool exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The path as the converter must be given it: the host's name under Wine, the full path else.
std::string argumentPath(const std::string& path, UnixFileName toUnix) {
    char full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full) return path;
    if (toUnix == nullptr) return full;
    const int wide = MultiByteToWideChar(CP_ACP, 0, full, -1, nullptr, 0);
    std::vector<wchar_t> name(static_cast<size_t>(wide > 0 ? wide : 1));
    MultiByteToWideChar(CP_ACP, 0, full, -1, name.data(), wide);
    char* unixName = toUnix(name.data());
    if (unixName == nullptr) return full;
    std::string result = unixName;
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

std::string converter(UnixFileName toUnix) {
    if (toUnix != nullptr) {
        for (const char* path :
             {"Z:\\usr\\bin\\rsvg-convert", "Z:\\usr\\local\\bin\\rsvg-convert"}) {
            if (exists(path)) return path;
        }
        return "";
    }
    char found[MAX_PATH];
    const DWORD length =
        SearchPathA(nullptr, "rsvg-convert.exe", nullptr, sizeof found, found, nullptr);
    return length > 0 && length < sizeof found ? found : "";
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Starts the command line with no window and its output thrown away. False when it cannot be
// started; `process` is its handle, null where the system gives none (Wine for a host program).
bool start(std::string command, HANDLE* process) {
    // Its messages would land among the gallery's own lines: the reason says enough.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nothing =
        CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA info{};
    info.cb = sizeof info;
    if (nothing != INVALID_HANDLE_VALUE) {
        info.dwFlags = STARTF_USESTDHANDLES;
        info.hStdInput = info.hStdOutput = info.hStdError = nothing;
    }
    PROCESS_INFORMATION started{};
    const bool made = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                     nullptr, nullptr, &info, &started) != 0;
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    if (made && started.hThread != nullptr) CloseHandle(started.hThread);
    *process = made ? started.hProcess : nullptr;
    return made;
}

constexpr DWORD kPatience = 60000;  // ms

// Wine gives no handle to wait on for a host program, so there the converter runs under a shell
// that renames its picture into place once whole, or leaves a mark when it fails, and the
// gallery waits for either.
const char* const kHostScript =
    "\"$4\" -b white -w \"$1\" -h \"$1\" -o \"$2.part\" \"$3\" && mv \"$2.part\" \"$2\" "
    "|| { rm -f \"$2.part\"; : >\"$2.failed\"; }\n";

bool runOnHost(const std::string& program, const std::string& svgPath, const std::string& pngPath,
               int32_t size, UnixFileName toUnix, std::string* why) {
    char folder[MAX_PATH], script[MAX_PATH];
    if (GetTempPathA(sizeof folder, folder) == 0 ||
        GetTempFileNameA(folder, "rsv", 0, script) == 0) {
        *why = "no temporary file for rsvg-convert";
        return false;
    }
    HANDLE file = CreateFileA(script, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(std::strlen(kHostScript));
    const bool ready = file != INVALID_HANDLE_VALUE &&
                       WriteFile(file, kHostScript, length, &written, nullptr) && written == length;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    const std::string failed = pngPath + ".failed";
    DeleteFileA(failed.c_str());
    HANDLE process = nullptr;
    const bool started =
        ready && start("/bin/sh " + quoted(argumentPath(script, toUnix)) + " " +
                           std::to_string(size) + " " + quoted(argumentPath(pngPath, toUnix)) +
                           " " + quoted(argumentPath(svgPath, toUnix)) + " " +
                           quoted(argumentPath(program, toUnix)),
                       &process);
    bool done = false, shown = false;
    if (started) {
        if (process != nullptr) CloseHandle(process);
        for (DWORD waited = 0; waited < kPatience && !done; waited += 20) {
            shown = exists(pngPath);
            done = shown || exists(failed);
            if (!done) Sleep(20);
        }
    }
    DeleteFileA(script);
    DeleteFileA(failed.c_str());
    if (!shown) {
        *why = !started ? "rsvg-convert cannot be started"
               : done   ? "librsvg cannot show it"
                        : "rsvg-convert did not finish";
    }
    return shown;
}

}  // namespace

bool rsvgPicture(const std::string& svgPath, const std::string& pngPath, int32_t size,
                 std::string* why) {
    const UnixFileName toUnix = unixFileName();
    const std::string program = converter(toUnix);
    if (program.empty()) {
        *why = "rsvg-convert is not installed";
        return false;
    }
    DeleteFileA(pngPath.c_str());
    if (toUnix != nullptr) return runOnHost(program, svgPath, pngPath, size, toUnix, why);
    HANDLE process = nullptr;
    if (!start(quoted(program) + " -b white -w " + std::to_string(size) + " -h " +
                   std::to_string(size) + " -o " + quoted(argumentPath(pngPath, toUnix)) + " " +
                   quoted(argumentPath(svgPath, toUnix)),
               &process) ||
        process == nullptr) {
        *why = "rsvg-convert cannot be started";
        return false;
    }
    DWORD code = 1;
    const bool ended = WaitForSingleObject(process, kPatience) == WAIT_OBJECT_0;
    if (ended) GetExitCodeProcess(process, &code);
    CloseHandle(process);
    if (!ended || code != 0 || !exists(pngPath)) {
        *why = ended ? "librsvg cannot show it" : "rsvg-convert did not finish";
        DeleteFileA(pngPath.c_str());
        return false;
    }
    return true;
}
