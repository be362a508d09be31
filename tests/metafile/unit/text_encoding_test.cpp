// UTF-16 text in the code page of its font's character set.
#include <gtest/gtest.h>

#include <string>

#include "metafile/playback/text_encoding.h"

namespace {

using namespace vec::playback;

// Converts through a buffer of one byte per UTF-16 unit plus one spare, then trims the spare, so
// the result is as long as the text and a unit without a counterpart still takes up a byte. The
// count toCodePage returns goes to missing only when the caller asks for it.
std::string convert(const std::u16string& text, int32_t codePage, uint32_t* missing = nullptr) {
    std::string out(text.size() + 1, '\0');
    const uint32_t lost = toCodePage(reinterpret_cast<const uint16_t*>(text.data()),
                                     static_cast<uint32_t>(text.size()), codePage, out.data());
    if (missing != nullptr) *missing = lost;
    out.resize(text.size());
    return out;
}

TEST(TextEncoding, CharacterSetsNameTheirCodePages) {
    struct Case {
        uint8_t charSet;
        int32_t codePage;
    };
    // Code page 0 is a real answer, the symbol set's, while -1 means that the character set has
    // none here, as for 128.
    for (const Case& c : {Case{0, 1252}, Case{1, 1252}, Case{2, 0}, Case{204, 1251},
                          Case{238, 1250}, Case{161, 1253}, Case{128, -1}, Case{255, 437}}) {
        SCOPED_TRACE(static_cast<int>(c.charSet));
        EXPECT_EQ(codePageOf(c.charSet), c.codePage);
        // Sets 0 and 1 both give 1252, so the way back can name only one of them, 0; -1 has no way
        // back at all.
        if (c.codePage >= 0 && c.charSet != 1) {
            EXPECT_EQ(charSetOf(c.codePage), c.charSet);
        }
    }
}

TEST(TextEncoding, ConvertsToTheCodePageAndMarksWhatItLacks) {
    uint32_t missing = 0;
    EXPECT_EQ(convert(u"A\u20AC\u00E9\u2014", 1252, &missing), "A\x80\xE9\x97");
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(convert(u"\u0416\u0436", 1251), "\xC6\xE6");
    // The lost character leaves a question mark and counts once, and the conversion goes on to the
    // x after it.
    EXPECT_EQ(convert(u"\u0416x", 1252, &missing), "?x");
    EXPECT_EQ(missing, 1u);
    // Zero characters would end the string: they become spaces.
    EXPECT_EQ(convert(std::u16string(u"a\0b", 3), 1252), "a b");
}

TEST(TextEncoding, TheSymbolSetKeepsItsPrivateUseCharactersAsBytes) {
    // The low byte is kept: U+F061 gives 0x61, an a, and U+F0B4 gives 0xB4. The expected literal
    // is split because the escape would otherwise take the following a as a third hex digit.
    EXPECT_EQ(convert(u"\uF061\uF0B4a", 0),
              "a\xB4"
              "a");
    uint32_t missing = 0;
    convert(u"\u0416", 0, &missing);
    EXPECT_EQ(missing, 1u);
}

TEST(TextEncoding, AnotherCodePageHoldsWhatTheFontsOwnLacks) {
    const std::u16string cyrillic = u"\u041F\u0440\u0438";
    const auto* units = reinterpret_cast<const uint16_t*>(cyrillic.data());
    EXPECT_EQ(codePageHolding(units, 3, 1252), 1251);
    const std::u16string latin = u"caf\u00E9";
    // The font's own page wins when it holds the text: 1250 has the accented e, so 1252 is not
    // chosen.
    EXPECT_EQ(codePageHolding(reinterpret_cast<const uint16_t*>(latin.data()), 4, 1250), 1250);
    const std::u16string han = u"\u4E2D";
    EXPECT_EQ(codePageHolding(reinterpret_cast<const uint16_t*>(han.data()), 1, 1252), -1);
}

TEST(TextEncoding, BytesAreReadAsTheirCodePageHasThem) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t codePage;
        std::u16string text;
        uint32_t guessed;
    };
    // Only the unsupported page counts guesses, and only for bytes above ASCII: of its three
    // bytes, 0xE9 and 0xC0 count and the a does not. The undefined 0x81 is not a guess.
    const Case cases[] = {
        {"western", "a\x80\xE9", 1252, u"a\u20AC\u00E9", 0},
        {"Cyrillic", "\xC0\xFF", 1251, u"\u0410\u044F", 0},
        {"a byte the code page leaves undefined keeps its value", "\x81", 1252, u"\u0081", 0},
        {"symbol: the bytes as they are", std::string("\x1F a\xFF", 4), 0, u"\u001F a\u00FF", 0},
        {"a zero becomes a space", std::string("a\0", 2), 1252, u"a ", 0},
        {"a code page not supported: western, counted", "a\xE9\xC0", -1, u"a\u00E9\u00C0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string out(c.bytes.size(), u'\0');
        const uint32_t guessed = fromCodePage(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()),
                                              c.codePage, reinterpret_cast<uint16_t*>(out.data()));
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(guessed, c.guessed);
    }
}

}  // namespace
