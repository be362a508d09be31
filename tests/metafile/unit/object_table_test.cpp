// A metafile's object table: the lowest free slot for a Windows metafile, the named index for
// an enhanced one, and what finds no slot dropped.
#include <gtest/gtest.h>

#include "ImagingKernel.h"
#include "metafile/reader/object_table.h"

namespace {

using vec::playback::GdiObject;
using vec::playback::ObjectKind;
using vec::playback::ObjectTable;

// The color serves as a tag: reading it back from a slot tells which creation landed there.
GdiObject pen(uint32_t color) {
    GdiObject o;
    o.kind = ObjectKind::pen;
    o.pen.color = color;
    return o;
}

TEST(ObjectTable, CreationFillsTheLowestFreeSlot) {
    ObjectTable table(4);
    for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(table.addLowest(pen(i)), ObjectTable::Stored::ok);
    // Slots 0 to 2 are taken, so freeing 1 leaves 1 and 3 open. The next two pens must take them
    // in that order.
    ASSERT_TRUE(table.remove(1));
    ASSERT_EQ(table.addLowest(pen(7)), ObjectTable::Stored::ok);
    EXPECT_EQ(table.at(1)->pen.color, 7u);  // the freed slot, not the next one
    ASSERT_EQ(table.addLowest(pen(8)), ObjectTable::Stored::ok);
    EXPECT_EQ(table.at(3)->pen.color, 8u);
    EXPECT_EQ(table.addLowest(pen(9)), ObjectTable::Stored::dropped);  // every slot taken
    EXPECT_FALSE(table.remove(9));
}

TEST(ObjectTable, SlotsBeyondTheFirstBlockAndReuse) {
    ObjectTable table(200);
    for (uint32_t i = 0; i < 200; ++i) ASSERT_EQ(table.addLowest(pen(i)), ObjectTable::Stored::ok);
    EXPECT_EQ(table.addLowest(pen(0)), ObjectTable::Stored::dropped);
    // The higher slot is freed first, yet 5 must be filled before 130: the lowest free slot wins,
    // not the one freed first.
    ASSERT_TRUE(table.remove(130));
    ASSERT_TRUE(table.remove(5));
    ASSERT_EQ(table.addLowest(pen(1000)), ObjectTable::Stored::ok);
    ASSERT_EQ(table.addLowest(pen(1001)), ObjectTable::Stored::ok);
    EXPECT_EQ(table.at(5)->pen.color, 1000u);
    EXPECT_EQ(table.at(130)->pen.color, 1001u);
}

TEST(ObjectTable, IndexedCreationReplacesAndStaysInsideTheTable) {
    ObjectTable table(10);
    ASSERT_EQ(table.addAt(9, pen(1)), ObjectTable::Stored::ok);
    // Storing at a taken index is no error; the later object replaces the earlier one.
    ASSERT_EQ(table.addAt(9, pen(2)), ObjectTable::Stored::ok);
    EXPECT_EQ(table.at(9)->pen.color, 2u);
    EXPECT_EQ(table.addAt(10, pen(3)), ObjectTable::Stored::dropped);
    EXPECT_EQ(table.at(10), nullptr);
    EXPECT_EQ(table.at(0xFFFFFFFFu), nullptr);
    // Index 4 is inside the table but was never filled, and reads as null just like an index
    // outside it.
    EXPECT_EQ(table.at(4), nullptr);
}

TEST(ObjectTable, MemoryFollowsTheObjectsNotTheClaimedSize) {
    // Counted before the table exists, so that a block taken by its constructor would show too.
    const int32_t before = IkLiveBlocks();
    ObjectTable table(65536);
    EXPECT_EQ(IkLiveBlocks(), before);  // nothing until an object is stored
    ASSERT_EQ(table.addAt(65535, pen(1)), ObjectTable::Stored::ok);
    // Using the highest slot costs a single block, with none for the empty slots below it.
    EXPECT_EQ(IkLiveBlocks(), before + 1);
}

TEST(ObjectTable, ABlockThatCannotBeHadIsReported) {
    ObjectTable table(8);
    IkFailAfter(1, 0);
    EXPECT_EQ(table.addLowest(pen(1)), ObjectTable::Stored::noMemory);
    // The forced failure is switched off before the retry. The failed creation must have left slot
    // 0 empty and the table usable.
    IkFailAfter(0, 0);
    EXPECT_EQ(table.at(0), nullptr);
    EXPECT_EQ(table.addLowest(pen(1)), ObjectTable::Stored::ok);
}

}  // namespace
