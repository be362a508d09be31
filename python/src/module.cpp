// module.cpp: the extension module kovec._kovec, the package's native half. It imports bytes in
// place, hands out pixels through the buffer protocol, and releases the interpreter's lock
// around everything the library does; the Python half (kovec/) shapes arguments and results.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <utility>

#include "ImagingKernel.h"
#include "drawing.h"

namespace py = pybind11;

namespace pykovec {

namespace {

// A contiguous view of any bytes-like object, held for as long as the import reads it.
class BorrowedBytes {
  public:
    // PyBUF_SIMPLE asks for one plain run of bytes. On failure Python's own error is passed on,
    // and since the constructor throws, the destructor does not release a view that was never
    // obtained.
    explicit BorrowedBytes(const py::handle& source) {
        if (PyObject_GetBuffer(source.ptr(), &view_, PyBUF_SIMPLE) != 0)
            throw py::error_already_set();
    }
    // Needs the interpreter's lock, like the constructor; importBytes orders its locals to ensure
    // that.
    ~BorrowedBytes() { PyBuffer_Release(&view_); }
    // A copy would release the same view twice.
    BorrowedBytes(const BorrowedBytes&) = delete;
    BorrowedBytes& operator=(const BorrowedBytes&) = delete;
    const void* data() const { return view_.buf; }
    size_t size() const { return static_cast<size_t>(view_.len); }

  private:
    Py_buffer view_;
};

// An image the renderer drew, shared with Python through the buffer protocol: rows from the
// top, each pixel premultiplied B, G, R, A.
class Pixels {
  public:
    // The factors are widened to size_t before multiplying, as 30000 x 30000 x 4 is beyond
    // int32_t. The closing parentheses zero the pixels, so Python never sees leftover memory.
    Pixels(int32_t width, int32_t height)
        : width_(width),
          height_(height),
          bytes_(
              new unsigned char[static_cast<size_t>(width) * static_cast<size_t>(height) * 4]()) {}
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t bytesPerLine() const { return 4 * width_; }
    unsigned char* data() { return bytes_.get(); }

  private:
    int32_t width_;
    int32_t height_;
    std::unique_ptr<unsigned char[]> bytes_;
};

// Fills the fields by name, which keeps the bindings independent of the order of Look's members.
Look lookOf(int32_t width, int32_t height, bool background, uint32_t color, bool antialias) {
    Look look;
    look.width = width;
    look.height = height;
    look.background = background;
    look.color = color;
    look.antialias = antialias;
    return look;
}

// Builds Python objects, so it must run with the interpreter's lock held. The drawing's own lock
// is not needed, because the report is written only during construction.
py::dict reportDict(const VecImportReport& r) {
    py::list types;
    for (const VecRecordCount& c : r.passedOverTypes) {
        // The types fill the fixed array from the front; the first count of 0 ends the list.
        if (c.count == 0) break;
        types.append(py::make_tuple(c.type, c.count));
    }
    py::dict d;
    d["format"] = r.format;
    d["records"] = r.records;
    d["exact"] = r.exact;
    d["approximated"] = r.approximated;
    d["passed_over"] = r.passedOver;
    d["malformed"] = r.malformed;
    d["over_budget"] = r.overBudget;
    d["passed_over_types"] = types;
    d["frame_kind"] = r.frameKind;
    d["frame"] = py::make_tuple(r.frame.left, r.frame.top, r.frame.right, r.frame.bottom);
    d["view_width"] = r.viewWidth;
    d["view_height"] = r.viewHeight;
    return d;
}

// The order of the two locals matters. They are destroyed in reverse, so the interpreter's lock is
// taken back before BorrowedBytes releases its view, also when the import throws.
std::unique_ptr<Drawing> importBytes(const py::handle& source, int32_t flags) {
    BorrowedBytes bytes(source);
    py::gil_scoped_release unlocked;
    return std::make_unique<Drawing>(bytes.data(), bytes.size(), flags);
}

// Only LibraryError is caught here; any other exception leaves the function again, and pybind11
// offers it to its other translators.
void translateErrors(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const LibraryError& e) {
        // kovec.errors.Error, made in Python so that it pickles and carries the status's name.
        py::object type = py::module_::import("kovec.errors").attr("Error");
        // The Python class is called with the message first and the numeric status second, so its
        // constructor must accept them in that order.
        py::object error = type(e.what(), e.status());
        PyErr_SetObject(type.ptr(), error.ptr());
    }
}

}  // namespace

}  // namespace pykovec

