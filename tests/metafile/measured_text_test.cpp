// Text measured by the platform: the committed table of measured texts is what the platform's
// GDI gives with this machine's fonts (KOVEC_WRITE_MEASURED_TEXTS=1 rewrites it from this run),
// and an import given no reference device context sizes its texts exactly as one given a
// device context does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kovec.h"
#include "metafile/support/corpus_files.h"
#include "metafile/support/measured_texts.h"
#include "metafile/support/metafile_helpers.h"

namespace {

// The platform's measure of a case, in a memory device context as the import makes one.
bool measureWithGdi(HDC dc, MeasuredText* m) {
    // The request comes from the case itself; the results go back into the same case, so the
    // caller can format it as a table line afterwards.
    HFONT font = CreateFontIndirectA(&m->font);
    if (font == nullptr) return false;
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics;
    // One entry per byte of the text, which GDI fills with running totals from the start of the
    // string, not with single widths.
    std::vector<INT> extents(m->text.size());
    SIZE size{0, 0};
    // With a null fit pointer GDI ignores the maximum extent of 0, so the whole text is measured
    // and no entry is cut off.
    const bool measured =
        GetTextMetricsA(dc, &metrics) != 0 &&
        GetTextExtentExPointA(dc, m->text.data(), static_cast<int>(m->text.size()), 0, nullptr,
                              extents.data(), &size) != 0;
    // The old font goes back first, because a font must not be deleted while a device context has
    // it selected.
    SelectObject(dc, previous);
    DeleteObject(font);
    m->ascent = metrics.tmAscent;
    m->height = metrics.tmHeight;
    m->width = size.cx;
    // Cleared so that a case measured again does not gather a second set of advances.
    m->advances.clear();
    for (size_t i = 0; i < extents.size(); ++i) {
        // Neighbouring totals are subtracted to give each advance: totals 7, 15, 20 become 7, 8,
        // 5, which add up to the last total again.
        m->advances.push_back(extents[i] - (i > 0 ? extents[i - 1] : 0));
    }
    return measured;
}

// Measures every case first, then either writes the lines to the table or compares them with it in
// order. Both ways format through measuredTextLine, so the comparison is of text, not of numbers.
TEST(MeasuredText, TheTableIsWhatThePlatformMeasures) {
    const std::string source = sourceDirectory();
    if (source.empty()) GTEST_SKIP() << "KOVEC_SOURCE_DIR is not set";
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    std::vector<MeasuredText> cases = measuredTextCases();
    for (MeasuredText& m : cases) ASSERT_TRUE(measureWithGdi(dc, &m)) << measuredTextLine(m);
    DeleteDC(dc);

    const std::string path = measuredTextsPath(source);
    const char* write = std::getenv("KOVEC_WRITE_MEASURED_TEXTS");
    // Only the first character counts: unset, empty or "0" leaves the table alone and goes on to
    // compare.
    if (write != nullptr && *write == '1') {
        // Binary mode keeps line ends as a bare \n; a \r left by translation would stay on each
        // line read back and make it differ.
        std::ofstream out(path, std::ios::binary);
        out << "# face|height|width|weight|italic|pitch and family|character set|text in hex|"
               "ascent height width advances, as the platform measures them\n";
        for (const MeasuredText& m : cases) out << measuredTextLine(m) << "\n";
        ASSERT_TRUE(out.good()) << path;
        // A rewriting run ends here and compares nothing.
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::vector<std::string> committed;
    for (std::string line; std::getline(in, line);) {
        // Skips the heading that the rewriting branch puts out, along with blank lines.
        if (!line.empty() && line[0] != '#') committed.push_back(line);
    }
    // Must stop the test when the counts differ, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(committed.size(), cases.size()) << "the table's cases changed: rewrite it";
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(measuredTextLine(cases[i]), committed[i]);
    }
}

// Texts in faces the platform has and lacks, plain, bold and given a width, each aligned so
// that its width moves it.
struct TextFont {
    const char* face;
    // As GDI takes it: negative asks for a character height, positive for a cell height that
    // includes internal leading.
    int height;
    // 0 lets GDI choose the width that suits the height; another value stretches or narrows the
    // face.
    int width;
    int weight;
    UINT align;
};
constexpr TextFont kTextFonts[] = {
    {"Arial", -20, 0, FW_NORMAL, TA_RIGHT},
    {"Times New Roman", 31, 0, FW_BOLD, TA_CENTER},
    {"Courier New", -13, 0, FW_NORMAL, TA_LEFT},
    {"No Such Face", -17, 0, FW_NORMAL, TA_RIGHT},
    {"DejaVu Sans", -23, 0, FW_BOLD, TA_RIGHT},
    {"DejaVu Serif", 27, 0, FW_NORMAL, TA_CENTER},
    {"DejaVu Sans Mono", -9, 0, FW_NORMAL, TA_RIGHT},
    {"DejaVu Sans", -30, 7, FW_NORMAL, TA_RIGHT},
};
constexpr const char* kText = "Hamburgefonstiv WAVE 0123";

// Used both to record the texts and to check their widths, so both ask GDI for the same font. The
// caller deletes the result.
HFONT fontOf(const TextFont& t) {
    return CreateFontA(t.height, t.width, 0, 0, t.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                       FF_DONTCARE, t.face);
}

// The texts in a Windows metafile, whose text records give no advances, one under the other
// in logical units the import takes as its pixels.
std::vector<uint8_t> textsWithoutAdvances() {
    Metafile metafile(recordMetafile([](HDC dc) {
        int y = 40;
        for (const TextFont& t : kTextFonts) {
            HFONT font = fontOf(t);
            HGDIOBJ previous = SelectObject(dc, font);
            // All texts share x = 300, so alignment decides where they start: one 200 wide starts
            // at 100 with TA_RIGHT and at 200 with TA_CENTER.
            SetTextAlign(dc, t.align);
            TextOutA(dc, 300, y, kText, static_cast<int>(std::strlen(kText)));
            SelectObject(dc, previous);
            DeleteObject(font);
            // The eight texts stand at y = 40, 90 and so on to 390, further apart than the tallest
            // height asked for, 31.
            y += 50;
        }
    }));
    return bitsOf(metafile.get());
}

// Each object's kind, points and text box, as a line.
std::vector<std::string> placesOf(const VecHandle& handle) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < handle.objects.count; ++i) {
        auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&handle.objects, i));
        // The stream's default precision is six significant digits, so two drawings count as equal
        // when they agree that far.
        std::ostringstream out;
        out << object->type;
        VecPoint points[16];
        const int32_t n = Ko_VecGetObjectPoints(&handle, object, points, 16);
        // Bounded by the buffer as well as by n, so points after the sixteenth are not compared.
        for (int32_t k = 0; k < n && k < 16; ++k) out << " " << points[k].x << "," << points[k].y;
        if (object->type == VEC_TEXT) {
            auto* text = reinterpret_cast<const VecTextObject*>(object);
            out << " box " << text->extent.x << "x" << text->extent.y;
        } else if (object->type == VEC_PLACED_TEXT) {
            auto* text = reinterpret_cast<const VecPlacedTextObject*>(object);
            out << " height " << text->height << " advances";
            // A placed text without a run still gets the word "advances", with no numbers after
            // it.
            for (int32_t k = 0; text->run != nullptr && k < text->run->advanceCount; ++k) {
                out << " " << VEC_TEXT_RUN_ADVANCES(text->run)[k];
            }
        }
        lines.push_back(out.str());
    }
    return lines;
}

