// drawing.cpp: the Python package's drawing over the library's handle (see drawing.h).
#include "drawing.h"

#include <cstring>
#include <limits>

#include "kovec_render/svg_writer.h"
#include "png_file.h"

namespace pykovec {

namespace {

// Becomes the text of the LibraryError that the constructor throws. VEC_ERR_FAILURE is worded as a
// lack of memory here, while renderFailure has a separate VEC_ERR_MEMORY case for that, so the two
// tables cannot be merged.
std::string importFailure(int32_t status) {
    switch (status) {
        case VEC_ERR_READ:
            return "not a sound metafile: its header or a record does not fit in the bytes";
        case VEC_ERR_FAILURE:
            return "the import ran out of memory";
        case VEC_ERR_PARAM:
            return "the import refused its arguments";
        default:
            return "the import failed";
    }
}

// Shared by renderPixels and pdf; a status without a case gets the general text, and its number
// still travels in the LibraryError.
std::string renderFailure(int32_t status) {
    switch (status) {
        case VEC_ERR_PARAM:
            return "the renderer refused the image's size";
        case VEC_ERR_FAILURE:
            return "the native renderer could not draw the drawing";
        case VEC_ERR_MEMORY:
            return "the native renderer ran out of memory";
        default:
            return "the native renderer failed";
    }
}

// Collects the PDF while Ko_VecRenderPdf hands it out piece by piece; pdf() keeps it on its stack
// for the length of that call.
struct PdfBytes {
    std::string bytes;
};

// `user` must be the PdfBytes that pdf() passed along with this function. The bytes are appended
// with their count, so zero bytes inside a PDF are kept.
int32_t VEC_STDCALL appendPdf(void* user, const void* bytes, uint32_t count) {
    static_cast<PdfBytes*>(user)->bytes.append(static_cast<const char*>(bytes), count);
    return VEC_OK;
}

// Used for pixels and PDF only; svg() deals with the background itself and does not read
// `antialias`.
int32_t renderFlags(const Look& look) {
    return (look.antialias ? VEC_NATIVE_ANTIALIAS : 0) |
           (look.background ? VEC_NATIVE_FILL_BACKGROUND : 0);
}

}  // namespace

std::string statusName(int32_t status) {
    switch (status) {
        case VEC_OK:
            return "VEC_OK";
        case VEC_ERR_FAILURE:
            return "VEC_ERR_FAILURE";
        case VEC_ERR_READ:
            return "VEC_ERR_READ";
        case VEC_ERR_PARAM:
            return "VEC_ERR_PARAM";
        case VEC_ERR_MEMORY:
            return "VEC_ERR_MEMORY";
        default:
            return "status " + std::to_string(status);
    }
}

Drawing::Drawing(const void* bytes, size_t size, int32_t flags) {
    // The handle is initialised before anything can fail, because the import and Ko_VecFree both
    // work on it.
    Ko_VecInit(&handle_);
    std::memset(&report_, 0, sizeof report_);
    // The size has to be set after the memset, which would otherwise clear it again; the options
    // below follow the same order.
    report_.size = sizeof report_;
    // Checked before the cast to int32_t below: 2147483647 bytes still pass, while 2147483648
    // would turn into a negative size.
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw LibraryError(VEC_ERR_READ, "a metafile holds at most 2 GiB");
    static const unsigned char none = 0;  // the import takes no null pointer, even for no bytes
    VecImportOptions options;
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.flags = flags;
    const int32_t status = Ko_VecImportMetafile(&handle_, size == 0 ? &none : bytes,
                                                static_cast<int32_t>(size), &options, &report_);
    // A constructor that throws gets no destructor call, so the handle is released here and not in
    // ~Drawing.
    if (status != VEC_OK) {
        Ko_VecFree(&handle_);  // left as it was: an empty handle, which frees to nothing
        throw LibraryError(status, importFailure(status));
    }
}

// Takes no lock, so the owner must make sure that no other call on this drawing is still running.
Drawing::~Drawing() {
    Ko_VecFree(&handle_);
}

std::vector<int32_t> Drawing::kinds() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<int32_t> out;
    const VecArray& objects = handle_.objects;
    out.reserve(static_cast<size_t>(objects.count));
    for (int32_t i = 0; i < objects.count; ++i) {
        // Objects are stepped through by the array's own elementSize, not by sizeof(VecObject),
        // since each slot has room for the larger kinds. With slots of 200 bytes, object 3 starts
        // at byte 600.
        const auto* o = reinterpret_cast<const VecObject*>(
            static_cast<const char*>(objects.data) +
            static_cast<size_t>(i) * static_cast<size_t>(objects.elementSize));
        out.push_back(o->type);
    }
    return out;
}

