// font_match.h: the font file the platform would draw a LOGFONT with, found by fontconfig
// among the fonts it gives (so FONTCONFIG_FILE chooses the set). The face named, or one
// the configuration declares a stand-in for it (a metric-compatible alias), in the weight and
// slant asked for; where there is neither, the platform's base face for the font's family and
// pitch (serif for the roman family, fixed pitch for the modern one or a fixed pitch,
// sans-serif otherwise), found the same way.
#ifndef KOVEC_HOST_FONT_MATCH_H
#define KOVEC_HOST_FONT_MATCH_H

#include <cstdint>

#include "kovec.h"

struct _FcConfig;

namespace vec::playback {

struct FontFile {
    char path[512];
    int32_t index = 0;     // the face in a collection
    int32_t weight = 400;  // the face's own, on the LOGFONT scale
};

// False when neither the face nor a stand-in is found, or fontconfig fails.
bool matchFontFile(_FcConfig* config, const LOGFONTA& font, FontFile* out);

}  // namespace vec::playback

#endif