// Imports the same bytes twice, once with a device context in the options and once with no
// options, and compares the drawings object by object as lines.
TEST(MeasuredText, AnImportWithoutAReferenceDcMeasuresAsOneWithIt) {
    const std::vector<uint8_t> bytes = textsWithoutAdvances();
    ASSERT_FALSE(bytes.empty());
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    VecImportOptions options;
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.referenceDC = dc;
    vectest::TestDrawing measured, own;
    ASSERT_EQ(Ko_VecImportMetafile(&measured.handle, bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &options, nullptr),
              VEC_OK);
    ASSERT_EQ(Ko_VecImportMetafile(&own.handle, bytes.data(), static_cast<int32_t>(bytes.size()),
                                   nullptr, nullptr),
              VEC_OK);
    // The context has to outlive the import that measures in it; the second import was never given
    // it.
    DeleteDC(dc);
    const std::vector<std::string> expected = placesOf(measured.handle);
    EXPECT_EQ(placesOf(own.handle), expected);
    // The texts are there to be measured.
    int32_t texts = 0;
    for (const std::string& line : expected) {
        // placesOf writes one of these two words for a text of either kind, so each text adds one.
        texts +=
            line.find(" box ") != std::string::npos || line.find(" advances") != std::string::npos;
    }
    // One text for each entry of kTextFonts; without this, two drawings that both lost their texts
    // would pass as equal.
    EXPECT_GE(texts, 8);

    // Where the drawing keeps the texts' widths, they are the platform's.
    std::vector<float> widths;
    for (int32_t i = 0; i < own.handle.objects.count; ++i) {
        auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&own.handle.objects, i));
        if (object->type == VEC_TEXT) {
            widths.push_back(reinterpret_cast<const VecTextObject*>(object)->extent.x);
        }
    }
    // Holds only if every text came in as VEC_TEXT; placed texts add no width, and the check is
    // then passed over. Widths are matched to fonts by position, so the objects must be in
    // recording order.
    if (widths.size() == std::size(kTextFonts)) {
        HDC screen = CreateCompatibleDC(nullptr);
        for (size_t i = 0; i < widths.size(); ++i) {
            HFONT font = fontOf(kTextFonts[i]);
            HGDIOBJ previous = SelectObject(screen, font);
            SIZE size{0, 0};
            GetTextExtentPoint32A(screen, kText, static_cast<int>(std::strlen(kText)), &size);
            SelectObject(screen, previous);
            DeleteObject(font);
            EXPECT_EQ(widths[i], static_cast<float>(size.cx)) << kTextFonts[i].face;
        }
        DeleteDC(screen);
    }
}

}  // namespace
