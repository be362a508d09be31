// The import's measure of text with the machine's fonts where there is no platform (the host
// build with fontconfig and FreeType): the widths, advances and cells the platform measured
// for the committed table, in whatever order its faces and sizes come (more faces than the
// measure keeps open among them), and the estimate's turn when it cannot measure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "metafile/playback/text_measure.h"
#include "metafile/support/measured_texts.h"
#include "support/temp_file.h"

namespace {

using vec::playback::TextMeasure;
using vec::playback::TextMetrics;

// The library is built without run-time type information, which the sanitizer's check of
// virtual calls reads: calls into its measure are left out of that check.
#define KOVEC_LIBRARY_VIRTUAL_CALL __attribute__((no_sanitize("vptr")))

// A measure of the import's kind, destroyed with the object.
class Measure {
  public:
    Measure() : measure_(vec::playback::deviceTextMeasure(nullptr, storage_)) {}
    KOVEC_LIBRARY_VIRTUAL_CALL ~Measure() {
        if (measure_ != nullptr) measure_->~TextMeasure();
    }
    TextMeasure* get() { return measure_; }

  private:
    alignas(8) unsigned char storage_[vec::playback::kMeasureStorage];
    TextMeasure* measure_;
};

std::vector<MeasuredText> committedTable() {
    std::vector<MeasuredText> table;
    const char* source = std::getenv("KOVEC_SOURCE_DIR");
    if (source == nullptr) return table;
    std::ifstream in(measuredTextsPath(source), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        MeasuredText m;
        if (!line.empty() && line[0] != '#' && parseMeasuredText(line, &m)) table.push_back(m);
    }
    return table;
}

KOVEC_LIBRARY_VIRTUAL_CALL MeasuredText measured(TextMeasure* measure, const MeasuredText& wanted,
                                                 bool* ok) {
    MeasuredText got = wanted;
    TextMetrics metrics;
    std::vector<double> advances(wanted.text.size() + 1);
    *ok = measure->measure(wanted.font, wanted.text.data(),
                           static_cast<uint32_t>(wanted.text.size()), &metrics, advances.data());
    got.ascent = static_cast<int>(metrics.ascent);
    got.height = static_cast<int>(metrics.height);
    got.width = static_cast<int>(metrics.width);
    for (size_t i = 0; i < wanted.text.size(); ++i) got.advances[i] = static_cast<int>(advances[i]);
    return got;
}

TEST(FontMeasure, GivesWhatThePlatformMeasuresWithTheSameFonts) {
    Measure measure;
    if (measure.get() == nullptr) GTEST_SKIP() << "built without fontconfig and FreeType";
    const std::vector<MeasuredText> table = committedTable();
    ASSERT_EQ(table.size(), measuredTextCases().size()) << "KOVEC_SOURCE_DIR's table";
    for (const MeasuredText& wanted : table) {
        bool ok = false;
        const MeasuredText got = measured(measure.get(), wanted, &ok);
        ASSERT_TRUE(ok) << measuredTextLine(wanted);
        EXPECT_EQ(measuredTextLine(got), measuredTextLine(wanted));
    }
}

// The measure keeps each face's advances at the size last set: a face measured at another size
// in between, or another face, must not leave its advances to the next text.
TEST(FontMeasure, FacesAndSizesTakenInAnyOrderMeasureAlike) {
    const std::vector<MeasuredText> table = committedTable();
    if (Measure().get() == nullptr) GTEST_SKIP() << "built without fontconfig and FreeType";
    ASSERT_FALSE(table.empty());
    Measure backwards;
    for (size_t i = table.size(); i-- > 0;) {
        bool ok = false;
        const MeasuredText got = measured(backwards.get(), table[i], &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(measuredTextLine(got), measuredTextLine(table[i]));
    }
    // Each case alone in a measure of its own, every fourth one.
    for (size_t i = 0; i < table.size(); i += 4) {
        Measure alone;
        bool ok = false;
        EXPECT_EQ(measuredTextLine(measured(alone.get(), table[i], &ok)),
                  measuredTextLine(table[i]));
    }
}

// Where no face can be had (fontconfig given a set without fonts) the measure says so, and the
// import estimates.
TEST(FontMeasure, WithoutAFaceTheTextIsLeftToTheEstimate) {
    if (Measure().get() == nullptr) GTEST_SKIP() << "built without fontconfig and FreeType";
    std::vector<MeasuredText> table = committedTable();
    ASSERT_FALSE(table.empty());
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string kept = before != nullptr ? before : "";
    const TempFile empty("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    setenv("FONTCONFIG_FILE", empty.path().c_str(), 1);
    {
        Measure none;
        bool ok = true;
        measured(none.get(), table[0], &ok);
        EXPECT_FALSE(ok);
    }
    if (before != nullptr) {
        setenv("FONTCONFIG_FILE", kept.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
}

}  // namespace
