// growable_array.h: a growable array of plain values on one block, for the library's working
// lists and the engines' alike. Where the block comes from is the caller's: `Blocks` gives
// reallocate(block, bytes) (null when the block cannot grow, the old one untouched) and
// release(block) (never given null). Growth that cannot be had is reported, never thrown, and
// leaves the array as it was. The first block holds `First` values; each growth takes
// `GrowthPercent` of the capacity more, or what is wanted when that is more still, and the last
// growth is cut to the limit, so that growth stays geometric all the way to it.
#ifndef KOVEC_KERNEL_GROWABLE_ARRAY_H
#define KOVEC_KERNEL_GROWABLE_ARRAY_H

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vec {

template <class T, class Blocks, uint32_t First, uint32_t GrowthPercent>
class GrowableArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

  public:
    // The most values a block may hold: the kernel hands out less than 2^31 bytes.
    static constexpr uint64_t kMostValues = 0x7FFFFFFFu / sizeof(T);

    // The capacity that room for `count` values grows a block of `capacity` to: the next step
    // of growth, or `count` when that is more, and at most kMostValues. 0 when `count` is past
    // the limit.
    static constexpr uint64_t grownCapacity(uint64_t capacity, uint64_t count) {
        if (count > kMostValues) return 0;
        uint64_t grown = capacity < First ? First : capacity + capacity * GrowthPercent / 100;
        if (grown < count) grown = count;
        return grown > kMostValues ? kMostValues : grown;
    }

    GrowableArray() = default;
    ~GrowableArray() { release(); }
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](uint32_t i) { return data_[i]; }
    const T& operator[](uint32_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void clear() { size_ = 0; }
    void pop() { --size_; }
    // Keeps the first `count` values (count at most size()).
    void truncate(uint32_t count) { size_ = count; }
    uint64_t heldBytes() const { return static_cast<uint64_t>(capacity_) * sizeof(T); }
    // Gives the block back; the array is empty and can grow again.
    void release() {
        if (data_ != nullptr) Blocks::release(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    // Room for `count` values in all; false when the block cannot grow.
    bool reserve(uint64_t count) {
        if (count <= capacity_) return true;
        const uint64_t grown = grownCapacity(capacity_, count);
        if (grown == 0) return false;
        void* block = Blocks::reallocate(data_, grown * sizeof(T));
        if (block == nullptr) return false;
        data_ = static_cast<T*>(block);
        capacity_ = static_cast<uint32_t>(grown);
        return true;
    }

    bool push(const T& value) {
        if (!reserve(static_cast<uint64_t>(size_) + 1)) return false;
        data_[size_++] = value;
        return true;
    }

    bool append(const T* values, uint32_t count) {
        if (count == 0) return true;
        if (!reserve(static_cast<uint64_t>(size_) + count)) return false;
        std::memcpy(static_cast<void*>(data_ + size_), values, sizeof(T) * count);
        size_ += count;
        return true;
    }

    // Room for `count` more values at the end, counted as used; null when the block cannot grow.
    T* extend(uint32_t count) {
        if (!reserve(static_cast<uint64_t>(size_) + count)) return nullptr;
        T* first = data_ + size_;
        size_ += count;
        return first;
    }

    // `count` values in all, those beyond the old size unset; false when the block cannot grow.
    bool resize(uint32_t count) {
        if (!reserve(count)) return false;
        size_ = count;
        return true;
    }

    // Removes the value at i; later values move down.
    void erase(uint32_t i) {
        std::memmove(static_cast<void*>(data_ + i), data_ + i + 1, sizeof(T) * (size_ - i - 1));
        --size_;
    }

  private:
    T* data_ = nullptr;  // owned block, or null
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace vec

#endif
