// drawing.h: one imported drawing as the Python package holds it: the library's handle and the
// import's report, and the outputs made from it. Nothing here touches the interpreter, so that the
// module can call all of it with the interpreter's lock released.
#ifndef KOVEC_PYTHON_DRAWING_H
#define KOVEC_PYTHON_DRAWING_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "kovec.h"

namespace pykovec {

// A status other than VEC_OK from the library, with what it means here.
class LibraryError : public std::runtime_error {
  public:
    LibraryError(int32_t status, const std::string& what)
        : std::runtime_error(what), status_(status) {}
    int32_t status() const { return status_; }

  private:
    int32_t status_;
};

// The status's name as the header spells it ("VEC_ERR_READ"), or "status N" for one it lacks.
std::string statusName(int32_t status);

// How the outputs draw: the image's or page's size, its background, smooth edges or not.
struct Look {
    int32_t width = 800;
    int32_t height = 800;
    bool background = true;     // false: transparent (pixels, PNG) or an empty page (PDF)
    uint32_t color = 0xFFFFFF;  // COLORREF of the background: 0x00BBGGRR
    bool antialias = true;
};

// One object as a user lists it: its place in the drawing, kind and points in drawing units.
struct ObjectPoints {
    int32_t kind = 0;
    std::vector<VecPoint> points;
};

class Drawing {
  public:
    // Imports a metafile's bytes (borrowed for the call only) with the import's flags; throws
    // LibraryError when the library refuses them.
    Drawing(const void* bytes, size_t size, int32_t flags);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    const VecImportReport& report() const { return report_; }
    // The kinds of the objects in their drawing order.
    std::vector<int32_t> kinds();
    // The index'th object's points (drawing coordinates); throws std::out_of_range.
    ObjectPoints object(int32_t index);
    // The bounding box of the vertices: min x, y, z then max x, y, z.
    std::vector<float> bounds();

    std::string svg(const Look& look);
    // Draws into width x height premultiplied BGRA pixels, bytesPerLine apart (the caller's).
    void renderPixels(const Look& look, unsigned char* pixels, int32_t bytesPerLine);
    // A PNG file of the picture that records dpi pixels to the inch.
    std::vector<unsigned char> png(const Look& look, int32_t dpi);
    // A page of the look's size in pixels times pointsPerPixel points.
    std::string pdf(const Look& look, double pointsPerPixel);

  private:
    // Every output sets the view on the one handle: one at a time per drawing.
    std::mutex lock_;
    VecHandle handle_;
    VecImportReport report_;

    void setView(const Look& look);
};

}  // namespace pykovec

#endif
