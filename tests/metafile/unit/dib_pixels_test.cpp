// Tests of the bitmap decoder: every format of the fixtures against the pixels it shows, the
// headers, tables and sizes the bytes cannot hold refused before any block is asked for, and
// a refused or failed decode leaving nothing behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "ImagingKernel.h"
#include "metafile/dib_pixels.h"
#include "metafile/support/dib_fixtures.h"

namespace {

using vec::Bytes;
using vec::playback::decodeDib;
using vec::playback::DibImage;
using vec::playback::dibInfoLength;
using vec::playback::DibStatus;
using vec::playback::DibUsage;
using vectest::DibFixture;
using vectest::infoHeader;

// Feeds hand-built headers and bit streams to the decoder and checks its status, its pixels and
// what it did with memory. Vectors of bytes pass through here to become the spans that decodeDib
// and dibInfoLength take, mostly by way of `decode`, which runs without a budget; the last test
// calls decodeDib itself to supply one. Tests of memory read the kernel's counters just before a
// step and compare after it, so the order of those reads and the decodes matters.
Bytes span(const std::vector<uint8_t>& v) {
    return Bytes(v.data(), static_cast<uint32_t>(v.size()));
}

DibStatus decode(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits,
                 DibImage& image, uint32_t usage = 0) {
    return decodeDib(span(info), span(bits), static_cast<DibUsage>(usage), image);
}

// Colours are compared as text so that a failure prints them as alpha, red, green and blue: opaque
// blue is FF0000FF. Eight digits and the terminator fit the 12 characters.
std::string hex(uint32_t v) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

TEST(DibPixels, DecodesEveryFormatAsItsPictureRowsFromTheTop) {
    for (const DibFixture& f : vectest::dibFixtures()) {
        SCOPED_TRACE(f.name);
        DibImage image;
        ASSERT_EQ(decode(f.info, f.bits, image, f.usage), DibStatus::decoded);
        // The sizes are asserted before the loops, so that a decode of the wrong size ends the
        // test before `at` is called outside the picture.
        ASSERT_EQ(image.width(), f.width);
        ASSERT_EQ(image.height(), f.height);
        bool anyUnset = false;
        for (int32_t y = 0; y < f.height; ++y) {
            for (int32_t x = 0; x < f.width; ++x) {
                const uint32_t want = f.expected[y * f.width + x];
                // A wanted value of 0 marks a pixel the bitmap never sets. Opaque black is
                // FF000000, so the two stay apart, and the image has to report unset pixels
                // exactly when the fixture has one.
                anyUnset = anyUnset || want == 0;
                EXPECT_EQ(hex(image.at(x, y)), hex(want)) << "pixel " << x << ", " << y;
            }
        }
        EXPECT_EQ(image.unsetPixels(), anyUnset);
    }
}

TEST(DibPixels, AFullRunLengthStreamSetsEveryPixel) {
    std::vector<uint8_t> info = infoHeader(40, 3, 2, 8, 1, 2);
    info.insert(info.end(), {0, 0, 0xFF, 0, 0xFF, 0, 0, 0});  // red, blue
    DibImage image;
    // The stream reads: three pixels of entry 0, end of line, three of entry 1, end of bitmap.
    // Rows come from the bottom, so red lands at y 1 and blue at y 0.
    ASSERT_EQ(decode(info, {3, 0, 0, 0, 3, 1, 0, 1}, image), DibStatus::decoded);
    EXPECT_FALSE(image.unsetPixels());
    EXPECT_EQ(hex(image.at(0, 0)), "FF0000FF") << "the stream's second row is the top one";
    EXPECT_EQ(hex(image.at(2, 1)), "FFFF0000");
}

// A record's header may hold fewer table entries than the header names (no count of colours
// used, 256 entries named, 2 held): playback pads the table with black.
TEST(DibPixels, AColourTableTheHeaderHoldsPartOfIsPaddedWithBlack) {
    std::vector<uint8_t> info = infoHeader(40, 3, 1, 8, 0);
    info.insert(info.end(), {0, 0, 0xFF, 0, 0xFF, 0, 0, 0});  // red, blue
    DibImage image;
    // Three indices and a byte that pads the row to four. Index 7 lies past the two entries held.
    ASSERT_EQ(decode(info, {1, 0, 7, 0}, image), DibStatus::decoded);
    EXPECT_EQ(hex(image.at(0, 0)), "FF0000FF");
    EXPECT_EQ(hex(image.at(1, 0)), "FFFF0000");
    EXPECT_EQ(hex(image.at(2, 0)), "FF000000") << "an entry past the bytes";
}

// The info span holds a header, then as many table entries as the header names; a packed
// bitmap's bits start past them.
TEST(DibPixels, MeasuresTheInfoOfAPackedBitmap) {
    // An OS/2 header of 12 bytes with 16-bit fields: 4 by 2 pixels at 8 bits. Its colours take
    // three bytes each, so the full table is 768 bytes, where the longer headers' tables take
    // 1024. Palette indices take two bytes under either header.
    std::vector<uint8_t> core = {12, 0, 0, 0, 4, 0, 2, 0, 1, 0, 8, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> info;
        uint32_t usage;
        uint64_t length;
    } cases[] = {
        {"8 bits, all colours", infoHeader(40, 2, 2, 8, 0), 0, 40 + 1024},
        {"8 bits, palette indices", infoHeader(40, 2, 2, 8, 0), 1, 40 + 512},
        {"4 bits, 3 used", infoHeader(40, 2, 2, 4, 0, 3), 0, 40 + 12},
        {"24 bits", infoHeader(40, 2, 2, 24, 0), 0, 40},
        {"24 bits, 2 used for a palette", infoHeader(40, 2, 2, 24, 0, 2), 0, 48},
        {"16 bits, fields after the header", infoHeader(40, 2, 2, 16, 3), 0, 52},
        {"32 bits, alpha fields", infoHeader(40, 2, 2, 32, 6), 0, 56},
        {"V5, fields inside", infoHeader(124, 2, 2, 16, 3), 0, 124},
        {"core, 8 bits", core, 0, 12 + 768},
        {"core, 8 bits, indices", core, 1, 12 + 512},
        {"no header", {20, 0, 0, 0}, 0, 0},
    };
    for (Case& c : cases) {
        // The span holds what a packed bitmap holds before its bits, the masks among them.
        if (c.info.size() < c.length) c.info.resize(c.length, 0);
        EXPECT_EQ(dibInfoLength(span(c.info), static_cast<DibUsage>(c.usage)), c.length) << c.name;
    }
}

// The cases differ from a good bitmap in as little as one field or one byte, so each points at one
// check. In the last, 257 by 2 pixels from 2 bytes ask for 257 pixels a byte; the budget test
// below decodes 2048 by 1024 from 8192 bytes, which is 256 a byte.
TEST(DibPixels, RefusesWhatTheBytesDoNotHoldWithoutAskingForABlock) {
    // The added bytes serve as colour entries or as masks: the case of 8-bit fields asks for 259,
    // three masks and 256 colours.
    auto withTable = [](std::vector<uint8_t> info, size_t entries) {
        info.resize(info.size() + 4 * entries, 0x20);
        return info;
    };
    auto cut = [](std::vector<uint8_t> info, size_t size) {
        info.resize(size);
        return info;
    };
    const std::vector<uint8_t> row24(16, 0x80);  // one row of 5 pixels, padded
    struct Case {
        const char* name;
        std::vector<uint8_t> info;
        std::vector<uint8_t> bits;
        DibStatus status;
    } cases[] = {
        {"an empty span", {}, row24, DibStatus::malformed},
        {"a header of an unknown size", withTable(infoHeader(40, 5, 1, 24, 0), 0), row24,
         DibStatus::decoded},
        {"a header cut short", cut(infoHeader(40, 5, 1, 24, 0), 30), row24, DibStatus::malformed},
        {"an OS/2 header of 16 bytes",
         {16, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0},
         row24,
         DibStatus::malformed},
        {"no width", infoHeader(40, 0, 1, 24, 0), row24, DibStatus::malformed},
        {"a negative width", infoHeader(40, -5, 1, 24, 0), row24, DibStatus::malformed},
        {"no height", infoHeader(40, 5, 0, 24, 0), row24, DibStatus::malformed},
        {"7 bits a pixel", infoHeader(40, 5, 1, 7, 0), row24, DibStatus::malformed},
        {"24-bit fields", withTable(infoHeader(40, 5, 1, 24, 3), 3), row24, DibStatus::malformed},
        {"8-bit fields", withTable(infoHeader(40, 5, 1, 8, 3), 259), row24, DibStatus::malformed},
        {"fields without their masks", infoHeader(40, 5, 1, 16, 3), row24, DibStatus::malformed},
        {"4-bit runs at 8 bits", withTable(infoHeader(40, 5, 1, 8, 2), 256), row24,
         DibStatus::malformed},
        {"runs from the top", withTable(infoHeader(40, 5, -1, 8, 1), 256), row24,
         DibStatus::malformed},
        {"a colour table cut short, padded", withTable(infoHeader(40, 5, 1, 8, 0), 2), row24,
         DibStatus::decoded},
        {"a JPEG", infoHeader(40, 5, 1, 0, 4), row24, DibStatus::unsupported},
        {"a PNG", infoHeader(40, 5, 1, 0, 5), row24, DibStatus::unsupported},
        {"one row short", infoHeader(40, 5, 2, 24, 0), row24, DibStatus::malformed},
        {"the last row's padding short", infoHeader(40, 5, 1, 24, 0), std::vector<uint8_t>(15, 0),
         DibStatus::malformed},
        {"a huge bitmap in 16 bytes", infoHeader(40, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0), row24,
         DibStatus::malformed},
        {"a huge bitmap of runs in 10 bytes",
         withTable(infoHeader(40, 65535, 65535, 8, 1), 256),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         DibStatus::malformed},
        {"runs of more pixels than their bytes justify",
         withTable(infoHeader(40, 257, 2, 8, 1), 256),
         {255, 1},
         DibStatus::malformed},
    };
    // Found by its position, so the case has to stay second in the table. Only the low byte of the
    // header's size field changes, from 40 to 41.
    cases[1].info[0] = 41;  // a longer header of a size no version has: read as an info header
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t calls = IkFallibleCalls();
        DibImage image;
        EXPECT_EQ(decode(c.info, c.bits, image), c.status);
        // A good bitmap does need a block, so the counter is held still for refusals only. The
        // image is new in each round and has to stay empty.
        if (c.status != DibStatus::decoded) {
            EXPECT_EQ(IkFallibleCalls(), calls) << "no block asked for";
            EXPECT_EQ(image.pixels(), nullptr);
            EXPECT_EQ(image.width(), 0);
        }
    }
}

