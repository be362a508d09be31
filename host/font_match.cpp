// font_match.cpp: finding the platform's face for a LOGFONT through fontconfig (see
// font_match.h). fontconfig always answers with some font; only one of the name's own families
// counts as found: the name itself and the stand-ins the configuration binds to it as the same.
#include "host/font_match.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace vec::playback {
namespace {

constexpr int32_t kMostStandIns = 64;
constexpr uint8_t kFixedPitch = 1;
constexpr uint8_t kRoman = 0x10;
constexpr uint8_t kModern = 0x30;

// One name tried: the best font among the name's own families, or false.
bool tryName(FcConfig* config, const char* name, int32_t weight, bool italic, FontFile* out) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    bool found = false;
    if (FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            // The name's own families are bound strongly (the name) or as the same (its
            // stand-ins); the configuration's defaults, which follow, weakly.
            FcValue family;
            FcValueBinding binding = FcValueBindingWeak;
            for (int32_t i = 0; i < kMostStandIns && !found; ++i) {
                if (FcPatternGetWithBinding(pattern, FC_FAMILY, i, &family, &binding) !=
                    FcResultMatch) {
                    break;
                }
                if (binding == FcValueBindingWeak || family.type != FcTypeString) continue;
                FcChar8* has = nullptr;
                for (int32_t k = 0;
                     !found && FcPatternGetString(match, FC_FAMILY, k, &has) == FcResultMatch;
                     ++k) {
                    found = FcStrCmpIgnoreCase(family.u.s, has) == 0;
                }
            }
            FcChar8* file = nullptr;
            if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                std::strlen(reinterpret_cast<const char*>(file)) < sizeof out->path) {
                std::strcpy(out->path, reinterpret_cast<const char*>(file));
                int index = 0;
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                out->index = index;
                double own = FC_WEIGHT_REGULAR;
                FcPatternGetDouble(match, FC_WEIGHT, 0, &own);
                out->weight = static_cast<int32_t>(FcWeightToOpenTypeDouble(own));
            } else {
                found = false;
            }
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

bool matchFontFile(FcConfig* config, const LOGFONTA& font, FontFile* out) {
    const int32_t weight = font.lfWeight > 0 ? font.lfWeight : 400;
    const bool italic = font.lfItalic != 0;
    char name[sizeof font.lfFaceName + 1];
    std::memcpy(name, font.lfFaceName, sizeof font.lfFaceName);
    name[sizeof font.lfFaceName] = '\0';
    if (name[0] != '\0' && tryName(config, name, weight, italic, out)) return true;
    const uint8_t family = font.lfPitchAndFamily & 0xF0, pitch = font.lfPitchAndFamily & 3;
    const char* base = pitch == kFixedPitch || family == kModern ? "Courier New"
                       : family == kRoman                        ? "Times New Roman"
                                                                 : "Arial";
    return tryName(config, base, weight, italic, out);
}

}  // namespace vec::playback
