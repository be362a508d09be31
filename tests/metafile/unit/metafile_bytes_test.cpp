// Bounded reading of a metafile's bytes: every read inside the span, and 0 past it.
#include <gtest/gtest.h>

#include <cstdint>

#include "metafile/metafile_bytes.h"

namespace {

using vec::Bytes;

TEST(MetafileBytes, ReadsLittleEndianInsideTheSpan) {
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x84, 0x00, 0x00, 0x80, 0x3F};
    const Bytes b(data, sizeof data);
    EXPECT_EQ(b.u16(0), 0x0201);
    EXPECT_EQ(b.s16(2), static_cast<int16_t>(0x8403));
    EXPECT_EQ(b.u32(0), 0x84030201u);
    EXPECT_EQ(b.s32(0), static_cast<int32_t>(0x84030201u));
    EXPECT_EQ(b.f32(4), 1.0f);
}

TEST(MetafileBytes, ReadsPastTheEndGiveZeroAndNoTouch) {
    const uint8_t data[] = {0xFF, 0xFF, 0xFF};
    const Bytes b(data, sizeof data);
    struct Case {
        uint64_t at;
        uint32_t expected;
    };
    // A read that would reach one byte past the end gives 0 for the whole value.
    for (const Case& c : {Case{0, 0xFFFF}, Case{2, 0}, Case{3, 0}, Case{0xFFFFFFFFull, 0},
                          Case{0xFFFFFFFFFFFFFFFFull, 0}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(b.u16(c.at), c.expected);
    }
    EXPECT_EQ(b.u32(0), 0u);
    EXPECT_EQ(b.u8(3), 0u);
}

TEST(MetafileBytes, HoldsChecksWithoutWrapping) {
    const uint8_t data[16] = {};
    const Bytes b(data, sizeof data);
    EXPECT_TRUE(b.holds(0, 16));
    EXPECT_TRUE(b.holds(16, 0));
    EXPECT_FALSE(b.holds(17, 0));
    EXPECT_FALSE(b.holds(8, 9));
    // Sums that would wrap in 32 bits stay outside.
    EXPECT_FALSE(b.holds(8, 0xFFFFFFFCull));
    EXPECT_FALSE(b.holds(0xFFFFFFF8ull, 16));
    EXPECT_FALSE(b.holds(4, ~uint64_t{0}));
}

TEST(MetafileBytes, SlicesAreBoundedOrEmpty) {
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes b(data, sizeof data);
    const Bytes inner = b.slice(2, 4);
    EXPECT_EQ(inner.size(), 4u);
    EXPECT_EQ(inner.u8(0), 3);
    EXPECT_EQ(inner.u8(4), 0);  // past the slice, though inside the whole span
    EXPECT_EQ(b.slice(6, 4).size(), 0u);
    EXPECT_EQ(Bytes(nullptr, 100).size(), 0u);
}

}  // namespace
