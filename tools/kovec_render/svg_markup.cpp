// svg_markup.cpp: the pieces of SVG text (see svg_markup.h).
#include "kovec_render/svg_markup.h"

#include <cstdio>

namespace svg {

std::string color(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string fine(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

std::string attribute(const char* name, const std::string& value) {
    std::string a = " ";
    a += name;
    a += "=\"";
    a += value;
    a += '"';
    return a;
}

Tag::Tag(const char* name) : name_(name) {
    text_ += '<';
    text_ += name;
}

Tag& Tag::attr(const char* name, const std::string& value) {
    text_ += attribute(name, value);
    return *this;
}

Tag& Tag::raw(const std::string& attributes) {
    text_ += attributes;
    return *this;
}

std::string Tag::close() {
    text_ += "/>\n";
    return text_;
}

std::string Tag::wrap(const std::string& content) {
    text_ += '>';
    text_ += content;
    text_ += "</";
    text_ += name_;
    text_ += ">\n";
    return text_;
}

std::string Tag::open() {
    text_ += ">\n";
    return text_;
}

std::string utf16Text(const uint16_t* text, int32_t length) {
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c < 32 || c == 0xFFFE || c == 0xFFFF) {
            out += ' ';  // not characters XML allows
        } else if (c < 128) {
            out += static_cast<char>(c);
        } else {
            out += "&#";
            out += std::to_string(c);
            out += ';';
        }
    }
    return out;
}

std::string pngDataUri(const std::vector<unsigned char>& png) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "data:image/png;base64,";
    size_t i = 0;
    for (; i + 2 < png.size(); i += 3) {
        uint32_t v = (png[i] << 16) | (png[i + 1] << 8) | png[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i + 1 == png.size()) {
        uint32_t v = png[i] << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == png.size()) {
        uint32_t v = (png[i] << 16) | (png[i + 1] << 8);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace svg
