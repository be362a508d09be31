// metafile_helpers.cpp: the metafile builders and readers of metafile_helpers.h.
#include "metafile/support/metafile_helpers.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/drawing_builders.h"

void Metafile::reset(HMETAFILE handle) {
    if (handle_ != nullptr) DeleteMetaFile(handle_);
    handle_ = handle;
}

void drawEachShape(HDC dc) {
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 40);
    Rectangle(dc, 0, 0, 100, 50);
    Ellipse(dc, 0, 0, 100, 50);
    Arc(dc, 0, 0, 100, 50, 100, 25, 0, 25);
    Pie(dc, 0, 0, 100, 50, 100, 25, 0, 25);
    RoundRect(dc, 0, 0, 100, 50, 10, 10);
}

WmfBuilder& WmfBuilder::record(uint16_t function, const std::vector<uint16_t>& parameters) {
    const uint32_t size = static_cast<uint32_t>(3 + parameters.size());
    words_.push_back(static_cast<uint16_t>(size));
    words_.push_back(static_cast<uint16_t>(size >> 16));
    words_.push_back(function);
    words_.insert(words_.end(), parameters.begin(), parameters.end());
    return *this;
}

WmfBuilder& WmfBuilder::record(uint16_t function, std::initializer_list<int> parameters) {
    std::vector<uint16_t> words;
    for (int p : parameters) words.push_back(static_cast<uint16_t>(p));
    return record(function, words);
}

WmfBuilder& WmfBuilder::textOut(int x, int y, const std::string& text) {
    std::vector<uint16_t> words;
    words.push_back(static_cast<uint16_t>(text.size()));
    for (size_t i = 0; i < text.size(); i += 2) {
        uint8_t low = static_cast<uint8_t>(text[i]);
        uint8_t high = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0xCC;  // padding
        words.push_back(static_cast<uint16_t>(low | high << 8));
    }
    words.push_back(static_cast<uint16_t>(y));
    words.push_back(static_cast<uint16_t>(x));
    return record(META_TEXTOUT, words);
}

WmfBuilder& WmfBuilder::raw(std::initializer_list<uint32_t> words) {
    for (uint32_t w : words) words_.push_back(static_cast<uint16_t>(w));
    return *this;
}

WmfBuilder& WmfBuilder::recordsOf(HMETAFILE metafile) {
    std::vector<uint8_t> bits = bitsOf(metafile);
    for (const WmfRecord& r : ::recordsOf(bits)) record(r.function, r.parameters);
    return *this;
}

std::vector<uint8_t> WmfBuilder::bytes(bool withEnd) const {
    std::vector<uint16_t> all = {1, 9, 0x0300, 0, 0, 0, 0, 0, 0};
    all.insert(all.end(), words_.begin(), words_.end());
    if (withEnd) all.insert(all.end(), {3, 0, 0});
    const uint32_t total = static_cast<uint32_t>(all.size());
    all[3] = static_cast<uint16_t>(total);
    all[4] = static_cast<uint16_t>(total >> 16);
    std::vector<uint8_t> out(all.size() * 2);
    std::memcpy(out.data(), all.data(), out.size());
    return out;
}

HMETAFILE WmfBuilder::metafile(bool withEnd) const {
    return metafileFromBytes(bytes(withEnd));
}

HMETAFILE metafileFromBytes(const std::vector<uint8_t>& bytes) {
    // Room beyond the bytes, so that no reading of a header's claims leaves the buffer.
    std::vector<uint8_t> buffer(bytes);
    buffer.resize(bytes.size() + 64, 0);
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), buffer.data());
}

EmfBuilder& EmfBuilder::record(uint32_t type, const std::vector<uint32_t>& words) {
    words_.push_back(type);
    words_.push_back(static_cast<uint32_t>(8 + 4 * words.size()));
    words_.insert(words_.end(), words.begin(), words.end());
    ++records_;
    return *this;
}

EmfBuilder& EmfBuilder::raw(const std::vector<uint32_t>& words) {
    words_.insert(words_.end(), words.begin(), words.end());
    ++records_;
    return *this;
}

std::vector<uint8_t> EmfBuilder::bytes(bool withEnd) const {
    std::vector<uint32_t> all(27, 0);
    all[0] = EMR_HEADER;
    all[1] = 108;
    all[4] = all[5] = 100;   // bounds, device units
    all[8] = all[9] = 2000;  // frame, hundredths of a millimetre
    all[10] = ENHMETA_SIGNATURE;
    all[11] = 0x10000;   // version
    all[14] = handles_;  // handles (16 bits) and the reserved word
    all[18] = 1024;      // reference device, pixels
    all[19] = 768;
    all[20] = 320;  // and millimetres
    all[21] = 240;
    all[25] = 320000;  // and micrometres
    all[26] = 240000;
    all.insert(all.end(), words_.begin(), words_.end());
    uint32_t records = records_ + 1;
    if (withEnd) {
        all.insert(all.end(), {EMR_EOF, 20, 0, 16, 20});
        ++records;
    }
    all[12] = static_cast<uint32_t>(all.size() * 4);  // nBytes
    all[13] = records;
    std::vector<uint8_t> out(all.size() * 4);
    std::memcpy(out.data(), all.data(), out.size());
    return out;
}

std::vector<uint8_t> bitsOf(HENHMETAFILE metafile) {
    UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<uint8_t> bits(size);
    if (size > 0) GetEnhMetaFileBits(metafile, size, bits.data());
    return bits;
}

HENHMETAFILE recordEnhanced(void (*draw)(HDC)) {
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

std::vector<WmfRecord> recordsOf(const std::vector<uint8_t>& bits, bool* sound) {
    std::vector<WmfRecord> records;
    bool whole = bits.size() >= 18 && (bits[2] | bits[3] << 8) == 9;
    bool ended = false;
    size_t offset = 18;
    while (offset + 6 <= bits.size()) {
        uint32_t words;
        uint16_t function;
        std::memcpy(&words, &bits[offset], 4);
        std::memcpy(&function, &bits[offset + 4], 2);
        if (words < 3 || offset + 2 * size_t{words} > bits.size()) {
            whole = false;
            break;
        }
        if (function == 0) {
            ended = true;
            break;
        }
        WmfRecord r{function, std::vector<uint16_t>(words - 3)};
        if (words > 3) std::memcpy(r.parameters.data(), &bits[offset + 6], 2 * (words - 3));
        records.push_back(r);
        offset += 2 * size_t{words};
    }
    if (sound != nullptr) *sound = whole && ended;
    return records;
}

VecPoint pointAt(const VecHandle& handle, int32_t vertex) {
    auto* p = static_cast<const VecPoint*>(Ko_VecArrayGet(&handle.vertices, vertex));
    return p != nullptr ? *p : VecPoint{-12345, -12345, -12345, 0};
}

bool isEmpty(const VecHandle& handle) {
    return handle.objects.count == 0 && handle.vertices.count == 0 && handle.pens.count == 0 &&
           handle.fonts.count == 0 && handle.brushes.count == 0 && handle.objects.data == nullptr &&
           handle.vertices.data == nullptr && handle.pens.data == nullptr;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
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
                out << "type " << object->type;
        }
        lines.push_back(out.str());
    }
    return lines;
}

LOGPEN logPen(UINT style, LONG width, COLORREF color) {
    LOGPEN pen;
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
    return brush != nullptr && std::memcmp(&brush->logBrush, &expected, sizeof expected) == 0;
}
