// Fuzz loops over the two byte walks alone, which call nothing of the platform: mutated
// Windows and enhanced metafiles, each in a block of exactly its own length, so that a walk
// that reads one byte past what it was given is caught where the sanitizers run. What a walk
// passes must also be the chain of records inside the bytes that it promises.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "metafile/checks/metafile_checks.h"
#include "metafile/support/metafile_records.h"

namespace {

uint32_t get32(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

// A Windows metafile of a few records, the end record included.
std::vector<uint8_t> windowsSeed() {
    return vectest::WmfBytes(0)
        .record(0x0213, {40, 30})                     // line to
        .record(0x041B, {50, 100, 0, 0})              // rectangle
        .record(0x0324, {3, 0, 0, 10, 0, 10, 10})     // polygon
        .record(0x0521, {3, 0x6261, 0x0063, 20, 10})  // text out
        .record(0x02FA, {0, 1, 0, 0x00FF, 0})         // pen
        .record(0x0626, {15, 4, 1, 2})                // escape
        .bytes();                                     // and the end record
}

// An enhanced metafile with records that carry counts and offsets.
std::vector<uint8_t> enhancedSeed() {
    vectest::EmfBytes bytes = vectest::EmfBytes::recorded(4);
    auto record = [&](uint32_t type, std::vector<uint32_t> words) { bytes.record(type, words); };
    record(87, {0, 0, 10, 10, 2, 0x00010001, 0x00020002});        // polyline16
    record(91, {0, 0, 10, 10, 1, 2, 2, 0x00010001, 0x00020002});  // polypolygon16
    record(84, {0,          0,          10, 10, 1, 0, 0, 5,  5,
                3,          76,         0,  0,  0, 0, 0, 84,  // ext text out W
                0x00620061, 0x00000063, 8,  8,  8});
    record(81,
           {0, 0, 10, 10, 0, 0,          0, 0,  2, 2, 80, 40, 120, 16, 0, 0x00CC0020,
            2, 2, 40, 2,  2, 0x00200001, 0, 16, 0, 0, 0,  0,  1,   2,  3, 4});  // stretch DIB bits
    record(70, {4, 0x41414141});                                                // comment
    record(108, {5, 5, 2, 0x0300, 1, 0, 0, 0x00006261});                        // small text out
    record(118, {0, 0, 10, 10, 2, 1, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 1});         // gradient fill
    record(38, {1, 0, 1, 0, 0});                                                // create pen
    record(37, {1});                                                            // select object
    return bytes.bytes();  // with the end record, its palette entries named at 16
}

// The bytes mutated by one to four edits: bytes and words set to random and boundary values,
// words inserted and removed, the tail cut.
std::vector<uint8_t> mutated(const std::vector<uint8_t>& seed, std::mt19937& random, size_t word) {
    static const uint32_t boundaries[] = {
        0,      1,       2,          3,          4,          8,          0x7FFF,     0x8000,
        0xFFFF, 0x10000, 0x3FFFFFFF, 0x40000001, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFC, 0xFFFFFFFF};
    std::vector<uint8_t> bytes = seed;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && bytes.size() >= word; ++e) {
        const size_t at = word * (random() % (bytes.size() / word));
        const uint32_t boundary = boundaries[random() % 16];
        switch (random() % 5) {
            case 0:
                bytes[at + random() % word] = static_cast<uint8_t>(random());
                break;
            case 1:
                std::memcpy(&bytes[at], &boundary, word);
                break;
            case 2:
                bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), word,
                             static_cast<uint8_t>(random()));
                break;
            case 3:
                bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at),
                            bytes.begin() + static_cast<ptrdiff_t>(at + word));
                break;
            default:
                bytes.resize(at + random() % word);
                break;
        }
    }
    return bytes;
}

// The walk over a block of exactly the bytes' length.
template <class Walk>
bool walkExactly(const std::vector<uint8_t>& bytes, Walk walk) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    return walk(block.get(), bytes.size());
}

TEST(ByteWalks, WindowsMetafileMutationsStayInsideTheirBytes) {
    const std::vector<uint8_t> seed = windowsSeed();
    ASSERT_TRUE(vec::vecWindowsMetafileIsSound(seed.data(), seed.size()));
    std::mt19937 random(7);
    int sound = 0;
    for (int round = 0; round < 200000; ++round) {
        const std::vector<uint8_t> bytes = mutated(seed, random, 2);
        if (!walkExactly(bytes, vec::vecWindowsMetafileIsSound)) continue;
        ++sound;
        // What passes is a chain of records inside the bytes that ends at an end record.
        size_t offset = 18;
        for (;;) {
            ASSERT_LE(offset + 6, bytes.size()) << "round " << round;
            const uint32_t words = get32(bytes, offset);
            ASSERT_GE(words, 3u) << "round " << round;
            ASSERT_LE(2 * uint64_t{words}, bytes.size() - offset) << "round " << round;
            if (bytes[offset + 4] == 0 && bytes[offset + 5] == 0) break;
            offset += 2 * size_t{words};
        }
    }
    EXPECT_GT(sound, 1000);
}

TEST(ByteWalks, EnhancedMetafileMutationsStayInsideTheirBytes) {
    const std::vector<uint8_t> seed = enhancedSeed();
    ASSERT_TRUE(vec::vecEnhancedMetafileIsSound(seed.data(), seed.size()));
    std::mt19937 random(11);
    int sound = 0;
    for (int round = 0; round < 200000; ++round) {
        std::vector<uint8_t> bytes = mutated(seed, random, 4);
        // nBytes follows the length most of the time, so that the records are reached.
        if (bytes.size() >= 52 && random() % 8 != 0) {
            const uint32_t total = static_cast<uint32_t>(bytes.size());
            std::memcpy(&bytes[48], &total, 4);
        }
        if (!walkExactly(bytes, vec::vecEnhancedMetafileIsSound)) continue;
        ++sound;
        // What passes is a chain of records, each a multiple of 4 and inside the bytes.
        ASSERT_EQ(get32(bytes, 48), bytes.size()) << "round " << round;
        for (size_t offset = get32(bytes, 4); offset < bytes.size();) {
            const uint32_t size = get32(bytes, offset + 4);
            ASSERT_TRUE(size >= 8 && size % 4 == 0 && size <= bytes.size() - offset)
                << "round " << round;
            offset += size;
        }
    }
    EXPECT_GT(sound, 1000);
}

}  // namespace
