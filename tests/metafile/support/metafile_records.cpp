// metafile_records.cpp: the byte builders of metafile_records.h.
#include "metafile/support/metafile_records.h"

#include <cmath>
#include <cstring>

namespace vectest {
namespace {

// Builds Windows and enhanced metafiles as little-endian bytes, reads Windows records back, and
// runs imports whose results can be checked by value. WmfBytes and EmfBytes gather records call by
// call; their bytes() works on a copy, adds the end record if asked and fills in the totals, so a
// builder can be extended and asked again. importBytes hands such a stream to the importer, and
// drawnObjects then replaces the drawing's vertex and resource indices with the points and
// descriptions they name. ofType and filledArea work on that list.
void putWord(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
}

// The low word goes first, so 0x9AC6CDD7 is written as D7 CD C6 9A.
void putDword(std::vector<uint8_t>& out, uint32_t d) {
    putWord(out, static_cast<uint16_t>(d));
    putWord(out, static_cast<uint16_t>(d >> 16));
}

// Overwrites four bytes already there and checks nothing: at + 4 must not pass the end.
void setDword(std::vector<uint8_t>& out, size_t at, uint32_t d) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(d >> (8 * i));
}

}  // namespace

WmfBytes& WmfBytes::record(uint16_t function, std::initializer_list<int> parameters) {
    std::vector<uint16_t> words;
    // A parameter of -20 is stored as 0xFFEC. Passing a vector on picks the other overload, which
    // writes the record.
    for (int p : parameters) words.push_back(static_cast<uint16_t>(p));
    return record(function, words);
}

WmfBytes& WmfBytes::record(uint16_t function, const std::vector<uint16_t>& parameters) {
    // Record sizes count 16-bit words and include the size itself (two words) and the function
    // (one), so two parameters give 5.
    const uint32_t size = static_cast<uint32_t>(3 + parameters.size());
    words_.push_back(static_cast<uint16_t>(size));
    words_.push_back(static_cast<uint16_t>(size >> 16));
    words_.push_back(function);
    words_.insert(words_.end(), parameters.begin(), parameters.end());
    return *this;
}

WmfBytes& WmfBytes::raw(std::initializer_list<uint16_t> words) {
    words_.insert(words_.end(), words.begin(), words.end());
    return *this;
}

WmfBytes& WmfBytes::textOut(int x, int y, const std::string& text) {
    std::vector<uint16_t> words;
    // The length is in bytes, without the padding: "abc" gives 3, 0x6261, 0xCC63, then y and x, a
    // record of 8 words.
    words.push_back(static_cast<uint16_t>(text.size()));
    for (size_t i = 0; i < text.size(); i += 2) {
        uint8_t low = static_cast<uint8_t>(text[i]);
        uint8_t high = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0xCC;  // padding
        words.push_back(static_cast<uint16_t>(low | high << 8));
    }
    words.push_back(static_cast<uint16_t>(y));
    words.push_back(static_cast<uint16_t>(x));
    return record(0x0521, words);  // META_TEXTOUT
}

WmfBytes& WmfBytes::recordsOf(const std::vector<uint8_t>& bits) {
    // The namespace is spelled out because the member of the same name hides the free function.
    // The end record is not among those returned, so bytes() can add its own.
    for (const WmfRecord& r : vectest::recordsOf(bits)) record(r.function, r.parameters);
    return *this;
}

std::vector<WmfRecord> recordsOf(const std::vector<uint8_t>& bits, bool* sound) {
    std::vector<WmfRecord> records;
    // The second header word is the header's size, 9 words. A wrong one makes the result unsound
    // but does not stop the walk. A placeable header is not skipped, so the bits must start at the
    // plain one.
    bool whole = bits.size() >= 18 && (bits[2] | bits[3] << 8) == 9;
    bool ended = false;
    size_t offset = 18;
    while (offset + 6 <= bits.size()) {
        uint32_t words;
        uint16_t function;
        std::memcpy(&words, &bits[offset], 4);
        std::memcpy(&function, &bits[offset + 4], 2);
        // A size below 3 cannot cover the record's own head, and 0 would keep the loop in place
        // for ever. The size is widened before doubling so that, with a 64-bit size_t, a huge
        // claim cannot wrap round and pass.
        if (words < 3 || offset + 2 * size_t{words} > bits.size()) {
            whole = false;
            break;
        }
        // Function 0 is the end record: it is not returned, and whatever follows it is ignored.
        if (function == 0) {
            ended = true;
            break;
        }
        WmfRecord r{function, std::vector<uint16_t>(words - 3)};
        // A size of 5 words leaves two parameters, 4 bytes. With none, offset + 6 may be the end
        // of the bits, where indexing is not allowed.
        if (words > 3) std::memcpy(r.parameters.data(), &bits[offset + 6], 2 * (words - 3));
        records.push_back(r);
        offset += 2 * size_t{words};
    }
    // A chain that runs out without an end record still returns its records, but not as sound.
    if (sound != nullptr) *sound = whole && ended;
    return records;
}

