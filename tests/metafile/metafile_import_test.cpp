// Ko_VecImportMetafile and Ko_VecImportMetafileFile as callers see them: their arguments, the
// files they refuse and those they take though unusual, the handle left exactly as it was on
// every failure, the options and report honoured as far as their size, the file variant's
// position and reads, and out-of-memory sweeps of both formats. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "metafile/support/metafile_records.h"
#include "support/drawing_builders.h"
#include "support/drawing_check.h"
#include "support/failure_sweep.h"
#include "support/temp_file.h"

namespace {

using vectest::Drawn;
using vectest::EmfBytes;
using vectest::floatWord;
using vectest::Imported;
using vectest::pair;
using vectest::stringWords;
using vectest::wideWords;
using vectest::WmfBytes;

// A Windows metafile with a pen, a brush and a font selected, a rectangle, a polygon with a
// hole, an ellipse, a text and a long polyline, so that every array of the drawing grows.
std::vector<uint8_t> sampleWmf() {
    WmfBytes w;
    w.placeable(0, 0, 800, 800);
    w.record(0x02FA, {0, 3, 0, 0x00FF, 0});  // CREATEPEN: solid, 3 wide, red
    w.record(0x02FC, {0, 0xFF00, 0, 0});     // CREATEBRUSHINDIRECT: solid green
    std::vector<uint16_t> font = {static_cast<uint16_t>(-20), 0, 0, 0, 400, 0, 0, 0, 0x2000};
    std::string face = "Arial";
    face.resize(32, '\0');
    for (uint16_t word : stringWords(face)) font.push_back(word);
    w.record(0x02FB, font);
    w.record(0x012D, {0}).record(0x012D, {1}).record(0x012D, {2});
    w.record(0x041B, {200, 300, 100, 100});                             // RECTANGLE
    w.record(0x0538, {2, 4, 4, 400, 400, 600, 400, 600, 600, 400, 600,  // POLYPOLYGON
                      450, 450, 550, 450, 550, 550, 450, 550});
    w.record(0x0418, {700, 300, 500, 100});  // ELLIPSE
    std::vector<uint16_t> text = {5};
    for (uint16_t word : stringWords("words")) text.push_back(word);
    text.push_back(650);
    text.push_back(100);
    w.record(0x0521, text);  // TEXTOUT
    std::vector<uint16_t> line = {300};
    for (int i = 0; i < 300; ++i) {
        line.push_back(static_cast<uint16_t>(50 + i * 2));
        line.push_back(static_cast<uint16_t>(700 + (i % 7) * 10));
    }
    w.record(0x0325, line);  // POLYLINE
    return w.bytes();
}

// An enhanced metafile with a pen, a brush and a font at their indices, a stroked and filled
// path, a Bézier, a wide text under a world transform and a long polygon.
std::vector<uint8_t> sampleEmf() {
    EmfBytes e;
    e.record(38, {1, 0, 4, 0, 0x0000FF});  // CREATEPEN
    e.record(39, {2, 0, 0x00FF00, 0});     // CREATEBRUSHINDIRECT
    std::vector<uint32_t> font = {3, static_cast<uint32_t>(-30), 0, 0, 0, 400, 0, 0};
    std::u16string face = u"Arial";
    face.resize(32, u'\0');
    for (uint32_t w : wideWords(face)) font.push_back(w);
    e.record(82, font);  // EXTCREATEFONTINDIRECTW
    e.record(37, {1}).record(37, {2}).record(37, {3});
    e.record(59, {});                                                        // BEGINPATH
    e.record(27, {100, 100}).record(54, {400, 100}).record(54, {100, 400});  // MOVETOEX, LINETO
    e.record(61, {}).record(60, {}).record(63,
                                           {0, 0, 0, 0});  // CLOSEFIGURE, ENDPATH, STROKEANDFILL
    e.record(85, {0, 0, 0, 0, 4, pair(500, 100), pair(700, 100), pair(700, 300), pair(900, 300)});
    e.record(35, {floatWord(1), floatWord(0.5f), floatWord(-0.5f), floatWord(1), floatWord(50),
                  floatWord(0)});  // SETWORLDTRANSFORM
    std::vector<uint32_t> text = {0, 0, 0, 0, 1, floatWord(1), floatWord(1), 500, 500, 4, 76, 0,
                                  0, 0, 0, 0, 0};
    for (uint32_t w : wideWords(u"text")) text.push_back(w);
    e.record(84, text);  // EXTTEXTOUTW
    std::vector<uint32_t> polygon = {0, 0, 0, 0, 200};
    for (int i = 0; i < 200; ++i) polygon.push_back(pair(100 + i * 4, 700 + (i % 2) * 40));
    e.record(86, polygon);  // POLYGON16
    return e.bytes();
}

// The drawing's objects written out, to compare two imports.
std::string describe(const VecHandle& handle) {
    std::string out;
    char buffer[160];
    for (const Drawn& d : vectest::drawnObjects(handle)) {
        std::snprintf(buffer, sizeof buffer,
                      "%d pen %d %lu %lu brush %u %lu font %ld '%s' %s:", d.type, d.pen.lopnStyle,
                      static_cast<unsigned long>(d.pen.lopnWidth.x),
                      static_cast<unsigned long>(d.pen.lopnColor), d.brush.lbStyle,
                      static_cast<unsigned long>(d.brush.lbColor),
                      static_cast<long>(d.font.lfHeight), d.font.lfFaceName, d.text.c_str());
        out += buffer;
        for (const VecPoint& p : d.points) {
            std::snprintf(buffer, sizeof buffer, " (%g %g)", p.x, p.y);
            out += buffer;
        }
        out += "\n";
    }
    return out;
}

// A handle that holds a drawing of its own, to show that a failed import leaves it alone.
struct Prefilled {
    Prefilled() {
        Ko_VecInit(&handle);
        EXPECT_EQ(vectest::addSampleObjects(&handle), VEC_OK);
        std::memcpy(&before, &handle, sizeof handle);
    }
    ~Prefilled() { Ko_VecFree(&handle); }
    Prefilled(const Prefilled&) = delete;
    Prefilled& operator=(const Prefilled&) = delete;
    bool untouched() const { return std::memcmp(&before, &handle, sizeof handle) == 0; }
    VecHandle handle;
    VecHandle before;
};

int32_t import(VecHandle* handle, const std::vector<uint8_t>& bytes,
               const VecImportOptions* options = nullptr, VecImportReport* report = nullptr) {
    return Ko_VecImportMetafile(handle, bytes.data(), static_cast<int32_t>(bytes.size()), options,
                                report);
}

std::vector<uint8_t> withDword(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> 8 * i);
    return bytes;
}

