// mapping.h: how a metafile's logical coordinates become the device coordinates of the
// playback: the mapping mode with its window and viewport (page space to device space), and
// for enhanced metafiles the world transform before it. GDI's rules are kept: the fixed modes
// ignore new extents, the isotropic mode shrinks one viewport extent so that both axes keep one
// scale, and a zero extent is refused because it would make the scale infinite.
#ifndef KOVEC_METAFILE_PLAYBACK_MAPPING_H
#define KOVEC_METAFILE_PLAYBACK_MAPPING_H

#include <cstdint>

#include "metafile/affine.h"

namespace vec::playback {

enum MapMode : int32_t {
    kMapText = 1,
    kMapLoMetric = 2,
    kMapHiMetric = 3,
    kMapLoEnglish = 4,
    kMapHiEnglish = 5,
    kMapTwips = 6,
    kMapIsotropic = 7,
    kMapAnisotropic = 8,
};

// The device the picture was made for, which the fixed modes measure with.
struct DeviceMetrics {
    double pixelsX = 1024;        // width in pixels
    double pixelsY = 768;         // height in pixels
    double millimetersX = 270.9;  // width in millimetres (96 pixels an inch)
    double millimetersY = 203.2;
};

class PageMapping {
  public:
    explicit PageMapping(const DeviceMetrics& metrics = DeviceMetrics()) : metrics_(metrics) {}

    int32_t mode() const { return mode_; }
    // False for a mode GDI does not know; the mapping is then unchanged.
    bool setMode(int32_t mode);
    // Each returns false when GDI refuses the change (a zero extent, a fixed mode's extents).
    bool setWindowOrigin(double x, double y);
    bool setViewportOrigin(double x, double y);
    bool offsetWindowOrigin(double x, double y);
    bool offsetViewportOrigin(double x, double y);
    bool setWindowExtent(double x, double y);
    bool setViewportExtent(double x, double y);
    // The extents multiplied by num / denom per axis in integers, truncated or (`rounded`, as
    // an enhanced metafile's playback does it) rounded; a zero factor leaves them, and a zero
    // result becomes 1.
    bool scaleWindowExtent(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom,
                           bool rounded);
    bool scaleViewportExtent(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom,
                             bool rounded);

    // Page space (the window) to device space (the viewport).
    Affine pageToDevice() const;

    Point windowOrigin() const { return windowOrg_; }
    Point windowExtent() const { return windowExt_; }

  private:
    bool fixed() const { return mode_ != kMapIsotropic && mode_ != kMapAnisotropic; }
    void fixIsotropic();

    DeviceMetrics metrics_;
    int32_t mode_ = kMapText;
    Point windowOrg_{0, 0};
    Point windowExt_{1, 1};
    Point viewportOrg_{0, 0};
    Point viewportExt_{1, 1};
};

// Combines a world transform (logical to page space) with the page mapping and an outer map
// from the device space of the recording to the playback's own (the frame fitted into the
// view). Everything the reader draws goes through toDevice().
class Mapping {
  public:
    PageMapping& page() { return page_; }
    const PageMapping& page() const { return page_; }

    const Affine& world() const { return world_; }
    // False, and the transform kept, for a map that would flatten the picture.
    bool setWorld(const Affine& world);
    // 1: identity; 2: the given map first, then the world; 3: the world first, then the given.
    bool modifyWorld(const Affine& by, int32_t mode);

    void setOuter(const Affine& outer) { outer_ = outer; }
    const Affine& outer() const { return outer_; }

    // Logical coordinates to the playback's device coordinates.
    Affine toDevice() const { return world_.then(page_.pageToDevice()).then(outer_); }

  private:
    PageMapping page_;
    Affine world_;
    Affine outer_;
};

}  // namespace vec::playback

#endif
