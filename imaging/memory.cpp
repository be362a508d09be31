// memory.cpp: blocks, the live-block counter and fault injection. Blocks come from the process
// heap on Windows and from the C library's heap in the native host build. Counters are atomic so
// that tests may allocate from several threads.
#include <atomic>
#include <cstdlib>

#include "ImagingKernel.h"
#include "fault.h"

namespace ik {
namespace {

std::atomic<int32_t> liveBlocks{0};
std::atomic<int32_t> fallibleCalls{0};
std::atomic<int32_t> failCountdown{0};   // 0: no single failure armed
std::atomic<int32_t> failPersistent{0};  // set with the countdown
std::atomic<int32_t> failingForGood{0};  // a persistent failure has started

constexpr uint32_t kLargestBlock = 0x7FFFFFFFu;

void* heapAllocate(uint32_t size) {
#ifdef _WIN32
    return HeapAlloc(GetProcessHeap(), 0, size);
#else
    return std::malloc(size);
#endif
}

void* heapReallocate(void* block, uint32_t size) {
#ifdef _WIN32
    // A block that grows is given half as much again, so that the fixed steps in which a
    // drawing's arrays grow mostly fit in place: the heap moves a large block to fresh pages
    // whenever it outgrows them, and building a drawing then cost the square of its size.
    HANDLE heap = GetProcessHeap();
    const SIZE_T held = HeapSize(heap, 0, block);
    if (held == static_cast<SIZE_T>(-1)) return HeapReAlloc(heap, 0, block, size);
    if (size <= held && size >= held / 2) return block;  // already the right size, near enough
    SIZE_T wanted = size;
    if (size > held) {
        const SIZE_T roomy = held + held / 2;
        if (roomy > size && roomy <= kLargestBlock) wanted = roomy;
    }
    return HeapReAlloc(heap, 0, block, wanted);
#else
    return std::realloc(block, size);
#endif
}

void heapFree(void* block) {
#ifdef _WIN32
    HeapFree(GetProcessHeap(), 0, block);
#else
    std::free(block);
#endif
}

}  // namespace

bool fallibleCallFails() {
    fallibleCalls.fetch_add(1);
    if (failingForGood.load() != 0) return true;
    int32_t remaining = failCountdown.load();
    while (remaining > 0) {
        if (failCountdown.compare_exchange_weak(remaining, remaining - 1)) {
            if (remaining != 1) return false;
            if (failPersistent.load() != 0) failingForGood.store(1);
            return true;
        }
    }
    return false;
}

void countBlockTaken() {
    liveBlocks.fetch_add(1);
}
void countBlockReleased() {
    liveBlocks.fetch_sub(1);
}

}  // namespace ik

extern "C" {

void* IK_STDCALL IkAllocate(uint32_t size) {
    if (ik::fallibleCallFails()) return nullptr;
    if (size == 0 || size > ik::kLargestBlock) return nullptr;
    void* block = ik::heapAllocate(size);
    if (block != nullptr) ik::countBlockTaken();
    return block;
}

void IK_STDCALL IkFree(void* block) {
    if (block == nullptr) return;
    ik::heapFree(block);
    ik::countBlockReleased();
}

void* IK_STDCALL IkReallocate(void* block, uint32_t size) {
    if (block == nullptr) return IkAllocate(size);
    if (ik::fallibleCallFails()) return nullptr;
    if (size == 0 || size > ik::kLargestBlock) return nullptr;
    return ik::heapReallocate(block, size);
}

int32_t IK_STDCALL IkLiveBlocks(void) {
    return ik::liveBlocks.load();
}

void IK_STDCALL IkFailAfter(int32_t n, int32_t persistent) {
    ik::failingForGood.store(0);
    if (n <= 0) {
        ik::failCountdown.store(0);
        ik::failPersistent.store(0);
        return;
    }
    ik::failPersistent.store(persistent != 0 ? 1 : 0);
    ik::failCountdown.store(n);
}

int32_t IK_STDCALL IkFallibleCalls(void) {
    return ik::fallibleCalls.load();
}

}  // extern "C"
