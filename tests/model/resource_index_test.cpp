// Tests of the temporary resource index against the adding scan it stands in for: on random
// streams of pens, brushes and fonts (repeats, descriptions that differ in one byte, face names
// equal as strings but not in their bytes after the zero) the same index as Ko_VecAddPen's scan
// for every description, through growth of its table, an array that grows between lookups or
// shrinks under it, and a table it cannot have.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ImagingKernel.h"
#include "kovec.h"
#include "model/resource_index.h"

namespace {

// Descriptions from a small pool, so that repeats and near repeats come up often.
LOGPEN randomPen(std::mt19937& random) {
    LOGPEN pen;
    std::memset(&pen, 0, sizeof pen);
    pen.lopnStyle = random() % 3;
    pen.lopnWidth.x = static_cast<LONG>(random() % 4);
    pen.lopnWidth.y = random() % 50 == 0 ? 1 : 0;  // a byte the drawing never reads
    pen.lopnColor = random() % 10 != 0 ? static_cast<COLORREF>(random() % 200)
                                       : static_cast<COLORREF>(random() & 0xFFFFFF);
    return pen;
}

LOGBRUSH randomBrush(std::mt19937& random) {
    LOGBRUSH brush;
    std::memset(&brush, 0, sizeof brush);
    brush.lbStyle = random() % 3;
    brush.lbColor = static_cast<COLORREF>(random() % 400);
    brush.lbHatch = random() % 50 == 0 ? 1 : 0;
    return brush;
}

LOGFONTA randomFont(std::mt19937& random) {
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = -static_cast<LONG>(random() % 40);
    font.lfWeight = random() % 2 == 0 ? 400 : 700;
    static const char* faces[] = {"Arial", "Times New Roman", "Courier", "F"};
    std::strcpy(font.lfFaceName, faces[random() % 4]);
    // Equal as a string, different as bytes: a different font.
    if (random() % 10 == 0) font.lfFaceName[30] = 'x';
    return font;
}

// Adds through the specified export (the scan), or looks up through the index first and
// appends only what it did not find; both arrays must end alike.
template <class Record, class Description, Description Record::*field>
void compareOnStream(Description (*make)(std::mt19937&),
                     int32_t(VEC_STDCALL* add)(VecHandle*, const Record*),
                     VecArray VecHandle::*array, int steps) {
    std::mt19937 random(11);
    VecHandle scanned, indexed;
    Ko_VecInit(&scanned);
    Ko_VecInit(&indexed);
    {
        vec::ResourceIndex index(sizeof(Description));
        for (int step = 0; step < steps; ++step) {
            Record record;
            std::memset(&record, 0, sizeof record);
            record.size = sizeof record;
            record.*field = make(random);
            const int32_t expected = add(&scanned, &record);
            int32_t found = -2;
            ASSERT_TRUE(index.lookup(&(indexed.*array), &(record.*field), &found));
            if (found < 0) {
                record.refCount = 1;
                ASSERT_NE(Ko_VecArrayAdd(&(indexed.*array), &record, sizeof record), 0);
                found = (indexed.*array).count - 1;
            } else {
                ++static_cast<Record*>(Ko_VecArrayGet(&(indexed.*array), found))->refCount;
            }
            ASSERT_EQ(found, expected) << "step " << step;
        }
    }
    const VecArray& a = scanned.*array;
    const VecArray& b = indexed.*array;
    ASSERT_EQ(a.count, b.count);
    EXPECT_GT(a.count, 100) << "the table had to grow";
    EXPECT_LT(a.count, steps / 2) << "repeats were found";
    EXPECT_EQ(std::memcmp(a.data, b.data, static_cast<size_t>(a.count) * sizeof(Record)), 0)
        << "the same records with the same counts";
    Ko_VecFree(&scanned);
    Ko_VecFree(&indexed);
}

TEST(ResourceIndex, GivesTheScansIndexOnRandomStreamsOfPensBrushesAndFonts) {
    compareOnStream<VecPen, LOGPEN, &VecPen::logPen>(randomPen, Ko_VecAddPen, &VecHandle::pens,
                                                     6000);
    compareOnStream<VecBrush, LOGBRUSH, &VecBrush::logBrush>(randomBrush, Ko_VecAddBrush,
                                                             &VecHandle::brushes, 6000);
    compareOnStream<VecFont, LOGFONTA, &VecFont::logFont>(randomFont, Ko_VecAddFont,
                                                          &VecHandle::fonts, 4000);
}

// Records the index has not seen, added by the scan, and a duplicate the caller appended: the
// index catches up and keeps answering the first of equal records.
TEST(ResourceIndex, CatchesUpWithAppendedRecordsAndKeepsTheFirstOfEqualOnes) {
    VecHandle h;
    Ko_VecInit(&h);
    VecPen pen;
    std::memset(&pen, 0, sizeof pen);
    vec::ResourceIndex index(sizeof(LOGPEN));
    int32_t found = -2;
    ASSERT_TRUE(index.lookup(&h.pens, &pen.logPen, &found));
    EXPECT_EQ(found, -1) << "an empty array holds nothing";
    for (COLORREF c = 0; c < 5; ++c) {
        pen.logPen.lopnColor = c;
        ASSERT_EQ(Ko_VecAddPen(&h, &pen), static_cast<int32_t>(c));
    }
    pen.logPen.lopnColor = 3;
    ASSERT_NE(Ko_VecArrayAdd(&h.pens, Ko_VecArrayGet(&h.pens, 3), sizeof(VecPen)), 0);
    for (COLORREF c = 0; c < 6; ++c) {
        pen.logPen.lopnColor = c;
        ASSERT_TRUE(index.lookup(&h.pens, &pen.logPen, &found));
        EXPECT_EQ(found, c < 5 ? static_cast<int32_t>(c) : -1);
    }
    // The array shrank under the index: it starts over.
    ASSERT_EQ(Ko_VecRemovePen(&h, 0), VEC_OK);
    pen.logPen.lopnColor = 4;
    ASSERT_TRUE(index.lookup(&h.pens, &pen.logPen, &found));
    EXPECT_EQ(found, 3);
    Ko_VecFree(&h);
}

TEST(ResourceIndex, WithoutItsTableOrWithSlotsTooSmallItLeavesTheAnswerToTheScan) {
    VecHandle h;
    Ko_VecInit(&h);
    VecBrush brush;
    std::memset(&brush, 0, sizeof brush);
    ASSERT_EQ(Ko_VecAddBrush(&h, &brush), 0);
    int32_t found = -2;
    {
        vec::ResourceIndex index(sizeof(LOGBRUSH));
        IkFailAfter(1, 1);
        EXPECT_FALSE(index.lookup(&h.brushes, &brush.logBrush, &found));
        IkFailAfter(0, 0);
        EXPECT_FALSE(index.usable());
        EXPECT_FALSE(index.lookup(&h.brushes, &brush.logBrush, &found)) << "once failed, no more";
    }
    vec::ResourceIndex tooLong(sizeof(LOGFONTA));
    EXPECT_FALSE(tooLong.lookup(&h.brushes, &brush.logBrush, &found));
    Ko_VecFree(&h);
}

}  // namespace