WmfBytes& WmfBytes::placeable(int left, int top, int right, int bottom, int inch) {
    // Only notes the values; bytes() writes them, cut to 16 bits, with the checksum.
    placeable_ = true;
    box_[0] = left;
    box_[1] = top;
    box_[2] = right;
    box_[3] = bottom;
    inch_ = inch;
    return *this;
}

WmfBytes& WmfBytes::objects(uint16_t count) {
    objects_ = count;
    return *this;
}

std::vector<uint8_t> WmfBytes::bytes(bool withEnd) const {
    std::vector<uint8_t> out;
    if (placeable_) {
        putDword(out, 0x9AC6CDD7u);
        putWord(out, 0);
        for (int v : box_) putWord(out, static_cast<uint16_t>(v));
        putWord(out, static_cast<uint16_t>(inch_));
        putDword(out, 0);
        uint16_t sum = 0;
        // The checksum is the exclusive or of the ten words before it, so it must be taken while
        // out holds just those 20 bytes. With it the placeable header comes to 22.
        for (size_t i = 0; i < out.size(); i += 2) {
            sum ^= static_cast<uint16_t>(out[i] | out[i + 1] << 8);
        }
        putWord(out, sum);
    }
    std::vector<uint16_t> words = words_;
    if (withEnd) words.insert(words.end(), {3, 0, 0});
    // Counted in words from the plain header on, without the placeable one: a single record with
    // two parameters gives 9 + 5 + 3 = 17.
    const uint32_t total = static_cast<uint32_t>(9 + words.size());
    putWord(out, 1);
    putWord(out, 9);
    putWord(out, 0x300);
    putDword(out, total);
    putWord(out, objects_);
    putDword(out, 0);
    putWord(out, 0);
    for (uint16_t w : words) putWord(out, w);
    return out;
}

// Unlike textOut this writes no length and pads with zero: "abc" becomes 0x6261, 0x0063.
std::vector<uint16_t> stringWords(const std::string& text) {
    std::vector<uint16_t> words;
    for (size_t i = 0; i < text.size(); i += 2) {
        const uint8_t lo = static_cast<uint8_t>(text[i]);
        const uint8_t hi = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
        words.push_back(static_cast<uint16_t>(lo | hi << 8));
    }
    return words;
}

EmfBytes::EmfBytes(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t handles) {
    // The header: type, size, bounds, frame, signature, version, bytes, records, handles,
    // reserved, description, palette, device and millimetres.
    putDword(bytes_, 1);
    putDword(bytes_, 88);
    // One pixel is 25 frame units, so the default frame of 25000 gives bounds of 1000. The
    // division drops any remainder.
    for (int32_t v : {left / 25, top / 25, right / 25, bottom / 25}) {
        putDword(bytes_, static_cast<uint32_t>(v));
    }
    for (int32_t v : {left, top, right, bottom}) putDword(bytes_, static_cast<uint32_t>(v));
    putDword(bytes_, 0x464D4520u);
    putDword(bytes_, 0x10000);
    // This field and the next lie at offsets 48 and 52, where bytes() writes the totals;
    // recorded() has them as words 12 and 13. Both headers must keep that layout.
    putDword(bytes_, 0);  // bytes, filled in
    putDword(bytes_, 0);  // records, filled in
    putWord(bytes_, handles);
    putWord(bytes_, 0);
    putDword(bytes_, 0);
    putDword(bytes_, 0);
    putDword(bytes_, 0);
    putDword(bytes_, 1000);
    putDword(bytes_, 1000);
    putDword(bytes_, 250);
    putDword(bytes_, 250);
}