PYBIND11_MODULE(_kovec, m) {
    using namespace pykovec;
    m.doc() = "The native half of the kovec package.";
    py::register_exception_translator(translateErrors);

    // No constructor is bound, so Python gets a Pixels only from Drawing.pixels. Drawing below
    // likewise comes only from import_bytes.
    py::class_<Pixels>(m, "Pixels", py::buffer_protocol())
        .def_property_readonly("width", &Pixels::width)
        .def_property_readonly("height", &Pixels::height)
        .def_property_readonly("bytes_per_line", &Pixels::bytesPerLine)
        .def_buffer([](Pixels& p) {
            // Three dimensions of unsigned bytes: row, column, channel. At width 800, channel 1 of
            // column 3 in row 2 lies at 2 * 3200 + 3 * 4 + 1 = 6413. Nothing is copied, the view
            // keeps the Pixels object alive, and the final false makes it writable.
            return py::buffer_info(
                p.data(), 1, "B", 3,
                {static_cast<py::ssize_t>(p.height()), static_cast<py::ssize_t>(p.width()),
                 py::ssize_t{4}},
                {static_cast<py::ssize_t>(p.bytesPerLine()), py::ssize_t{4}, py::ssize_t{1}},
                false);
        });

    // The call guard on `kinds` covers only the C++ call; pybind11 converts the returned vector to
    // a list after the interpreter's lock is held again.
    py::class_<Drawing>(m, "Drawing")
        .def_property_readonly("report", [](const Drawing& d) { return reportDict(d.report()); })
        .def("kinds", &Drawing::kinds, py::call_guard<py::gil_scoped_release>())
        .def("bounds", &Drawing::bounds)
        .def("object_points",
             [](Drawing& d, int32_t index) {
                 // Declared outside the inner block so that the points outlive it: they are
                 // fetched without the interpreter's lock, and the tuples are made once it is
                 // back.
                 ObjectPoints o;
                 {
                     py::gil_scoped_release unlocked;
                     o = d.object(index);
                 }
                 py::list points;
                 for (const VecPoint& p : o.points) points.append(py::make_tuple(p.x, p.y, p.z));
                 return points;
             })
        .def(
            "svg",
            [](Drawing& d, int32_t width, int32_t height, bool background, uint32_t color) {
                std::string svg;
                {
                    // Drawing's methods let go of their own lock before this scope takes the
                    // interpreter's lock back, so no thread waits for the interpreter while
                    // holding a drawing.
                    py::gil_scoped_release unlocked;
                    // The final true is only a filler for `antialias`, which svg() does not read.
                    svg = d.svg(lookOf(width, height, background, color, true));
                }
                return py::str(svg);
            },
            py::arg("width"), py::arg("height"), py::arg("background"), py::arg("color"))
        .def(
            "pixels",
            [](Drawing& d, int32_t width, int32_t height, bool background, uint32_t color,
               bool antialias) {
                // Allocated while the interpreter's lock is still held, but unknown to Python
                // until returned, so no other thread can read a half-drawn image. If the renderer
                // throws, the unique_ptr frees it.
                auto pixels = std::make_unique<Pixels>(width, height);
                {
                    py::gil_scoped_release unlocked;
                    d.renderPixels(lookOf(width, height, background, color, antialias),
                                   pixels->data(), pixels->bytesPerLine());
                }
                // Ownership passes to the Python object, which frees the pixels when it is
                // collected.
                return pixels;
            },
            py::arg("width"), py::arg("height"), py::arg("background"), py::arg("color"),
            py::arg("antialias"))
        .def(
            "png",
            [](Drawing& d, int32_t width, int32_t height, bool background, uint32_t color,
               bool antialias, int32_t dpi) {
                std::vector<unsigned char> png;
                {
                    py::gil_scoped_release unlocked;
                    png = d.png(lookOf(width, height, background, color, antialias), dpi);
                }
                // Copies the file into a Python bytes object, after which the vector can go; this
                // needs the interpreter's lock.
                return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
            },
            py::arg("width"), py::arg("height"), py::arg("background"), py::arg("color"),
            py::arg("antialias"), py::arg("dpi"))
        .def(
            "pdf",
            [](Drawing& d, int32_t width, int32_t height, bool background, uint32_t color,
               bool antialias, double pointsPerPixel) {
                std::string pdf;
                {
                    py::gil_scoped_release unlocked;
                    pdf =
                        d.pdf(lookOf(width, height, background, color, antialias), pointsPerPixel);
                }
                // Returned as bytes, not str: a PDF is binary, and pybind11 would try to decode a
                // plain std::string as UTF-8.
                return py::bytes(pdf);
            },
            py::arg("width"), py::arg("height"), py::arg("background"), py::arg("color"),
            py::arg("antialias"), py::arg("points_per_pixel"));

    // Bound without a call guard, because importBytes has to hold the interpreter's lock while it
    // obtains and releases the source's buffer.
    m.def("import_bytes", &importBytes, py::arg("source"), py::arg("flags") = 0,
          "Imports a metafile from any bytes-like object, read in place.");
    m.def(
        "live_blocks", []() { return IkLiveBlocks(); },
        "The blocks the imaging kernel has lent and not had back.");
    m.def("status_name", &statusName);

    // The keys come from statusName, so they match what status_name returns for the same code. A
    // status added to the library needs a case there and an entry in this list.
    py::dict statuses;
    for (int32_t status : {VEC_OK, VEC_ERR_FAILURE, VEC_ERR_READ, VEC_ERR_PARAM, VEC_ERR_MEMORY})
        statuses[py::str(statusName(status))] = status;
    m.attr("STATUSES") = statuses;
    m.attr("IMPORT_NO_FRAME") = VEC_IMPORT_NO_FRAME;
    m.attr("IMPORT_KEEP_OUTSIDE") = VEC_IMPORT_KEEP_OUTSIDE;
    m.attr("IMPORT_SPECIFIED_KINDS") = VEC_IMPORT_SPECIFIED_KINDS;
    m.attr("MAX_SIZE") = 32767;
}
