// text_measure_host.cpp: the reader's measure of text as the native host build has it: no
// reference device context can be had, so text sizes are estimated. Only the host build
// compiles this file; the Windows build measures in
// metafile/platform/text_measure_win.cpp.
#include "metafile/playback/text_measure.h"

namespace vec::playback {

TextMeasure* deviceTextMeasure(HDC, void*) {
    return nullptr;
}

}  // namespace vec::playback
