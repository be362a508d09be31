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
// One decimal, enough for device coordinates at the pixel centres the writer uses.
std::string number(double v);
// Three decimals, for factors and fractions.
std::string fine(double v);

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