EmfBytes EmfBytes::recorded(uint32_t handles) {
    std::vector<uint32_t> words(27, 0);
    words[0] = 1;  // EMR_HEADER
    words[1] = 108;
    words[4] = words[5] = 100;   // bounds, device units
    words[8] = words[9] = 2000;  // frame, hundredths of a millimetre
    words[10] = 0x464D4520u;     // the signature
    words[11] = 0x10000;         // version
    words[14] = handles;         // handles (16 bits) and the reserved word
    words[18] = 1024;            // reference device, pixels
    words[19] = 768;
    words[20] = 320;  // and millimetres
    words[21] = 240;
    words[25] = 320000;  // and micrometres
    words[26] = 240000;
    std::vector<uint8_t> header;
    for (uint32_t w : words) putDword(header, w);
    // The vector argument picks the private constructor, which takes the header as it is; 16 is
    // the palette offset for the end record.
    return EmfBytes(std::move(header), 16);
}

EmfBytes& EmfBytes::rawWords(const std::vector<uint32_t>& words) {
    for (uint32_t w : words) putDword(bytes_, w);
    // Each call counts as one record, however many words it gets, so malformed records are best
    // added one to a call.
    ++records_;
    return *this;
}

EmfBytes& EmfBytes::record(uint32_t type, const std::vector<uint32_t>& words) {
    putDword(bytes_, type);
    // Here sizes are in bytes and include the type and the size: two words give 16.
    putDword(bytes_, static_cast<uint32_t>(8 + 4 * words.size()));
    for (uint32_t w : words) putDword(bytes_, w);
    ++records_;
    return *this;
}

EmfBytes& EmfBytes::raw(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    ++records_;
    return *this;
}

std::vector<uint8_t> EmfBytes::bytes(bool withEnd) const {
    std::vector<uint8_t> out = bytes_;
    uint32_t records = records_;
    if (withEnd) {
        // The end record: type 14, 20 bytes, no palette entries, their offset, and its size once
        // more as the last word.
        for (uint32_t w : {14u, 20u, 0u, eofPalette_, 20u}) putDword(out, w);
        ++records;
    }
    // Must follow the end record, so that it is counted. The default header, one record of two
    // words and the end make 88 + 16 + 20 = 124 bytes and 3 records, the header being the first.
    setDword(out, 48, static_cast<uint32_t>(out.size()));
    setDword(out, 52, records);
    return out;
}

uint32_t floatWord(float value) {
    uint32_t w;
    // Copies the bits without converting the value: 1.0f gives 0x3F800000.
    std::memcpy(&w, &value, sizeof w);
    return w;
}

uint32_t pair(int low, int high) {
    // Both halves are cut to 16 bits first, or the sign of a negative low would fill the high
    // half. pair(10, -20) is 0xFFEC000A.
    return static_cast<uint16_t>(low) | static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16;
}

std::vector<uint32_t> wideWords(const std::u16string& text) {
    std::vector<uint32_t> words;
    for (size_t i = 0; i < text.size(); i += 2) {
        // The earlier character takes the low half: "abc" gives 0x00620061, 0x00000063.
        words.push_back(pair(text[i], i + 1 < text.size() ? text[i + 1] : 0));
    }
    return words;
}

namespace {

VecPoint vertex(const VecHandle& h, int32_t index) {
    const auto* p = static_cast<const VecPoint*>(Ko_VecArrayGet(&h.vertices, index));
    // NaN equals nothing, itself included, so a vertex that is not found fails any test for equal
    // coordinates.
    return p != nullptr ? *p : VecPoint{NAN, NAN, NAN, 0};
}

template <class Record>
const Record* resource(const VecArray& array, int32_t index) {
    // The cast is unchecked: Record must be the type the array holds.
    return static_cast<const Record*>(Ko_VecArrayGet(&array, index));
}

void takePen(const VecHandle& h, int32_t index, Drawn* d) {
    if (const auto* pen = resource<VecPen>(h.pens, index)) d->pen = pen->logPen;
}

void takeBrush(const VecHandle& h, int32_t index, Drawn* d) {
    // Without a brush d keeps its zeroed one, which reads the same as a solid black brush.
    if (const auto* brush = resource<VecBrush>(h.brushes, index)) d->brush = brush->logBrush;
}

}  // namespace

