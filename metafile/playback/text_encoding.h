// text_encoding.h: text as the drawing keeps it, bytes in the code page of the font's character
// set, which is how the renderer's ANSI text output reads them. UTF-16 text of an enhanced
// metafile is converted to that code page. Supported: the single-byte Windows code pages
// 1250 to 1258 and 874 (Thai), the OEM code page 437, and the symbol character set (whose
// private-use characters U+F020 to U+F0FF are its bytes). The double-byte sets of East Asia are
// not: their fonts get the first supported code page that holds the text, as any other font
// whose own code page lacks a character does.
#ifndef KOVEC_METAFILE_PLAYBACK_TEXT_ENCODING_H
#define KOVEC_METAFILE_PLAYBACK_TEXT_ENCODING_H

#include <cstdint>

namespace vec::playback {

// The code page of a character set: 0 for the symbol set, -1 for a set not supported.
int32_t codePageOf(uint8_t charSet);

// The character set whose code page is `codePage`.
uint8_t charSetOf(int32_t codePage);

// Converts `count` UTF-16 units into `out` (room for count bytes and a zero) in the code page;
// characters it lacks become '?'. Returns the number of characters that became '?'. Zero
// characters, which would end the string, become spaces.
uint32_t toCodePage(const uint16_t* text, uint32_t count, int32_t codePage, char* out);

// The character of a byte in the code page (the symbol set's bytes are its private-use
// characters); 0 where the code page has none or is not supported.
uint16_t characterOf(uint8_t byte, int32_t codePage);

// Converts `count` bytes in the code page into `out` (room for count units), as the platform
// reads a byte string: the symbol set's bytes keep their values (U+0000 to U+00FF), which the
// platform draws with a symbol face's glyphs (as U+F000 to U+F0FF) and, where a face without them
// stands in for it, as that face's code page has them; a byte a code page leaves undefined keeps
// its value too. A code page not supported (-1) is read
// as Windows-1252, and the bytes above 0x7F it held are counted: the return value. Zero bytes
// become spaces.
uint32_t fromCodePage(const char* bytes, uint32_t count, int32_t codePage, uint16_t* out);

// The first supported code page holding every character of the text, tried in the order the
// platform's font fallback prefers (the given one first); -1 when none holds them all.
int32_t codePageHolding(const uint16_t* text, uint32_t count, int32_t preferred);

}  // namespace vec::playback

#endif
