// metafile_helpers.cpp: the recorded metafiles, readers and checks of metafile_helpers.h.
#include "metafile/support/metafile_helpers.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/drawing_builders.h"

// Makes metafile handles from GDI calls or from bytes, reads their bits back, and puts imported
// drawings into a form that tests can compare. The handles returned by the functions here belong
// to the caller, and Metafile can take over those of the Windows kind. On the drawing side,
// pointAt resolves a vertex index, point prints it, and describeObjects builds its lines from
// that. samePen and sameBrush compare descriptions byte for byte, which is why logPen zeroes its
// result first.
void Metafile::reset(HMETAFILE handle) {
    // The old handle goes before the new one is stored, so the handle already held must not be
    // passed in again. With no argument this only releases, as the destructor does.
    if (handle_ != nullptr) DeleteMetaFile(handle_);
    handle_ = handle;
}

void drawEachShape(HDC dc) {
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 40);
    Rectangle(dc, 0, 0, 100, 50);
    Ellipse(dc, 0, 0, 100, 50);
    // The end points (100, 25) and (0, 25) lie level with the centre (50, 25), so the arc and the
    // pie each span half the ellipse.
    Arc(dc, 0, 0, 100, 50, 100, 25, 0, 25);
    Pie(dc, 0, 0, 100, 50, 100, 25, 0, 25);
    RoundRect(dc, 0, 0, 100, 50, 10, 10);
}

HMETAFILE metafileFromBytes(const std::vector<uint8_t>& bytes) {
    // Room beyond the bytes, so that no reading of a header's claims leaves the buffer.
    std::vector<uint8_t> buffer(bytes);
    buffer.resize(bytes.size() + 64, 0);
    // The call is told the true length: for 100 bytes the buffer has 164, but the last 64 are not
    // part of the metafile.
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), buffer.data());
}

std::vector<uint8_t> bitsOf(HENHMETAFILE metafile) {
    // A null buffer asks only for the size. A failed call gives 0 and so an empty vector, here and
    // in the overload for Windows metafiles.
    UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<uint8_t> bits(size);
    if (size > 0) GetEnhMetaFileBits(metafile, size, bits.data());
    return bits;
}

HENHMETAFILE recordEnhanced(void (*draw)(HDC)) {
    // With no file name the metafile is kept in memory, and with no rectangle GDI works out the
    // frame from what is drawn. Closing ends the device context, so draw must not close it itself.
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    return CloseEnhMetaFile(dc);
}

HENHMETAFILE enhancedFromBytes(const std::vector<uint8_t>& bytes) {
    return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

std::vector<uint8_t> bitsOf(HMETAFILE metafile) {
    UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<uint8_t> bits(size);
    if (size > 0) GetMetaFileBitsEx(metafile, size, bits.data());
    return bits;
}

VecPoint pointAt(const VecHandle& handle, int32_t vertex) {
    auto* p = static_cast<const VecPoint*>(Ko_VecArrayGet(&handle.vertices, vertex));
    // A vertex that cannot be found becomes a point no drawing is likely to hold, so in
    // describeObjects it shows as (-12345,-12345,-12345) instead of stopping the test.
    return p != nullptr ? *p : VecPoint{-12345, -12345, -12345, 0};
}

bool isEmpty(const VecHandle& handle) {
    // Checks pointers as well as counts, so an objects, vertices or pens array that has no entries
    // but still keeps its buffer does not pass as empty.
    return handle.objects.count == 0 && handle.vertices.count == 0 && handle.pens.count == 0 &&
           handle.fonts.count == 0 && handle.brushes.count == 0 && handle.objects.data == nullptr &&
           handle.vertices.data == nullptr && handle.pens.data == nullptr;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Binary mode keeps Windows from changing line ends or stopping at a 0x1A byte. A missing file
    // and an empty one give the same result.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(file);
    return bytes;
}

namespace {

std::string point(const VecHandle& handle, int32_t vertex) {
    std::ostringstream out;
    const VecPoint p = pointAt(handle, vertex);
    out << "(" << p.x << "," << p.y;
    // Flat points stay short, as in (10,-20); a depth other than zero adds a third number, as in
    // (10,-20,5).
    if (p.z != 0) out << "," << p.z;
    out << ")";
    return out.str();
}

}  // namespace

std::vector<std::string> describeObjects(const VecHandle& handle) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < handle.objects.count; ++i) {
        std::ostringstream out;
        auto* object = vectest::objectAt<VecObject>(handle, i);
        switch (object->type) {
            case VEC_LINE: {
                auto* o = reinterpret_cast<const VecLineObject*>(object);
                out << "line " << point(handle, o->startVertex) << " "
                    << point(handle, o->endVertex) << " pen " << o->pen;
                break;
            }
            case VEC_POLYGON: {
                auto* o = reinterpret_cast<const VecPolygonObject*>(object);
                out << "polygon";
                for (int32_t c : o->corners) out << " " << point(handle, c);
                out << " pen " << o->pen << " brush " << o->brush;
                break;
            }
            case VEC_ELLIPTICAL: {
                auto* o = reinterpret_cast<const VecEllipticalObject*>(object);
                out << (o->fullEllipse ? "ellipse " : "arc ") << point(handle, o->centerVertex);
                // Start and end are looked up for arcs only; a full ellipse is described by its
                // centre and radii.
                if (!o->fullEllipse) {
                    out << " from " << point(handle, o->startVertex) << " to "
                        << point(handle, o->endVertex);
                }
                out << " radii (" << o->radii.x << "," << o->radii.y << ") pen " << o->pen
                    << " brush " << o->brush;
                break;
            }
            case VEC_TEXT: {
                auto* o = reinterpret_cast<const VecTextObject*>(object);
                out << "text '" << (o->text ? o->text : "(null)") << "' "
                    << point(handle, o->positionVertex) << " font " << o->font;
                break;
            }
            default:
                // An object of another type still gets a line, so the line numbers keep matching
                // the object indices.
                out << "type " << object->type;
        }
        lines.push_back(out.str());
    }
    return lines;
}

LOGPEN logPen(UINT style, LONG width, COLORREF color) {
    LOGPEN pen;
    // Zeroes lopnWidth.y too, which GDI ignores but the memcmp in samePen does not.
    std::memset(&pen, 0, sizeof pen);
    pen.lopnStyle = style;
    pen.lopnWidth.x = width;
    pen.lopnColor = color;
    return pen;
}

bool samePen(const VecHandle& handle, int32_t index, const LOGPEN& expected) {
    auto* pen = static_cast<const VecPen*>(Ko_VecArrayGet(&handle.pens, index));
    return pen != nullptr && std::memcmp(&pen->logPen, &expected, sizeof expected) == 0;
}

bool sameBrush(const VecHandle& handle, int32_t index, const LOGBRUSH& expected) {
    auto* brush = static_cast<const VecBrush*>(Ko_VecArrayGet(&handle.brushes, index));
    // Every byte counts, so expected needs lbHatch set even for a solid brush, where GDI ignores
    // it. An index without a brush gives false.
    return brush != nullptr && std::memcmp(&brush->logBrush, &expected, sizeof expected) == 0;
}
