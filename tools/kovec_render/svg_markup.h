// svg_markup.h: the pieces of SVG text the writer assembles: elements and their attributes,
// numbers, colours, escaped text and PNG data addresses.
#ifndef KOVEC_TOOLS_RENDER_SVG_MARKUP_H
#define KOVEC_TOOLS_RENDER_SVG_MARKUP_H

#include <cstdint>
#include <string>
#include <vector>

#include "kovec.h"

namespace svg {

std::string color(COLORREF c);
// One decimal, enough for device coordinates at the pixel centres the writer uses, written
// short: "12", ".5", "-3.5".
std::string number(double v);
// Three decimals, for factors and fractions, as short.
std::string fine(double v);

// Path data written short: each sub-path starts absolute, the rest is relative to the point
// before (h and v where it moves along one axis), so that the coordinates at pixel centres
// become small whole steps.
class PathData {
  public:
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x, double y);
    // An elliptical arc of unturned radii, counterclockwise on the screen.
    void arcTo(double rx, double ry, bool large, double x, double y);
    void close();
    // The sub-paths of another path, after those of this one; each starts with its own moveTo,
    // but with `chain` the first goes on from this one's end where it starts there.
    void append(const PathData& other, bool chain = false);
    const std::string& text() const { return data_; }
    bool empty() const { return data_.empty(); }

  private:
    void number(double v);
    std::string data_;
    double x_ = 0, y_ = 0, startX_ = 0, startY_ = 0;
    double firstX_ = 0, firstY_ = 0;  // where the first sub-path starts
    size_t firstMove_ = 0;            // the length of its move
    bool closed_ = false;             // whether the last sub-path is closed
};

// " name=\"value\"", for fragments of attributes made apart from their element.
std::string attribute(const char* name, const std::string& value);

// One element, its attributes appended in order.
class Tag {
  public:
    explicit Tag(const char* name);
    Tag& attr(const char* name, const std::string& value);
    Tag& attr(const char* name, double value) { return attr(name, number(value)); }
    // Attributes made elsewhere, each with its leading space.
    Tag& raw(const std::string& attributes);
    std::string close();                           // <name .../>
    std::string wrap(const std::string& content);  // <name ...>content</name>
    std::string open();                            // <name ...>, its end tag written apart

  private:
    const char* name_;
    std::string text_;
};

// UTF-16 text as element content: markup characters escaped, controls as spaces, everything
// past ASCII as character references (a surrogate pair as the one character it makes, a lone
// surrogate as the replacement character).
std::string utf16Text(const uint16_t* text, int32_t length);

// A data address of the PNG bytes.
std::string pngDataUri(const std::vector<unsigned char>& png);

}  // namespace svg

#endif
