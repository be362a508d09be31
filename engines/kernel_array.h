// kernel_array.h: a growable array of plain records in blocks of the imaging kernel, so that the
// engines' memory is counted and can be made to fail like the library's own. Appends report a
// failure instead of throwing; a failed append leaves the array as it was.
#ifndef KOVEC_ENGINES_KERNEL_ARRAY_H
#define KOVEC_ENGINES_KERNEL_ARRAY_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "ImagingKernel.h"

namespace eng {

template <class T>
class KernelArray {
    static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");

  public:
    KernelArray() = default;
    ~KernelArray() { release(); }
    KernelArray(const KernelArray&) = delete;
    KernelArray& operator=(const KernelArray&) = delete;

    bool reserve(uint32_t wanted) {
        if (wanted <= capacity_) return true;
        uint32_t grown = capacity_ < 64 ? 64 : capacity_ + capacity_ / 2;
        if (grown < wanted) grown = wanted;
        if (grown > 0x7FFFFFFFu / sizeof(T)) return false;
        void* block = IkReallocate(data_, static_cast<uint32_t>(grown * sizeof(T)));
        if (block == nullptr) return false;
        data_ = static_cast<T*>(block);
        capacity_ = grown;
        return true;
    }
    bool push(const T& value) {
        if (!reserve(count_ + 1)) return false;
        data_[count_++] = value;
        return true;
    }
    // Room for n more records at the end, counted as used; null when no memory is left.
    T* extend(uint32_t n) {
        if (!reserve(count_ + n)) return nullptr;
        T* first = data_ + count_;
        count_ += n;
        return first;
    }
    bool resize(uint32_t n) {
        if (!reserve(n)) return false;
        count_ = n;
        return true;
    }
    void clear() { count_ = 0; }
    void release() {
        if (data_ != nullptr) IkFree(data_);
        data_ = nullptr;
        count_ = capacity_ = 0;
    }

    uint32_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](uint32_t i) { return data_[i]; }
    const T& operator[](uint32_t i) const { return data_[i]; }

  private:
    T* data_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace eng

#endif