// The decodes leave the usage at 0, so the first fixture has to be one that decodes that way.
TEST(DibPixels, AFailedBlockLeavesNothingAndADecodeReplacesWhatTheImageHeld) {
    const DibFixture f = vectest::dibFixtures().front();
    DibImage image;
    ASSERT_EQ(decode(f.info, f.bits, image), DibStatus::decoded);
    // Counted while the image holds its pixels, so `blocks` includes one block of its own.
    const int32_t blocks = IkLiveBlocks();
    // Makes the next request for a block fail; the call with zeros below lets requests succeed
    // again, which the later decodes need.
    IkFailAfter(1, 0);
    EXPECT_EQ(decode(f.info, f.bits, image), DibStatus::noMemory);
    IkFailAfter(0, 0);
    EXPECT_EQ(image.pixels(), nullptr) << "what it held is released";
    EXPECT_EQ(IkLiveBlocks(), blocks - 1);
    ASSERT_EQ(decode(f.info, f.bits, image), DibStatus::decoded);
    // The second decode meets an image that already holds pixels. If it kept the old block, the
    // count would end one above `blocks`.
    ASSERT_EQ(decode(f.info, f.bits, image), DibStatus::decoded);
    EXPECT_EQ(IkLiveBlocks(), blocks) << "one block at a time";
}

}  // namespace

