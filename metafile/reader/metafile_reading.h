// metafile_reading.h: what the two readers share: the settings of an import, the frame the
// picture is mapped from, and the fitting of that frame into the view the drawing is made for.
// The drawing's units are the pixels of that view: a picture read for an 800 by 800 view and
// shown fitted at that size has the pens and fonts the platform gives it there.
#ifndef KOVEC_METAFILE_READER_METAFILE_READING_H
#define KOVEC_METAFILE_READER_METAFILE_READING_H

#include <cstdint>

#include "metafile/affine.h"
#include "metafile/metafile_bytes.h"
#include "metafile/painting/view_clip.h"
#include "metafile/playback/playback.h"

namespace vec::playback {

class ImportBuilder;
class RecordTally;
class TextMeasure;

struct ReadSettings {
    double viewWidth = 800;
    double viewHeight = 800;
    bool markFrame = true;           // keep the frame's corners in the drawing
    bool clipToView = true;          // leave out what falls outside the view
    bool furtherKinds = true;        // paths, images, clips, placed texts and gradients; else
                                     // the five specified kinds alone (bitmaps passed over)
    TextMeasure* measure = nullptr;  // or null to estimate text sizes
};

enum class FrameKind : int32_t { none = 0, placeable = 1, window = 2, enhanced = 3 };

struct ReadResult {
    int32_t status = 0;  // VEC_OK, VEC_ERR_READ or VEC_ERR_FAILURE
    int32_t format = 0;  // VEC_FORMAT_...
    FrameKind frameKind = FrameKind::none;
    int32_t frame[4] = {0, 0, 0, 0};  // left, top, right, bottom in the frame's own units
};

// The size a frame of `width` by `height` takes fitted into the view, proportions kept.
Point fittedSize(const ReadSettings& settings, double width, double height);
// The platform's height for the same frame, whole pixels rounded as it fits a picture into a
// rectangle, over the fitted one: what texts are sized by, so that they take the platform's font.
double platformTextScale(const ReadSettings& settings, double width, double height, Point fitted);

// The size in whole pixels the platform gives a picture of that frame fitted into the view
// (each side rounded); placed by whole pixels, it starts half the view's spare pixels from the
// view's edge, rounded down.
Point pictureSize(const ReadSettings& settings, double width, double height);

// The frame marked around a picture of that size at the origin: each odd side a pixel longer,
// so that the frame centred in the view puts the picture where the platform puts it and its
// centre falls on a pixel.
Point frameAround(Point picture);

// The view around a frame of the fitted size placed at the origin (the frame centred in it), and,
// for the specified kinds' whole pixels, a little more, short of where a point would round to
// the next pixel.
ClipBox viewAround(const ReadSettings& settings, Point fitted);

// The frame's corner marks and the view's clip on the playback, as the settings ask, once the
// frame is known (none without a frame); false when memory ran out.
bool prepareView(Playback& playback, const ReadSettings& settings, FrameKind frame, Point fitted);

// Counts a record's outcome, as malformed when its contents did not fit inside it; false when
// the import must fail (memory ran out).
bool countRecord(RecordTally& tally, uint32_t type, Outcome outcome, bool malformed);

// Whether the bytes begin as a Windows metafile (with or without its placeable header) or as
// an enhanced metafile.
bool looksEnhanced(const Bytes& bytes);

ReadResult readWindowsMetafile(const Bytes& bytes, const ReadSettings& settings,
                               ImportBuilder& builder, RecordTally& tally);
ReadResult readEnhancedMetafile(const Bytes& bytes, const ReadSettings& settings,
                                ImportBuilder& builder, RecordTally& tally);

}  // namespace vec::playback

#endif
