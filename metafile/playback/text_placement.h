// text_placement.h: what the two ways of keeping a text call share (the text object placed in
// device pixels, and the placed text in drawing units): the font as the platform asks for it on
// the device, the baseline's direction there, and where the current position goes after it.
#ifndef KOVEC_METAFILE_PLAYBACK_TEXT_PLACEMENT_H
#define KOVEC_METAFILE_PLAYBACK_TEXT_PLACEMENT_H

#include <cstdint>

#include "kovec.h"
#include "metafile/affine.h"
#include "metafile/gdi_objects.h"

namespace vec::playback {

// The font as the platform asks for it in device pixels, its escapement not yet set.
LOGFONTA deviceFont(const Font& f, const Affine& m, uint8_t charSet);

// A direction given in tenths of a degree counterclockwise in logical space, as the device
// shows it, in degrees counterclockwise (-180 to 180, not rounded).
double deviceDegrees(int32_t tenths, const Affine& m, bool advanced);

// The current position past a text `width` pixels long along `along` (the baseline's unit
// direction on the device), back in logical units; the reference itself when the mapping cannot
// be inverted.
Point positionPast(Point reference, const Affine& m, uint32_t textAlign, Point along, double width);

}  // namespace vec::playback

#endif
