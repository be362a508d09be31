// The estimate of a text's size without a device context to measure in.
#include <gtest/gtest.h>

#include <cstring>

#include "metafile/playback/text_measure.h"

namespace {

using vec::playback::TextMetrics;

// Checks text sizes estimated from nothing but a LOGFONTA and a string. One test compares cell
// height and ascent across faces and families, the other the advances and their total. Both build
// fonts here, zeroed first, so a face name cut to fit still ends in a null and lfWidth stays 0
// unless a test sets it.
LOGFONTA font(LONG height, uint8_t pitchAndFamily, const char* face = "", LONG weight = 400) {
    LOGFONTA f;
    std::memset(&f, 0, sizeof f);
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
    return f;
}

TEST(TextMeasure, CellsFollowTheFaceTheFamilyFallsBackTo) {
    struct Case {
        const char* name;
        LOGFONTA font;
        double height;
        double ascent;
    };
    // A negative height is the character height, so the cell comes out taller than 100; a positive
    // one is the cell itself. The ascent keeps its share: 91 of 112 becomes 81 of 100.
    const Case cases[] = {
        {"sans, character height", font(-100, 0x20, "Arial"), 112, 91},
        {"serif by its family", font(-100, 0x12, "Times New Roman"), 111, 89},
        {"fixed pitch", font(-100, 0x31, "Courier New"), 113, 83},
        {"a named free face", font(-100, 0, "Liberation Serif"), 111, 89},
        {"cell height given", font(100, 0x22, "Arial"), 100, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextMetrics m;
        vec::playback::estimateText(c.font, "x", 1, &m, nullptr);
        EXPECT_DOUBLE_EQ(m.height, c.height);
        EXPECT_DOUBLE_EQ(m.ascent, c.ascent);
    }
}

TEST(TextMeasure, WidthsAreWholePixelsPerCharacter) {
    TextMetrics m;
    double advances[3];
    vec::playback::estimateText(font(-20, 0x22, "Arial"), "WiW", 3, &m, advances);
    EXPECT_DOUBLE_EQ(advances[0], 19);  // 944 thousandths of 20 pixels
    EXPECT_DOUBLE_EQ(advances[1], 4);
    // The total is the sum of the rounded advances: 19 + 4 + 19.
    EXPECT_DOUBLE_EQ(m.width, 42);
    vec::playback::estimateText(font(-20, 0x31, "Courier New"), "WiW", 3, &m, advances);
    EXPECT_DOUBLE_EQ(m.width, 36);  // every character the same
    // A set average width stretches them all.
    LOGFONTA narrow = font(-20, 0x22, "Arial");
    narrow.lfWidth = 4;
    vec::playback::estimateText(narrow, "WiW", 3, &m, nullptr);
    EXPECT_LT(m.width, 20);
}

}  // namespace
