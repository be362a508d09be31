// option_values.cpp: parsing the options' values (option_values.h).
#include "common/option_values.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Strict parsers for option values: each returns false for text it can't use in full. toInt and
// toFloat leave the target untouched on failure, while toInts, which runs every part through
// toInt, may leave some parts in its vector.
bool toInt(const std::string& text, int32_t lo, int32_t hi, int32_t* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // errno catches overflow, which strtol only clamps; *end refuses trailing text such as "12px".
    if (errno != 0 || *end != 0 || v < lo || v > hi) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

bool toFloat(const std::string& text, float lo, float hi, float* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(text.c_str(), &end);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused.
    if (errno != 0 || *end != 0 || !(v >= lo && v <= hi)) return false;
    *value = v;
    return true;
}

bool toInts(const std::string& text, char separator, size_t count, int32_t lo, int32_t hi,
            std::vector<int32_t>* values) {
    values->clear();
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        int32_t v;
        if (!toInt(text.substr(start, at == std::string::npos ? std::string::npos : at - start), lo,
                   hi, &v)) {
            return false;
        }
        // With "3," the next part is empty, and toInt refuses it.
        values->push_back(v);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return values->size() == count;
}

bool toColor(std::string text, COLORREF* color) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return false;
    for (char c : text) {
        if (!std::strchr("0123456789abcdefABCDEF", c)) return false;
    }
    // "FF8000" becomes 0xFF8000, split into red 255, green 128, blue 0.
    unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    *color = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}