namespace {

TEST(DibPixels, ThePixelsAreChargedToTheBudgetAndABitmapPastItAsksForNoBlock) {
    // A run-length bitmap of 2048 x 1024 pixels whose stream of 8 192 bytes justifies as many:
    // 8 MB of pixels from 8 KB, which the budget of an 8 KB file (8 MiB and 8 bytes a byte)
    // holds once but not twice.
    std::vector<uint8_t> info = infoHeader(40, 2048, 1024, 8, 1, 2);
    info.insert(info.end(), {0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    std::vector<uint8_t> bits;
    // Every pair is a run, with no end of line or of bitmap. The charge follows the size of the
    // picture, 2048 x 1024 x 4 bytes, and not how many pixels the runs reach.
    for (int i = 0; i < 4096; ++i) bits.insert(bits.end(), {255, static_cast<uint8_t>(i % 2)});
    // The file counts as 8192 + 48 = 8240 bytes, so the budget is 8 MiB and 65920 bytes. After the
    // first bitmap only those 65920 are left.
    vec::playback::ReaderBudget budget(bits.size() + info.size());
    DibImage first, second;
    ASSERT_EQ(decodeDib(span(info), span(bits), DibUsage::rgbColors, first, &budget),
              DibStatus::decoded);
    EXPECT_EQ(budget.held(), 8u * 1024 * 1024) << "the first bitmap's pixels stay charged";
    const int32_t blocks = IkLiveBlocks();
    // `first` still holds its pixels here, which is what leaves too little for the second. The
    // refusal must not change the charge either, as the last check shows.
    EXPECT_EQ(decodeDib(span(info), span(bits), DibUsage::rgbColors, second, &budget),
              DibStatus::overBudget);
    EXPECT_EQ(IkLiveBlocks(), blocks) << "no block for the bitmap past the budget";
    EXPECT_EQ(second.pixels(), nullptr);
    EXPECT_EQ(budget.held(), 8u * 1024 * 1024);
}

}  // namespace
