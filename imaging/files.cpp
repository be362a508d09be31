// files.cpp: read-only files behind small non-negative handles. Windows files in the DLL, POSIX
// descriptors in the native host build. The short-read switch lets tests see a reader that
// gets one byte less than it asked for.
#include <atomic>

#include "ImagingKernel.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ik {
namespace {

#ifdef _WIN32
using NativeFile = HANDLE;
const NativeFile kNoFile = INVALID_HANDLE_VALUE;
// A slot holds the handle's value; an open file's handle is never 0.
intptr_t encode(NativeFile f) {
    return reinterpret_cast<intptr_t>(f);
}
NativeFile decode(intptr_t slot) {
    return reinterpret_cast<NativeFile>(slot);
}
#else
using NativeFile = int;
constexpr NativeFile kNoFile = -1;
// A slot holds the descriptor plus one, so that descriptor 0 is not an empty slot.
intptr_t encode(NativeFile f) {
    return f + 1;
}
NativeFile decode(intptr_t slot) {
    return static_cast<NativeFile>(slot - 1);
}
#endif

constexpr int32_t kMaxFiles = 256;
std::atomic<intptr_t> openFiles[kMaxFiles];  // 0: empty slot
std::atomic<int32_t> shortReads{0};

NativeFile fileAt(int32_t file) {
    if (file < 0 || file >= kMaxFiles) return kNoFile;
    intptr_t slot = openFiles[file].load();
    return slot == 0 ? kNoFile : decode(slot);
}

NativeFile openNative(const char* path) {
#ifdef _WIN32
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    return ::open(path, O_RDONLY);
#endif
}

void closeNative(NativeFile f) {
#ifdef _WIN32
    CloseHandle(f);
#else
    ::close(f);
#endif
}

// Bytes read, 0 at the end, -1 on error.
int32_t readNative(NativeFile f, char* buffer, int32_t count) {
#ifdef _WIN32
    DWORD got = 0;
    if (!ReadFile(f, buffer, static_cast<DWORD>(count), &got, nullptr)) return -1;
    return static_cast<int32_t>(got);
#else
    ssize_t got = ::read(f, buffer, static_cast<size_t>(count));
    return got < 0 ? -1 : static_cast<int32_t>(got);
#endif
}

int32_t seekNative(NativeFile f, int32_t offset, int32_t origin) {
#ifdef _WIN32
    static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(f, distance, &position, methods[origin])) return -1;
    if (position.QuadPart > 0x7FFFFFFF) return -1;
    return static_cast<int32_t>(position.QuadPart);
#else
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t position = ::lseek(f, offset, whence[origin]);
    if (position < 0 || position > 0x7FFFFFFF) return -1;
    return static_cast<int32_t>(position);
#endif
}

}  // namespace
}  // namespace ik

extern "C" {

int32_t IK_STDCALL IkFileOpen(const char* path) {
    if (path == nullptr) return -1;
    ik::NativeFile f = ik::openNative(path);
    if (f == ik::kNoFile) return -1;
    for (int32_t i = 0; i < ik::kMaxFiles; ++i) {
        intptr_t expected = 0;
        if (ik::openFiles[i].compare_exchange_strong(expected, ik::encode(f))) return i;
    }
    ik::closeNative(f);
    return -1;
}

int32_t IK_STDCALL IkFileClose(int32_t file) {
    if (file < 0 || file >= ik::kMaxFiles) return 0;
    intptr_t slot = ik::openFiles[file].exchange(0);
    if (slot == 0) return 0;
    ik::closeNative(ik::decode(slot));
    return 1;
}

int32_t IK_STDCALL IkSeek(int32_t file, int32_t offset, int32_t origin) {
    ik::NativeFile f = ik::fileAt(file);
    if (f == ik::kNoFile || origin < 0 || origin > 2) return -1;
    return ik::seekNative(f, offset, origin);
}

int32_t IK_STDCALL IkRead(int32_t file, void* buffer, int32_t count) {
    ik::NativeFile f = ik::fileAt(file);
    if (f == ik::kNoFile || count < 0 || (buffer == nullptr && count > 0)) return -1;
    if (ik::shortReads.load() != 0 && count > 0) --count;
    char* out = static_cast<char*>(buffer);
    int32_t total = 0;
    while (total < count) {
        int32_t got = ik::readNative(f, out + total, count - total);
        if (got < 0) return -1;
        if (got == 0) break;
        total += got;
    }
    return total;
}

void IK_STDCALL IkShortReads(int32_t on) {
    ik::shortReads.store(on != 0 ? 1 : 0);
}

}  // extern "C"
