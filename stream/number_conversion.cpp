// number_conversion.cpp: the parser's integer and float conversions, written here rather than
// taken from the C library, whose float reader accepts hexadecimal, infinity and NaN forms but
// not the d exponent of older data files, and follows the process's locale.
#include "stream/number_conversion.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vec {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isExponentLetter(char c) {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// The nearest float to a double. Past the largest float plus half its last unit rounding goes
// to infinity, which is said outright because the cast is not defined out there.
float nearestFloat(double value) {
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    if (value >= kRoundsToInfinity) return kInfinity;
    if (value <= -kRoundsToInfinity) return -kInfinity;
    return static_cast<float>(value);
}

}  // namespace

int32_t vecParseInteger(const char* text) {
    const char* s = text;
    while (isSpace(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    uint32_t value = 0;
    for (; isDigit(*s); ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

float vecParseFloat(char* text) {
    char* s = text;
    while (isSpace(*s)) ++s;
    char* first = s;  // what the exact conversion below is given: it takes a '-' but no '+'
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s++ == '-';
        if (!negative) first = s;
    }

    // The mantissa. `scale` is roughly the decimal exponent of its leading nonzero digit; it
    // only has to tell a value too large for a double from one too small.
    bool anyDigit = false;
    bool nonzero = false;
    int64_t scale = 0;
    for (; isDigit(*s); ++s) {
        anyDigit = true;
        nonzero = nonzero || *s != '0';
        if (nonzero) ++scale;
    }
    if (*s == '.') {
        for (++s; isDigit(*s); ++s) {
            anyDigit = true;
            if (!nonzero && *s == '0') --scale;
            nonzero = nonzero || *s != '0';
        }
    }
    if (!anyDigit) return 0.0f;
    char* end = s;

    // An exponent counts only with at least one digit: "1e" and "1e+" are the number 1.
    char* letter = nullptr;
    int64_t exponent = 0;
    if (isExponentLetter(*s)) {
        char* e = s + 1;
        bool exponentNegative = false;
        if (*e == '+' || *e == '-') exponentNegative = *e++ == '-';
        if (isDigit(*e)) {
            letter = s;
            for (; isDigit(*e); ++e) {
                // Beyond a billion every exponent already means infinity or zero.
                if (exponent < 1000000000) exponent = exponent * 10 + (*e - '0');
            }
            if (exponentNegative) exponent = -exponent;
            end = e;
        }
    }
    if (!nonzero) return negative ? -0.0f : 0.0f;

    // The digits are converted in place, so a line of any length is exact.
    char lent = 0;
    if (letter != nullptr && *letter != 'e' && *letter != 'E') {
        lent = *letter;
        *letter = 'e';
    }
    double value = 0.0;
    std::from_chars_result result = std::from_chars(first, end, value);
    if (lent != 0) *letter = lent;

    if (result.ec == std::errc::result_out_of_range) {
        value = scale + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    } else if (result.ec != std::errc()) {
        value = 0.0;  // not reached: the syntax was checked above
    }
    return nearestFloat(value);
}

}  // namespace vec
