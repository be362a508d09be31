// number_conversion.h: the parser's conversions of a line to an integer or a float. Both read a
// number at the start of the text (after white space) and ignore what follows it; text without
// a number gives 0. Neither depends on the C library's locale.
#ifndef KOVEC_STREAM_NUMBER_CONVERSION_H
#define KOVEC_STREAM_NUMBER_CONVERSION_H

#include <cstdint>

namespace vec {

// Optional sign and decimal digits, accumulated as value * 10 + digit with 32-bit wrap-around
// (so 4294967297 gives 1), the way the classic atoi behaves on common platforms.
int32_t vecParseInteger(const char* text);

// Optional sign, digits with an optional '.', and an optional exponent introduced by e, E, d
// or D. The decimal value is rounded to the nearest double and that to the nearest float; a
// value beyond the double range gives an infinity or a zero. No hexadecimal, infinity or NaN
// forms. The text is left as it was on return (a d or D exponent letter is lent an e while
// the digits are converted).
float vecParseFloat(char* text);

}  // namespace vec

#endif
