// Tests of the parser's integer and float conversions, read through the parser from one file
// of one case a line: wrap-around, signs and stray characters for integers; the d exponent,
// the forms that are not numbers, rounding through double, and the ends of the ranges for
// floats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kovec.h"
#include "stream/parser_file.h"

namespace {

template <class Case>
std::string oneCaseALine(const std::vector<Case>& cases) {
    std::string text;
    for (const Case& c : cases) text += c.line + "\n";
    return text;
}

// head, then `zeros` zeros, then tail: the long lines of digits.
std::string withZeros(const char* head, size_t zeros, const char* tail = "") {
    std::string line(head);
    line.append(zeros, '0');
    line.append(tail);
    return line;
}

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(IntegerConversion, WrapsAroundAndStopsAtTheFirstOtherCharacter) {
    struct Case {
        std::string line;
        int32_t value;
    };
    const std::vector<Case> cases = {
        {"12", 12},
        {"4294967297", 1},
        {"-12abc", -12},
        {"+7", 7},
        {"007", 7},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MAX},
        {"4294967295", -1},
        {"9999999999", 1410065407},
        {withZeros("1", 100), 0},  // 10^100 is a multiple of 2^32
        {"abc", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"12.9", 12},
        {"1e3", 1},
        {"0x1A", 0},
        {"\r", 0},        // the blank line of a file with carriage return endings
        {"\v\f 12", 12},  // white space the trimming leaves is skipped by the conversion
        {"\r-8\r", -8},
    };
    ParserFile file(oneCaseALine(cases));
    ASSERT_EQ(file.open(), VEC_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        int32_t value = 12345;
        ASSERT_EQ(Ko_VecParserGetInteger(file.parser(), &value), 1);
        EXPECT_EQ(value, c.value);
    }
    int32_t value = 12345;
    EXPECT_EQ(Ko_VecParserGetInteger(file.parser(), &value), 0);
}

TEST(FloatConversion, ReadsTheDecimalFormsOnly) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        std::string line;
        float value;
    };
    const std::vector<Case> cases = {
        {"1.5d2", 150.0f},
        {"1.5D2", 150.0f},
        {"1.5E+2", 150.0f},
        {"2.5e-1", 0.25f},
        {"2d-1x", 0.2f},
        {"-3.25", -3.25f},
        {"+.5", 0.5f},
        {"-.5e1", -5.0f},
        {"5.", 5.0f},
        {"12abc", 12.0f},
        {"1e", 1.0f},  // an exponent letter without digits is not part of the number
        {"1d+", 1.0f},
        {"1.5.5", 1.5f},
        {"1e5e5", 100000.0f},
        {"1,5", 1.0f},  // whatever the locale
        {"\r", 0.0f},
        {"\v 4", 4.0f},
        {"abc", 0.0f},
        {".", 0.0f},
        {"-", 0.0f},
        {"e5", 0.0f},
        {"- 1", 0.0f},
        {"0x1p3", 0.0f},
        {"inf", 0.0f},
        {"-infinity", 0.0f},
        {"nan", 0.0f},
        {"-0", -0.0f},
        {"0e999999999999", 0.0f},
        {"0.1", 0.1f},
        {"16777217", 16777216.0f},  // halfway between two floats: to the even one
        {"16777219", 16777220.0f},
        // Rounded to the double 1 + 2^-24 first, which then ties to 1, although the decimal
        // value itself lies above the halfway point.
        {"1.0000000596046447753906250000000001", 1.0f},
        {"3.40282356e38", std::numeric_limits<float>::max()},
        {"340282356779733661637539395458142568448", kInfinity},  // exactly halfway to infinity
        {"3.4028236e38", kInfinity},
        {"1e39", kInfinity},
        {"1e400", kInfinity},
        {"-1d400", -kInfinity},
        {"1e99999999999999999999", kInfinity},
        {"1e0000000000000000000001", 10.0f},
        {withZeros("1", 400), kInfinity},
        {"1.4e-45", std::numeric_limits<float>::denorm_min()},
        {"1e-50", 0.0f},
        {"1e-400", 0.0f},
        {"-1e-400", -0.0f},
        {"1e-99999999999999999999", 0.0f},
        {withZeros("0.", 400, "1"), 0.0f},
        {withZeros("0.", 400, "1d401"), 1.0f},
        {withZeros("1", 499, "e-499"), 1.0f},
        {withZeros("2.", 600, "1"), 2.0f},
    };
    ParserFile file(oneCaseALine(cases));
    ASSERT_EQ(file.open(), VEC_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line.substr(0, 60)));
        float value = 12345.0f;
        ASSERT_EQ(Ko_VecParserGetFloat(file.parser(), &value), 1);
        EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << value << " instead of " << c.value;
    }
    float value = 12345.0f;
    EXPECT_EQ(Ko_VecParserGetFloat(file.parser(), &value), 0);
    EXPECT_EQ(value, 12345.0f);
}

}  // namespace