std::vector<Drawn> drawnObjects(const VecHandle& h) {
    std::vector<Drawn> out;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        Drawn d;
        d.type = object->type;
        switch (object->type) {
            case VEC_LINE: {
                const auto* o = reinterpret_cast<const VecLineObject*>(object);
                d.points = {vertex(h, o->startVertex), vertex(h, o->endVertex)};
                takePen(h, o->pen, &d);
                break;
            }
            case VEC_POLYGON: {
                const auto* o = reinterpret_cast<const VecPolygonObject*>(object);
                for (int32_t c : o->corners) d.points.push_back(vertex(h, c));
                takePen(h, o->pen, &d);
                takeBrush(h, o->brush, &d);
                break;
            }
            case VEC_ELLIPTICAL: {
                const auto* o = reinterpret_cast<const VecEllipticalObject*>(object);
                d.points.push_back(vertex(h, o->centerVertex));
                d.full = o->fullEllipse != 0;
                if (!d.full) {
                    d.points.push_back(vertex(h, o->startVertex));
                    d.points.push_back(vertex(h, o->endVertex));
                }
                d.size = o->radii;
                takePen(h, o->pen, &d);
                takeBrush(h, o->brush, &d);
                break;
            }
            case VEC_TEXT: {
                const auto* o = reinterpret_cast<const VecTextObject*>(object);
                d.points.push_back(vertex(h, o->positionVertex));
                d.size = o->extent;
                d.text = o->text != nullptr ? o->text : "";
                d.angle = o->angle;
                d.color = o->color;
                if (const auto* font = resource<VecFont>(h.fonts, o->font)) d.font = font->logFont;
                // Skips the push_back below, so positions in the result can differ from object
                // indices. A null text counts as empty too.
                if (d.text.empty()) continue;  // a mark of the frame
                break;
            }
            case VEC_SPLINE: {
                const auto* o = reinterpret_cast<const VecSplineObject*>(object);
                for (int32_t k = 0; k < o->pointCount; ++k) {
                    d.points.push_back(vertex(h, o->vertexIndices[k]));
                }
                takePen(h, o->pen, &d);
                break;
            }
            case VEC_PATH: {
                const auto* o = reinterpret_cast<const VecPathObject*>(object);
                const uint8_t* types = VEC_PATH_TYPES(o->vertexIndices, o->pointCount);
                for (int32_t k = 0; k < o->pointCount; ++k) {
                    // Points and types grow together, so types[k] belongs to points[k].
                    d.points.push_back(vertex(h, o->vertexIndices[k]));
                    d.types.push_back(types[k]);
                }
                takePen(h, o->pen, &d);
                // A negative index stands for a path without a brush and leaves the description
                // zeroed.
                if (o->brush >= 0) takeBrush(h, o->brush, &d);
                d.fillRule = o->fillRule;
                if (o->stroke != nullptr) {
                    d.hasStroke = true;
                    d.stroke = *o->stroke;
                    const float* dashes = VEC_STROKE_DASHES(o->stroke);
                    // The dashes are reached through the object's own stroke and copied apart from
                    // the struct, dashCount of them.
                    d.dashes.assign(dashes, dashes + o->stroke->dashCount);
                }
                break;
            }
            default:
                break;
        }
        out.push_back(d);
    }
    return out;
}

std::vector<Drawn> ofType(const std::vector<Drawn>& drawn, int32_t type) {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn) {
        if (d.type == type) out.push_back(d);
    }
    return out;
}

double filledArea(const std::vector<Drawn>& drawn, COLORREF color) {
    double area = 0;
    for (const Drawn& d : drawn) {
        // Style 0 is a solid brush, so hatched and other fills are left out.
        if (d.type != VEC_POLYGON || d.brush.lbStyle != 0 || d.brush.lbColor != color) continue;
        double twice = 0;
        for (int i = 0; i < 4; ++i) {
            const VecPoint& a = d.points[i];
            const VecPoint& b = d.points[(i + 1) % 4];
            // Sums the cross products of the four edges, twice the signed area. The box (0,0)
            // (100,0) (100,-50) (0,-50) gives -10000, so an area of 5000.
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        // Made positive for each polygon, so that pieces wound in opposite directions do not
        // cancel out. Where polygons overlap, the shared part counts twice.
        area += std::fabs(twice) / 2;
    }
    return area;
}

int32_t importBytes(const std::vector<uint8_t>& bytes, VecHandle* handle, VecImportReport* report,
                    int32_t flags) {
    VecImportOptions options;
    // Zeroed before size and flags are set, so the other options are 0. A report is cleared
    // likewise and keeps nothing from an earlier import.
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.flags = flags;
    if (report != nullptr) {
        std::memset(report, 0, sizeof *report);
        report->size = sizeof *report;
    }
    return Ko_VecImportMetafile(handle, bytes.data(), static_cast<int32_t>(bytes.size()), &options,
                                report);
}

}  // namespace vectest
