// svg_markup.cpp: the pieces of SVG text (see svg_markup.h).
#include "kovec_render/svg_markup.h"

#include <cmath>
#include <cstdio>

namespace svg {

// COLORREF keeps red in its low byte, so the Get macros put the channels into SVG's red, green,
// blue order. Seven characters and the terminator fill the buffer exactly.
std::string color(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

namespace {

// printf's fixed form without what adds nothing: trailing zeros, a bare point, the zero before
// the point and the sign of a zero.
std::string shortest(double v, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    // Zeros are stripped only after a point, so a whole number such as 100 keeps its own. With one
    // decimal, -0.04 prints as "-0.0", shrinks to "-0" and ends as "0"; -0.5 ends as "-.5".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    if (s.compare(0, 2, "0.") == 0) s.erase(0, 1);
    if (s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
    return s;
}

}  // namespace

std::string number(double v) {
    return shortest(v, 1);
}

std::string fine(double v) {
    return shortest(v, 3);
}

namespace {

// The step from `current` to `target` at the writer's tenth of a unit, `current` moved by it,
// so that relative steps never drift from the absolute points.
double step(double target, double& current) {
    // Measuring from the rounded position carries each rounding error into the next step. From
    // 1.0, targets 1.26 and 1.52 give 0.3 and 0.2, ending at 1.5; rounding both differences of
    // 0.26 alone would end at 1.6.
    double d = std::round((target - current) * 10) / 10;
    current += d;
    return d;
}

}  // namespace

void PathData::number(double v) {
    std::string s = svg::number(v);
    // A minus sign, or a command letter before, separates a number from the one before.
    const char before = data_.empty() ? 'M' : data_.back();
    // After 3, the value 0.5 is written " .5", since "3.5" would read as one number, while -2
    // follows directly as "3-2".
    if (s[0] != '-' && (before == '.' || (before >= '0' && before <= '9'))) data_ += ' ';
    data_ += s;
}

void PathData::moveTo(double x, double y) {
    const bool first = data_.empty();
    data_ += 'M';
    // The position kept is the rounded one that is printed, because later relative steps start
    // from it.
    x_ = std::round(x * 10) / 10;
    y_ = std::round(y * 10) / 10;
    number(x_);
    number(y_);
    startX_ = x_;
    startY_ = y_;
    closed_ = false;
    if (first) {
        firstX_ = x_;
        firstY_ = y_;
        // Marks the end of the opening move's coordinates, so that append can leave that move out.
        firstMove_ = data_.size();
    }
}

void PathData::lineTo(double x, double y) {
    double dx = step(x, x_), dy = step(y, y_);
    if (dy == 0 && dx != 0) {
        data_ += 'h';
        number(dx);
    } else if (dx == 0 && dy != 0) {
        data_ += 'v';
        number(dy);
    } else {
        // Also takes a step that rounds to nothing, written as "l0 0".
        data_ += 'l';
        number(dx);
        number(dy);
    }
}

void PathData::curveTo(double x1, double y1, double x2, double y2, double x, double y) {
    data_ += 'c';
    // The control points are stepped on copies, so x_ and y_ move only once, with the end point.
    const double fromX = x_, fromY = y_;
    // Each control point is relative to the curve's start.
    double cx = fromX, cy = fromY;
    number(step(x1, cx));
    number(step(y1, cy));
    cx = fromX, cy = fromY;
    number(step(x2, cx));
    number(step(y2, cy));
    number(step(x, x_));
    number(step(y, y_));
}

void PathData::arcTo(double rx, double ry, bool large, double x, double y) {
    data_ += 'a';
    number(rx);
    number(ry);
    // The three values are the ellipse's rotation, the large-arc flag and the sweep flag, which
    // stays 0.
    data_ += large ? " 0 1 0" : " 0 0 0";
    number(step(x, x_));
    number(step(y, y_));
}

void PathData::close() {
    data_ += 'z';
    closed_ = true;
    // In SVG, z returns the current point to the subpath's start, and the next relative step
    // counts from there.
    x_ = startX_;
    y_ = startY_;
}

void PathData::append(const PathData& other, bool chain) {
    if (other.data_.empty()) return;
    // Chaining drops the other path's opening move when it starts exactly where this one ends: "M0
    // 0h5" and "M5 0v5" give "M0 0h5v5". Otherwise its absolute move keeps the joined text
    // correct.
    if (chain && !data_.empty() && !closed_ && other.firstX_ == x_ && other.firstY_ == y_) {
        data_.append(other.data_, other.firstMove_, std::string::npos);
    } else {
        data_ += other.data_;
    }
    closed_ = other.closed_;
    x_ = other.x_;
    y_ = other.y_;
    startX_ = other.startX_;
    startY_ = other.startY_;
}

// The value is written unchanged, so it must already be escaped for a double-quoted attribute. The
// leading space lets results be joined directly.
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

// Like wrap and open, this finishes the stored text itself, so call just one of them, once, after
// the attributes.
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

// Writes the start tag alone; the end tag is left to the caller.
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
            // Joins a surrogate pair: D83D DE00 becomes 0x1F600, written as "&#128512;". An
            // unpaired half becomes the replacement character U+FFFD.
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
    // Adding to i, not subtracting from size(), avoids unsigned wraparound on short input. The
    // loop leaves i at the first of zero to two leftover bytes.
    for (; i + 2 < png.size(); i += 3) {
        uint32_t v = (png[i] << 16) | (png[i + 1] << 8) | png[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i + 1 == png.size()) {
        uint32_t v = png[i] << 16;
        // One byte fills two digits, its last four bits padded with zeros: 0x41 becomes "QQ==".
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
