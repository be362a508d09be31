// rsvg_picture.h: an SVG file as librsvg shows it, through its converter rsvg-convert, for the
// gallery. The program is found on the path (rsvg-convert.exe) or, under Wine, among the host's
// programs (/usr/bin, /usr/local/bin), which Wine starts as it starts its own.
#ifndef KOVEC_TOOLS_RENDER_RSVG_PICTURE_H
#define KOVEC_TOOLS_RENDER_RSVG_PICTURE_H

#include <cstdint>
#include <string>

// Writes the SVG file as a size x size PNG on white into pngPath. False with a short reason
// (no rsvg-convert, or one that failed) and no PNG.
bool rsvgPicture(const std::string& svgPath, const std::string& pngPath, int32_t size,
                 std::string* why);

#endif