ObjectPoints Drawing::object(int32_t index) {
    std::lock_guard<std::mutex> hold(lock_);
    const VecArray& objects = handle_.objects;
    // Negative indexes are refused too, so -1 does not mean the last object. pybind11 turns
    // std::out_of_range into Python's IndexError.
    if (index < 0 || index >= objects.count) throw std::out_of_range("no such object");
    const auto* o = reinterpret_cast<const VecObject*>(
        static_cast<const char*>(objects.data) +
        static_cast<size_t>(index) * static_cast<size_t>(objects.elementSize));
    ObjectPoints out;
    out.kind = o->type;
    // Asked twice under one hold of the lock: first without a buffer for the number of points,
    // then with a buffer of exactly that size. A count of 0 or less leaves the list empty.
    const int32_t count = Ko_VecGetObjectPoints(&handle_, o, nullptr, 0);
    if (count > 0) {
        out.points.resize(static_cast<size_t>(count));
        Ko_VecGetObjectPoints(&handle_, o, out.points.data(), count);
    }
    return out;
}

std::vector<float> Drawing::bounds() {
    std::lock_guard<std::mutex> hold(lock_);
    return {handle_.minPoint.x, handle_.minPoint.y, handle_.minPoint.z,
            handle_.maxPoint.x, handle_.maxPoint.y, handle_.maxPoint.z};
}

// The caller must hold lock_, as this overwrites the viewport, view mode and background colour on
// the shared handle. Each output calls it anew, so none depends on the look used before.
void Drawing::setView(const Look& look) {
    // The picture fitted into the whole image, as the converter and the fidelity test show it.
    handle_.viewport = RECT{0, 0, look.width, look.height};
    Ko_VecSetViewMode(&handle_, VEC_SIZE_FIT);
    Ko_VecSetBackgroundColor(&handle_, look.color);
}

std::string Drawing::svg(const Look& look) {
    std::lock_guard<std::mutex> hold(lock_);
    setView(look);
    std::string svg = drawingToSvg(&handle_, look.width, look.height);
    if (!look.background) {
        // Transparent: the background's rectangle, the first one after the definitions, goes.
        const size_t defs = svg.find("</defs>\n");
        // A search that finds nothing passes npos on to the next step, so the text is cut only
        // when all three marks were found. With the rectangle at 100 and its "/>" at 160, 63
        // characters go, the line break included.
        const size_t rect = defs == std::string::npos ? defs : svg.find("<rect ", defs);
        const size_t end = rect == std::string::npos ? rect : svg.find("/>\n", rect);
        if (end != std::string::npos) svg.erase(rect, end + 3 - rect);
    }
    return svg;
}

void Drawing::renderPixels(const Look& look, unsigned char* pixels, int32_t bytesPerLine) {
    std::lock_guard<std::mutex> hold(lock_);
    setView(look);
    const int32_t status = Ko_VecRenderPixels(&handle_, pixels, look.width, look.height,
                                              bytesPerLine, renderFlags(look));
    if (status != VEC_OK) throw LibraryError(status, renderFailure(status));
}

std::vector<unsigned char> Drawing::png(const Look& look, int32_t dpi) {
    // Rows follow each other without padding: 800 x 800 pixels give 3200 bytes per line and
    // 2560000 bytes in all.
    const int32_t bytesPerLine = 4 * look.width;
    std::vector<unsigned char> pixels(static_cast<size_t>(bytesPerLine) *
                                      static_cast<size_t>(look.height));
    // Takes lock_ itself, so png() must not hold it: std::mutex is not recursive. The encoding
    // afterwards touches only local buffers and leaves the drawing free for other threads.
    renderPixels(look, pixels.data(), bytesPerLine);
    std::vector<unsigned char> png =
        pngFile(pixels.data(), look.width, look.height, bytesPerLine, dpi);
    if (png.empty()) throw LibraryError(VEC_ERR_FAILURE, "cannot encode the PNG image");
    return png;
}

std::string Drawing::pdf(const Look& look, double pointsPerPixel) {
    std::lock_guard<std::mutex> hold(lock_);
    setView(look);
    PdfBytes out;
    // The page is given in points: 800 pixels at 0.75 points per pixel make a page 600 points
    // wide.
    const int32_t status = Ko_VecRenderPdf(&handle_, appendPdf, &out, look.width * pointsPerPixel,
                                           look.height * pointsPerPixel, renderFlags(look));
    if (status != VEC_OK) throw LibraryError(status, renderFailure(status));
    // A member of a local is not moved on return by itself; without std::move the whole PDF would
    // be copied.
    return std::move(out.bytes);
}

}  // namespace pykovec
