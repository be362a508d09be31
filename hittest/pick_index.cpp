// pick_index.cpp: building and searching the packed R-tree of pick_index.h. The block holds a
// header (the view it was built for and the level table), the entries, then the nodes of every
// level from the lowest up; the root is the last node.
#include "hittest/pick_index.h"

#include <algorithm>
#include <cstring>

#include "kernel/kernel.h"
#include "model/drawing.h"

namespace vec {
namespace {

constexpr int32_t kFanout = 16;
constexpr int kMostLevels = 9;  // 16^8 nodes would already exceed the 32-bit range

struct Entry {
    DeviceBox box;
    int32_t object;
    uint32_t key;  // position along the Hilbert curve
};

struct Header {
    VecTransformInfo transform;  // the view the boxes were made in
    VecProjectionInfo projection;
    int32_t frontal;
    int32_t entryCapacity;  // entries the block has room for
    int32_t entryCount;
    int32_t levelCount;
    int32_t levelStart[kMostLevels];  // first node of each level, the lowest level first
    int32_t levelSize[kMostLevels];
};

Entry* entriesOf(void* data) {
    return reinterpret_cast<Entry*>(static_cast<char*>(data) + sizeof(Header));
}

DeviceBox* nodesOf(void* data, int32_t entryCapacity) {
    return reinterpret_cast<DeviceBox*>(reinterpret_cast<char*>(entriesOf(data)) +
                                        static_cast<size_t>(entryCapacity) * sizeof(Entry));
}

int64_t groups(int64_t count) {
    return (count + kFanout - 1) / kFanout;
}

// Nodes of all levels above `count` entries (one node at least).
int64_t nodesFor(int64_t count) {
    int64_t total = 0;
    int64_t level = count;
    do {
        level = groups(level);
        total += level;
    } while (level > 1);
    return total;
}

// The distance along a Hilbert curve of order 16 of the cell (x, y), both below 65536.
uint32_t hilbertKey(uint32_t x, uint32_t y) {
    uint32_t key = 0;
    for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const uint32_t rx = (x & s) ? 1 : 0;
        const uint32_t ry = (y & s) ? 1 : 0;
        key += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - x;
                y = s - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return key;
}

DeviceBox unite(DeviceBox a, const DeviceBox& b) {
    a.left = std::min(a.left, b.left);
    a.top = std::min(a.top, b.top);
    a.right = std::max(a.right, b.right);
    a.bottom = std::max(a.bottom, b.bottom);
    return a;
}

// The centres' cell on a 65536-square grid over all of them, along the Hilbert curve.
void keyEntries(Entry* entries, int32_t count) {
    double low[2] = {0, 0};
    double high[2] = {0, 0};
    for (int32_t i = 0; i < count; ++i) {
        const double cx = (static_cast<double>(entries[i].box.left) + entries[i].box.right) / 2;
        const double cy = (static_cast<double>(entries[i].box.top) + entries[i].box.bottom) / 2;
        if (i == 0 || cx < low[0]) low[0] = cx;
        if (i == 0 || cy < low[1]) low[1] = cy;
        if (i == 0 || cx > high[0]) high[0] = cx;
        if (i == 0 || cy > high[1]) high[1] = cy;
    }
    const double spanX = high[0] > low[0] ? high[0] - low[0] : 1;
    const double spanY = high[1] > low[1] ? high[1] - low[1] : 1;
    for (int32_t i = 0; i < count; ++i) {
        const double cx = (static_cast<double>(entries[i].box.left) + entries[i].box.right) / 2;
        const double cy = (static_cast<double>(entries[i].box.top) + entries[i].box.bottom) / 2;
        const auto gx = static_cast<uint32_t>((cx - low[0]) / spanX * 65535.0);
        const auto gy = static_cast<uint32_t>((cy - low[1]) / spanY * 65535.0);
        entries[i].key = hilbertKey(gx, gy);
    }
}

// The nodes over the sorted entries, level by level, each node the union of up to sixteen
// boxes below it.
void buildLevels(Header* header, Entry* entries, DeviceBox* nodes) {
    header->levelCount = 0;
    if (header->entryCount == 0) return;
    int32_t start = 0;
    int32_t below = header->entryCount;
    int level = 0;
    do {
        const auto size = static_cast<int32_t>(groups(below));
        for (int32_t n = 0; n < size; ++n) {
            const int32_t first = n * kFanout;
            const int32_t last = std::min(below, first + kFanout);
            DeviceBox box =
                level == 0 ? entries[first].box : nodes[header->levelStart[level - 1] + first];
            for (int32_t i = first + 1; i < last; ++i) {
                box = unite(box,
                            level == 0 ? entries[i].box : nodes[header->levelStart[level - 1] + i]);
            }
            nodes[start + n] = box;
        }
        header->levelStart[level] = start;
        header->levelSize[level] = size;
        start += size;
        below = size;
        ++level;
    } while (below > 1);
    header->levelCount = level;
}

// The view's snapshots with every byte set, the words the snapshots leave unwritten cleared, so
// that two snapshots of the same view compare equal byte for byte.
void snapshotView(const VecHandle* handle, Header* header) {
    std::memset(&header->transform, 0, sizeof header->transform);
    std::memset(&header->projection, 0, sizeof header->projection);
    vecTransformInit(&header->transform, handle);
    vecProjectionInit(&header->projection, handle);
    header->frontal = vecIsFrontalView(handle) ? 1 : 0;
}

}  // namespace

void vecPickIndexInit(VecPickIndex* index) {
    index->size = sizeof(VecPickIndex);
    index->handle = nullptr;
    index->objectCount = 0;
    index->entryCount = 0;
    index->data = nullptr;
}

int32_t vecPickIndexBuild(VecPickIndex* index, const VecHandle* handle) {
    const ShapePass pass = vecBeginShapePass(handle);
    const int32_t capacity = handle->frozen != 0 ? 0 : handle->objects.count;
    const int64_t bytes = static_cast<int64_t>(sizeof(Header)) +
                          static_cast<int64_t>(capacity) * static_cast<int64_t>(sizeof(Entry)) +
                          nodesFor(capacity) * static_cast<int64_t>(sizeof(DeviceBox));
    void* data = vecAllocateBytes(static_cast<uint64_t>(bytes));
    if (data == nullptr) return VEC_ERR_FAILURE;
    auto* header = static_cast<Header*>(data);
    std::memset(header, 0, sizeof(Header));
    snapshotView(handle, header);
    header->entryCapacity = capacity;
    Entry* entries = entriesOf(data);
    int32_t count = 0;
    for (int32_t i = 0; i < capacity; ++i) {
        const VecObject* object = vecObjectAt(handle, i);
        DrawnShape shape;
        if (object == nullptr || !vecDrawnShapeOf(pass, *object, &shape)) continue;
        entries[count++] = Entry{shape.box, i, 0};
    }
    header->entryCount = count;
    keyEntries(entries, count);
    std::sort(entries, entries + count, [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.object < b.object;
    });
    buildLevels(header, entries, nodesOf(data, capacity));
    // Only now is the old index given up: a failure above left it as it was.
    vecReleaseBlock(index->data);
    index->size = sizeof(VecPickIndex);
    index->handle = handle;
    index->objectCount = handle->objects.count;
    index->entryCount = count;
    index->data = data;
    return VEC_OK;
}

void vecPickIndexFree(VecPickIndex* index) {
    vecReleaseBlock(index->data);
    vecPickIndexInit(index);
}

bool vecPickIndexFits(const VecPickIndex& index, const VecHandle* handle) {
    if (index.data == nullptr || index.handle != handle ||
        index.objectCount != handle->objects.count) {
        return false;
    }
    const auto* header = static_cast<const Header*>(index.data);
    if (header->entryCount != index.entryCount) return false;
    Header now;
    snapshotView(handle, &now);
    return std::memcmp(&header->transform, &now.transform, sizeof now.transform) == 0 &&
           std::memcmp(&header->projection, &now.projection, sizeof now.projection) == 0 &&
           header->frontal == now.frontal;
}

void vecPickIndexVisit(const VecPickIndex& index, const QueryBox& query,
                       void (*visit)(int32_t objectIndex, void* context), void* context) {
    auto* data = index.data;
    const auto* header = static_cast<const Header*>(data);
    if (header->levelCount == 0) return;
    const Entry* entries = entriesOf(data);
    const DeviceBox* nodes = nodesOf(data, header->entryCapacity);
    // Depth first: at most sixteen pending nodes on each level.
    struct Pending {
        int level;
        int32_t node;
    };
    Pending stack[kMostLevels * kFanout + 1];
    int top = 0;
    const int rootLevel = header->levelCount - 1;
    stack[top++] = Pending{rootLevel, 0};
    while (top > 0) {
        const Pending p = stack[--top];
        if (!vecBoxesMeet(nodes[header->levelStart[p.level] + p.node], query)) continue;
        const int32_t first = p.node * kFanout;
        if (p.level == 0) {
            const int32_t last = std::min(header->entryCount, first + kFanout);
            for (int32_t i = first; i < last; ++i) {
                if (vecBoxesMeet(entries[i].box, query)) visit(entries[i].object, context);
            }
            continue;
        }
        const int32_t last = std::min(header->levelSize[p.level - 1], first + kFanout);
        for (int32_t i = last - 1; i >= first; --i) stack[top++] = Pending{p.level - 1, i};
    }
}

}  // namespace vec

extern "C" {

int32_t VEC_STDCALL Ko_VecPickIndexInit(VecPickIndex* index) {
    if (index == nullptr) return VEC_ERR_PARAM;
    vec::vecPickIndexInit(index);
    return VEC_OK;
}

int32_t VEC_STDCALL Ko_VecPickIndexBuild(VecPickIndex* index, const VecHandle* handle) {
    if (index == nullptr || handle == nullptr) return VEC_ERR_PARAM;
    return vec::vecPickIndexBuild(index, handle);
}

int32_t VEC_STDCALL Ko_VecPickIndexFree(VecPickIndex* index) {
    if (index == nullptr) return VEC_ERR_PARAM;
    vec::vecPickIndexFree(index);
    return VEC_OK;
}

}  // extern "C"