std::vector<uint8_t> withWord(std::vector<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> plainWmf() {
    WmfBytes w;
    w.record(0x041B, {200, 300, 100, 100});
    return w.bytes();
}

std::vector<uint8_t> plainEmf() {
    EmfBytes e;
    e.record(43, {100, 100, 300, 200});
    return e.bytes();
}

TEST(MetafileImport, ArgumentsAreChecked) {
    const std::vector<uint8_t> bytes = plainWmf();
    Prefilled d;
    EXPECT_EQ(Ko_VecImportMetafile(nullptr, bytes.data(), 10, nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecImportMetafile(&d.handle, nullptr, 10, nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecImportMetafile(&d.handle, bytes.data(), -1, nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecImportMetafile(&d.handle, nullptr, 0, nullptr, nullptr), VEC_ERR_READ);
    EXPECT_EQ(Ko_VecImportMetafileFile(nullptr, 0, nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecImportMetafileFile(&d.handle, -1, nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_TRUE(d.untouched());
}

TEST(MetafileImport, UnsoundFilesAreRefusedAndTheHandleLeftAsItWas) {
    const std::vector<uint8_t> wmf = plainWmf(), emf = plainEmf();
    WmfBytes placeable;
    placeable.placeable(0, 0, 100, 100);
    const std::vector<uint8_t> withBox = placeable.record(0x041B, {20, 20, 10, 10}).bytes();
    const std::string text = "neither kind of metafile, just some words";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"nothing at all", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"a placeable key and no more", cut(withBox, 10)},
        {"a header cut short", cut(wmf, 12)},
        {"a header of the wrong size", withWord(wmf, 2, 10)},
        {"a header of an unknown type", withWord(wmf, 0, 3)},
        {"a header of an unknown version", withWord(wmf, 4, 0x200)},
        {"a header after the placeable one cut short", cut(withBox, 30)},
        {"a record running past the end", withDword(wmf, 18, 0x1000)},
        {"an enhanced header cut short", cut(emf, 60)},
        {"an enhanced header smaller than its fields", withDword(emf, 4, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefilled d;
        VecImportReport report;
        report.size = sizeof report;
        EXPECT_EQ(import(&d.handle, c.bytes, nullptr, &report), VEC_ERR_READ);
        EXPECT_TRUE(d.untouched());
        EXPECT_TRUE(vectest::drawingIsConsistent(d.handle));
    }
}

TEST(MetafileImport, UnusualFilesThePlatformPlaysAreTaken) {
    const std::vector<uint8_t> wmf = plainWmf(), emf = plainEmf();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t records;
    };
    const Case cases[] = {
        {"no end record", WmfBytes().record(0x041B, {200, 300, 100, 100}).bytes(false), 1},
        {"a disk metafile", withWord(wmf, 0, 2), 2},
        {"the first version", withWord(wmf, 4, 0x100), 2},
        {"a size in the header that is wrong", withDword(wmf, 6, 3), 2},
        // A record of fewer than three words ends the records, as on the platform.
        {"a record too small to go on", withDword(wmf, 18, 2), 0},
        {"no end record, enhanced", EmfBytes().record(43, {100, 100, 300, 200}).bytes(false), 2},
        {"a byte count past the file", withDword(emf, 48, 0x100000), 3},
        // The records end where the header's byte count says.
        {"a byte count that ends early", withDword(emf, 48, 88 + 24), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imported d;
        VecImportReport report;
        report.size = sizeof report;
        ASSERT_EQ(import(&d.handle, c.bytes, nullptr, &report), VEC_OK);
        EXPECT_EQ(report.records, c.records);
        EXPECT_TRUE(vectest::drawingIsConsistent(d.handle));
    }
}

// The platform plays an enhanced metafile whose records break off (a record smaller than its
// header, or running past the bytes) up to the break, and one whose header claims more bytes
// than the file holds not at all: the import draws the same and counts the break as malformed.
TEST(MetafileImport, EnhancedRecordsThatBreakOffEndTheRecords) {
    EmfBytes e;
    e.record(43, {100, 100, 300, 200});  // RECTANGLE
    const std::vector<uint8_t> before = e.bytes(false);
    e.record(43, {400, 100, 600, 200});
    const std::vector<uint8_t> emf = e.bytes();
    const size_t second = before.size();  // the second rectangle's size field is 4 further
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> drawsAs;  // the file whose drawing it makes
        int32_t records;
    };
    const Case cases[] = {
        {"a record smaller than a record", withDword(emf, second + 4, 4), before, 3},
        {"a record of no size", withDword(emf, second + 4, 0), before, 3},
        {"a record running past the end", withDword(emf, second + 4, 0x1000), before, 3},
        {"a record of a size that wraps", withDword(emf, second + 4, 0xFFFFFFF8u), before, 3},
        {"a record cut short by the file's end", cut(emf, second + 12), before, 3},
        {"a header larger than the file", withDword(emf, 4, 0x10000), cut(emf, 88), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Imported expected;
        ASSERT_EQ(import(&expected.handle, c.drawsAs), VEC_OK);
        Imported d;
        VecImportReport report;
        report.size = sizeof report;
        ASSERT_EQ(import(&d.handle, c.bytes, nullptr, &report), VEC_OK);
        EXPECT_TRUE(vectest::drawingIsConsistent(d.handle));
        EXPECT_EQ(describe(d.handle), describe(expected.handle));
        EXPECT_EQ(report.records, c.records);
        EXPECT_EQ(report.malformed, 1);
        EXPECT_EQ(report.passedOver, 1);
        EXPECT_EQ(report.frameKind, VEC_FRAME_EMF);
    }
}

TEST(MetafileImport, SuccessReplacesWhatTheHandleHeldWithoutReleasingIt) {
    VecHandle handle;
    Ko_VecInit(&handle);
    ASSERT_EQ(vectest::addSampleObjects(&handle), VEC_OK);
    VecHandle old;
    std::memcpy(&old, &handle, sizeof handle);
    ASSERT_EQ(import(&handle, plainWmf()), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(handle));
    EXPECT_EQ(vectest::drawnObjects(handle).size(), 1u);
    // The old drawing is still whole: its owner frees it.
    EXPECT_TRUE(vectest::drawingIsConsistent(old));
    Ko_VecFree(&old);
    Ko_VecFree(&handle);

    // A handle never initialised is taken as well.
    std::memset(&handle, 0xAB, sizeof handle);
    ASSERT_EQ(import(&handle, plainEmf()), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(handle));
    Ko_VecFree(&handle);
}

TEST(MetafileImport, OptionsAndReportAreHonouredAsFarAsTheirSize) {
    const std::vector<uint8_t> bytes = sampleWmf();
    Imported plain;
    ASSERT_EQ(import(&plain.handle, bytes), VEC_OK);
    const int32_t all = plain.handle.objects.count;
    struct Case {
        const char* name;
        int32_t optionsSize;  // 0: no options
        float viewWidth;      // of the report
        int32_t marks;        // the frame's marks among the objects
    };
    // The options ask for no frame marks, keep what falls outside and a view of 400 by 200;
    // a record too small for a field leaves it at its default.
    const Case cases[] = {
        {"no options", 0, 800, 2},
        {"the size alone", 4, 800, 2},
        {"the flags", 8, 800, 0},
        {"the flags and the device context", offsetof(VecImportOptions, viewWidth), 800, 0},
        {"the view's width", offsetof(VecImportOptions, viewHeight), 400, 0},
        {"everything", sizeof(VecImportOptions), 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VecImportOptions options;
        options.size = c.optionsSize;
        options.flags = VEC_IMPORT_NO_FRAME | VEC_IMPORT_KEEP_OUTSIDE;
        options.referenceDC = nullptr;
        options.viewWidth = 400;
        options.viewHeight = 200;
        VecImportReport report;
        report.size = sizeof report;
        Imported d;
        ASSERT_EQ(import(&d.handle, bytes, c.optionsSize == 0 ? nullptr : &options, &report),
                  VEC_OK);
        EXPECT_EQ(report.viewWidth, c.viewWidth);
        EXPECT_EQ(d.handle.objects.count, all - 2 + c.marks);
        EXPECT_EQ(report.format, VEC_FORMAT_PLACEABLE_WMF);
    }
    // A report record smaller than the whole is filled as far as its size and no further.
    for (int32_t size : {0, 4, 12, 28, static_cast<int32_t>(sizeof(VecImportReport))}) {
        SCOPED_TRACE(size);
        VecImportReport report;
        std::memset(&report, 0x55, sizeof report);
        report.size = size;
        Imported d;
        ASSERT_EQ(import(&d.handle, bytes, nullptr, &report), VEC_OK);
        const auto* raw = reinterpret_cast<const unsigned char*>(&report);
        for (size_t i = size > 0 ? static_cast<size_t>(size) : sizeof size; i < sizeof report;
             ++i) {
            ASSERT_EQ(raw[i], 0x55) << "byte " << i;
        }
        EXPECT_EQ(report.size, size);
        if (size >= 12) {
            EXPECT_EQ(report.records, 12);
        }
    }
}

TEST(MetafileImport, TheFileVariantReadsFromThePositionToTheEnd) {
    const std::vector<uint8_t> bytes = sampleEmf();
    Imported fromBytes;
    ASSERT_EQ(import(&fromBytes.handle, bytes), VEC_OK);
    const std::string expected = describe(fromBytes.handle);

    const std::string lead = "some leading bytes";
    TempFile file(lead + std::string(bytes.begin(), bytes.end()));
    const int32_t handle = IkFileOpen(file.path().c_str());
    ASSERT_GE(handle, 0);
    ASSERT_EQ(IkSeek(handle, static_cast<int32_t>(lead.size()), 0),
              static_cast<int32_t>(lead.size()));
    {
        Imported d;
        VecImportReport report;
        report.size = sizeof report;
        ASSERT_EQ(Ko_VecImportMetafileFile(&d.handle, handle, nullptr, &report), VEC_OK);
        EXPECT_EQ(describe(d.handle), expected);
        EXPECT_EQ(report.format, VEC_FORMAT_EMF);
    }
    // From the start the leading bytes are no metafile; at the end there is nothing to read.
    for (int32_t at : {0, static_cast<int32_t>(lead.size() + bytes.size())}) {
        SCOPED_TRACE(at);
        ASSERT_EQ(IkSeek(handle, at, 0), at);
        Prefilled d;
        EXPECT_EQ(Ko_VecImportMetafileFile(&d.handle, handle, nullptr, nullptr), VEC_ERR_READ);
        EXPECT_TRUE(d.untouched());
    }
    // Reads that stop short of the end are a read error; memory refused is a failure.
    {
        ASSERT_EQ(IkSeek(handle, static_cast<int32_t>(lead.size()), 0),
                  static_cast<int32_t>(lead.size()));
        Prefilled d;
        IkShortReads(1);
        EXPECT_EQ(Ko_VecImportMetafileFile(&d.handle, handle, nullptr, nullptr), VEC_ERR_READ);
        IkShortReads(0);
        EXPECT_TRUE(d.untouched());
    }
    {
        ASSERT_EQ(IkSeek(handle, static_cast<int32_t>(lead.size()), 0),
                  static_cast<int32_t>(lead.size()));
        Prefilled d;
        IkFailAfter(1, 0);
        EXPECT_EQ(Ko_VecImportMetafileFile(&d.handle, handle, nullptr, nullptr), VEC_ERR_FAILURE);
        IkFailAfter(0, 0);
        EXPECT_TRUE(d.untouched());
    }
    IkFileClose(handle);
}

TEST(MetafileImport, EveryFailedBlockFailsTheImportAndLeavesTheHandleAsItWas) {
    for (const auto& sample : {sampleWmf(), sampleEmf()}) {
        Imported reference;
        ASSERT_EQ(import(&reference.handle, sample), VEC_OK);
        const std::string expected = describe(reference.handle);
        for (bool persistent : {false, true}) {
            FailureSweep sweep(persistent);
            while (sweep.next()) {
                SCOPED_TRACE(sweep.trace());
                Prefilled d;
                VecImportReport report;
                report.size = sizeof report;
                sweep.arm();
                const int32_t result = import(&d.handle, sample, nullptr, &report);
                sweep.disarm();
                if (result == VEC_OK) {
                    // A failed block of the vertex index is scanned around; any other failure
                    // fails the import, so a success is the whole drawing.
                    Ko_VecFree(&d.before);  // replaced, not released
                    ASSERT_EQ(describe(d.handle), expected);
                    ASSERT_TRUE(vectest::drawingIsConsistent(d.handle));
                } else {
                    ASSERT_EQ(result, VEC_ERR_FAILURE);
                    ASSERT_TRUE(d.untouched());
                }
            }
            // The import made many fallible calls, each failed once in turn.
            EXPECT_GT(sweep.n(), 20);
        }
    }
}

}  // namespace
