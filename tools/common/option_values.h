// option_values.h: the values the tools' options take, each checked whole: integers and
// numbers within a range, lists of them ("a,b" or "WxH") and colours as hex.
#ifndef KOVEC_TOOLS_OPTION_VALUES_H
#define KOVEC_TOOLS_OPTION_VALUES_H

#include <cstdint>
#include <string>
#include <vector>

#include "kovec.h"

bool toInt(const std::string& text, int32_t lo, int32_t hi, int32_t* value);
bool toFloat(const std::string& text, float lo, float hi, float* value);

// Splits "a,b,c" (or "WxH" with separator 'x') into exactly `count` integer parts.
bool toInts(const std::string& text, char separator, size_t count, int32_t lo, int32_t hi,
            std::vector<int32_t>* values);

// RRGGBB or #RRGGBB.
bool toColor(std::string text, COLORREF* color);

#endif
