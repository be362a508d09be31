// wmf_reader.cpp: the records of a Windows metafile, read from its bytes and replayed. The
// walk stops where the platform's does: at the end record, at a record too small to be one,
// or at the end of the bytes. A record that claims more bytes than the file has makes the file
// malformed; one whose parameters do not fit inside its own size is passed over.
#include <cmath>
#include <cstring>
#include <optional>

#include "kovec.h"
#include "metafile/block_array.h"
#include "metafile/painting/import_builder.h"
#include "metafile/playback/playback.h"
#include "metafile/reader/bitmap_records.h"
#include "metafile/reader/dib_color.h"
#include "metafile/reader/metafile_reading.h"
#include "metafile/reader/object_table.h"
#include "metafile/reader/record_tally.h"
#include "metafile/wmf_record_types.h"

namespace vec::playback {
namespace {

using namespace wmf;

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kPlaceableSize = 22;
constexpr uint32_t kHeaderSize = 18;

enum : uint32_t { kTextOpaque = 0x0002, kTextClipped = 0x0004 };

// One record's parameters, with the point in the order the records give it (y first).
class Words : public wmf::Words {
  public:
    using wmf::Words::Words;
    Point point(uint32_t yAt, uint32_t xAt) const { return Point{double(s(xAt)), double(s(yAt))}; }
};

class Reader {
  public:
    Reader(Playback& playback, ObjectTable& table) : playback_(playback), table_(table) {}

    // The record's outcome; `malformed` is set when its parameters do not fit.
    Outcome play(uint16_t function, const Words& w, bool* malformed);

  private:
    std::optional<Outcome> dcState(uint16_t function, const Words& w, bool* malformed);
    std::optional<Outcome> shapes(uint16_t function, const Words& w, bool* malformed);
    std::optional<Outcome> bitmaps(uint16_t function, const Words& w, bool* malformed);
    std::optional<Outcome> texts(uint16_t function, const Words& w, bool* malformed);
    std::optional<Outcome> objects(uint16_t function, const Words& w, bool* malformed);
    std::optional<Outcome> clipping(uint16_t function, const Words& w, bool* malformed);
    Outcome region(const Words& w, bool* malformed);
    Outcome create(const GdiObject& object);
    Outcome points(const Words& w, bool polygon, bool* malformed);
    Outcome polyPolygon(const Words& w, bool* malformed);
    Outcome text(const Words& w, bool extended, bool* malformed);
    Outcome patternBrush(uint16_t function, const Words& w);

    Playback& playback_;
    ObjectTable& table_;
};

Outcome Reader::create(const GdiObject& object) {
    switch (table_.addLowest(object)) {
        case ObjectTable::Stored::noMemory:
            return Outcome::noMemory;
        default:
            return Outcome::exact;
    }
}

Outcome Reader::points(const Words& w, bool polygon, bool* malformed) {
    const uint32_t n = w.u(layout::poly::count);
    if (!w.hold(layout::poly::points + 2 * static_cast<uint64_t>(n))) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<Point> pts;
    if (!pts.reserve(n)) return Outcome::noMemory;
    for (uint32_t i = 0; i < n; ++i) {
        pts.push(w.point(layout::poly::points + 1 + 2 * i, layout::poly::points + 2 * i));
    }
    return polygon ? playback_.polygon(pts.data(), n) : playback_.polyline(pts.data(), n);
}

Outcome Reader::polyPolygon(const Words& w, bool* malformed) {
    const uint32_t outlines = w.u(0);
    if (!w.hold(1 + static_cast<uint64_t>(outlines))) {
        *malformed = true;
        return Outcome::passedOver;
    }
    uint64_t total = 0;
    BlockArray<uint32_t> counts;
    if (!counts.reserve(outlines)) return Outcome::noMemory;
    for (uint32_t k = 0; k < outlines; ++k) {
        counts.push(w.u(1 + k));
        total += w.u(1 + k);
    }
    const uint32_t first = 1 + outlines;
    if (!w.hold(first + 2 * total)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<Point> pts;
    if (!pts.reserve(total)) return Outcome::noMemory;
    for (uint32_t i = 0; i < total; ++i) pts.push(w.point(first + 2 * i + 1, first + 2 * i));
    return playback_.polyPolygon(pts.data(), counts.data(), outlines);
}

// META_TEXTOUT: count, the string padded to whole words, y, x. META_EXTTEXTOUT: y, x, count,
// options, the rectangle when the options name one, the string, and the advances when the
// record's size is exactly that of the string and one advance per character.
Outcome Reader::text(const Words& w, bool extended, bool* malformed) {
    TextCall call{};
    uint32_t stringAt;
    uint32_t length;
    if (!extended) {
        if (!w.hold(layout::textOut::string) || w.s(layout::textOut::length) < 0) {
            *malformed = true;
            return Outcome::passedOver;
        }
        length = static_cast<uint32_t>(w.s(layout::textOut::length));
        stringAt = layout::textOut::string;
        const uint32_t after = stringAt + (length + 1) / 2;
        if (!w.hold(after + 2)) {
            *malformed = true;
            return Outcome::passedOver;
        }
        call.reference = w.point(after, after + 1);
    } else {
        if (!w.hold(4)) {
            *malformed = true;
            return Outcome::passedOver;
        }
        call.reference = w.point(0, 1);
        length = w.u(2);
        call.options = w.u(3);
        stringAt = 4;
        if (call.options & (kTextOpaque | kTextClipped)) {
            if (!w.hold(8)) {
                *malformed = true;
                return Outcome::passedOver;
            }
            call.hasRect = true;
            call.rect = Box{double(w.s(4)), double(w.s(5)), double(w.s(6)), double(w.s(7))};
            stringAt = 8;
        }
        if (!w.hold(stringAt + static_cast<uint64_t>((length + 1) / 2))) {
            *malformed = true;
            return Outcome::passedOver;
        }
    }
    const Bytes string = w.bytesFrom(stringAt).slice(0, length);
    BlockArray<int32_t> dx;
    const uint32_t dxAt = stringAt + (length + 1) / 2;
    if (extended && length > 0 && w.count() == dxAt + length) {
        if (!dx.reserve(length)) return Outcome::noMemory;
        for (uint32_t i = 0; i < length; ++i) dx.push(w.s(dxAt + i));
        call.dx = dx.data();
    }
    call.text = reinterpret_cast<const char*>(string.data());
    call.length = length;
    call.charSet = playback_.state().font.charSet;
    return playback_.text(call);
}

Outcome Reader::patternBrush(uint16_t function, const Words& w) {
    GdiObject brush;
    brush.kind = ObjectKind::brush;
    brush.brush.style = kBrushSolid;
    brush.brush.approximated = true;
    brush.brush.color = kMidGrey;
    if (function == kDibCreatePatternBrush && w.hold(2)) {
        const Bytes dib = w.bytesFrom(2);
        const Bytes bits = packedBits(dib, w.u(1) == 1);
        brush.brush.color = meanColor(dib, bits, w.u(1) == 1);
        if (bits.size() > 0) {
            const uint32_t infoLength = static_cast<uint32_t>(bits.data() - dib.data());
            brush.brush.pattern = BrushPattern{
                dib.data(), bits.data(), infoLength, bits.size(), static_cast<uint8_t>(w.u(1) == 1),
                false};
        }
    } else if (function == kCreatePatternBrush && w.hold(15)) {
        // A 16-bit bitmap header (14 bytes), 18 reserved bytes, then the bits; a monochrome
        // pattern mixes the text and background colours by its ones.
        const uint32_t widthBytes = w.u(4), height = w.u(3);
        const Bytes bits = w.bytesFrom(16).slice(0, static_cast<uint64_t>(widthBytes) * height);
        if (w.bytesFrom(0).u8(9) == 1 && bits.size() > 0) {
            const DcState& s = playback_.state();
            brush.brush.color = monochromeColor(bits, s.textColor, s.backgroundColor);
        }
    }
    return create(brush);
}

// The device context's state: modes, colours, the window and viewport, save and restore.
std::optional<Outcome> Reader::dcState(uint16_t function, const Words& w, bool* malformed) {
    DcState& s = playback_.state();
    PageMapping& page = s.page;
    // The fixed parameters each record needs before it can be read at all.
    auto need = [&](uint32_t n) {
        if (w.hold(n)) return true;
        *malformed = true;
        return false;
    };
    switch (function) {
        case kSaveDc:
            return playback_.save();
        case kRestoreDc:
            return need(1) ? playback_.restore(w.s(0)) : Outcome::passedOver;
        case kSetBkMode:
            return need(1) ? playback_.setBackgroundMode(w.u(0)) : Outcome::passedOver;
        case kSetMapMode:
            if (!need(1)) return Outcome::passedOver;
            page.setMode(w.u(0));
            return Outcome::exact;
        case kSetRop2:
            return need(1) ? playback_.setRop2(w.u(0)) : Outcome::passedOver;
        case kSetRelAbs:
        case kSetStretchBltMode:
        case kSetMapperFlags:
            return Outcome::exact;
        case kSetPolyFillMode:
            return need(1) ? playback_.setPolyFillMode(w.u(0)) : Outcome::passedOver;
        case kSetTextCharExtra:
            if (!need(1)) return Outcome::passedOver;
            s.textCharExtra = w.s(0);
            return Outcome::exact;
        case kSetTextAlign:
            if (!need(1)) return Outcome::passedOver;
            s.textAlign = w.u(0);
            return Outcome::exact;
        case kSetBkColor:
            if (!need(layout::color::words)) return Outcome::passedOver;
            s.backgroundColor = w.dword(layout::color::color);
            return Outcome::exact;
        case kSetTextColor:
            if (!need(layout::color::words)) return Outcome::passedOver;
            s.textColor = w.dword(layout::color::color);
            return Outcome::exact;
        case kSetTextJustification:
            if (!need(2)) return Outcome::passedOver;
            return w.s(0) == 0 || w.s(1) == 0 ? Outcome::exact : Outcome::approximated;
        case kSetLayout:
            return w.hold(1) && w.u(0) != 0 ? Outcome::approximated : Outcome::exact;
        case kSetWindowOrg:
            if (!need(2)) return Outcome::passedOver;
            page.setWindowOrigin(w.s(1), w.s(0));
            return Outcome::exact;
        case kSetWindowExt:
            if (!need(2)) return Outcome::passedOver;
            page.setWindowExtent(w.s(1), w.s(0));
            return Outcome::exact;
        case kSetViewportOrg:
            if (!need(2)) return Outcome::passedOver;
            page.setViewportOrigin(w.s(1), w.s(0));
            return Outcome::exact;
        case kSetViewportExt:
            if (!need(2)) return Outcome::passedOver;
            page.setViewportExtent(w.s(1), w.s(0));
            return Outcome::exact;
        case kOffsetWindowOrg:
            if (!need(2)) return Outcome::passedOver;
            page.offsetWindowOrigin(w.s(1), w.s(0));
            return Outcome::exact;
        case kOffsetViewportOrg:
            if (!need(2)) return Outcome::passedOver;
            page.offsetViewportOrigin(w.s(1), w.s(0));
            return Outcome::exact;
        case kScaleWindowExt:
            if (!need(4)) return Outcome::passedOver;
            page.scaleWindowExtent(w.s(3), w.s(2), w.s(1), w.s(0), false);
            return Outcome::exact;
        case kScaleViewportExt:
            if (!need(4)) return Outcome::passedOver;
            page.scaleViewportExtent(w.s(3), w.s(2), w.s(1), w.s(0), false);
            return Outcome::exact;
        default:
            return std::nullopt;
    }
}

// Lines, closed shapes, pixels and rectangle blits: drawn through the playback.
std::optional<Outcome> Reader::shapes(uint16_t function, const Words& w, bool* malformed) {
    // The fixed parameters each record needs before it can be read at all.
    auto need = [&](uint32_t n) {
        if (w.hold(n)) return true;
        *malformed = true;
        return false;
    };
    switch (function) {
        case kMoveTo:
            return need(layout::point::words)
                       ? playback_.moveTo(w.point(layout::point::y, layout::point::x))
                       : Outcome::passedOver;
        case kLineTo:
            return need(layout::point::words)
                       ? playback_.lineTo(w.point(layout::point::y, layout::point::x))
                       : Outcome::passedOver;
        case kPolygon:
        case kPolyline:
            if (!need(layout::poly::points)) return Outcome::passedOver;
            return points(w, function == kPolygon, malformed);
        case kPolyPolygon:
            if (!need(1)) return Outcome::passedOver;
            return polyPolygon(w, malformed);
        case kRectangle:
        case kEllipse:
            if (!need(layout::box::words)) return Outcome::passedOver;
            {
                using namespace layout::box;
                const Box box{double(w.s(left)), double(w.s(top)), double(w.s(right)),
                              double(w.s(bottom))};
                return function == kRectangle ? playback_.rectangle(box) : playback_.ellipse(box);
            }
        case kRoundRect:
            if (!need(layout::roundRect::words)) return Outcome::passedOver;
            {
                using namespace layout::roundRect;
                return playback_.roundRect(
                    Box{double(w.s(left)), double(w.s(top)), double(w.s(right)),
                        double(w.s(bottom))},
                    Point{double(w.s(cornerWidth)), double(w.s(cornerHeight))});
            }
        case kArc:
        case kPie:
        case kChord:
            if (!need(layout::arc::words)) return Outcome::passedOver;
            {
                using namespace layout::arc;
                return playback_.arc(function == kArc   ? ArcKind::open
                                     : function == kPie ? ArcKind::pie
                                                        : ArcKind::chord,
                                     Box{double(w.s(left)), double(w.s(top)), double(w.s(right)),
                                         double(w.s(bottom))},
                                     w.point(startY, startX), w.point(endY, endX));
            }
        case kSetPixel:
            return need(layout::setPixel::words)
                       ? playback_.setPixel(w.point(layout::setPixel::y, layout::setPixel::x),
                                            w.dword(layout::setPixel::color))
                       : Outcome::passedOver;
        case kPatBlt:
            if (!need(6)) return Outcome::passedOver;
            return playback_.patBlt(Box{double(w.s(5)), double(w.s(4)), double(w.s(5)) + w.s(3),
                                        double(w.s(4)) + w.s(2)},
                                    w.dword(0));
        default:
            return std::nullopt;
    }
}

// Texts.
std::optional<Outcome> Reader::texts(uint16_t function, const Words& w, bool* malformed) {
    switch (function) {
        case kTextOut:
            return text(w, false, malformed);
        case kExtTextOut:
            return text(w, true, malformed);
        default:
            return std::nullopt;
    }
}

// Pens, brushes, fonts and the other objects of the table: made, selected and deleted.
std::optional<Outcome> Reader::objects(uint16_t function, const Words& w, bool* malformed) {
    // The fixed parameters each record needs before it can be read at all.
    auto need = [&](uint32_t n) {
        if (w.hold(n)) return true;
        *malformed = true;
        return false;
    };
    switch (function) {
        case kSelectObject: {
            if (!need(1)) return Outcome::passedOver;
            const GdiObject* object = table_.at(w.u(0));
            if (object == nullptr) return Outcome::exact;
            if (object->kind == ObjectKind::region) {
                if (playback_.furtherKinds()) return playback_.selectRegion(object->region);
                playback_.setClipping(true);
                return Outcome::passedOver;
            }
            playback_.select(*object);
            return Outcome::exact;
        }
        case kDeleteObject:
            if (!need(1)) return Outcome::passedOver;
            table_.remove(w.u(0));
            return Outcome::exact;
        case kCreatePenIndirect: {
            if (!need(layout::createPenIndirect::words)) return Outcome::passedOver;
            GdiObject pen;
            pen.kind = ObjectKind::pen;
            pen.pen.style = w.u(layout::createPenIndirect::style);
            pen.pen.width = std::abs(w.s(layout::createPenIndirect::width));
            pen.pen.cosmetic = w.s(layout::createPenIndirect::width) == 0;
            pen.pen.color = w.dword(layout::createPenIndirect::color);
            return create(pen);
        }
        case kCreateBrushIndirect: {
            if (!need(layout::createBrushIndirect::words)) return Outcome::passedOver;
            GdiObject brush;
            brush.kind = ObjectKind::brush;
            brush.brush.style = w.u(layout::createBrushIndirect::style);
            brush.brush.color = w.dword(layout::createBrushIndirect::color);
            brush.brush.hatch = w.u(layout::createBrushIndirect::hatch);
            if (brush.brush.style == kBrushPattern || brush.brush.style == kBrushDibPattern ||
                brush.brush.style == kBrushDibPatternPt) {
                brush.brush.style = kBrushSolid;  // a pattern with no bitmap to take it from
                brush.brush.approximated = true;
                brush.brush.color = kMidGrey;
            } else if (brush.brush.style > kBrushHatched) {
                brush.brush.style = kBrushSolid;
                brush.brush.approximated = true;
            }
            return create(brush);
        }
        case kCreateFontIndirect: {
            if (!need(9)) return Outcome::passedOver;
            GdiObject font;
            font.kind = ObjectKind::font;
            Font& f = font.font;
            f.height = w.s(0);
            f.width = w.s(1);
            f.escapement = w.s(2);
            f.orientation = w.s(3);
            f.weight = w.s(4);
            f.italic = static_cast<uint8_t>(w.u(5));
            f.underline = static_cast<uint8_t>(w.u(5) >> 8);
            f.strikeOut = static_cast<uint8_t>(w.u(6));
            f.charSet = static_cast<uint8_t>(w.u(6) >> 8);
            f.outPrecision = static_cast<uint8_t>(w.u(7));
            f.clipPrecision = static_cast<uint8_t>(w.u(7) >> 8);
            f.quality = static_cast<uint8_t>(w.u(8));
            f.pitchAndFamily = static_cast<uint8_t>(w.u(8) >> 8);
            const Bytes face = w.bytesFrom(9);
            for (uint32_t i = 0; i < sizeof f.face - 1 && i < face.size() && face.u8(i) != 0; ++i) {
                f.face[i] = static_cast<char>(face.u8(i));
            }
            return create(font);
        }
        case kCreatePatternBrush:
        case kDibCreatePatternBrush: {
            const Outcome r = patternBrush(function, w);
            return r == Outcome::exact ? Outcome::approximated : r;
        }
        case kCreateRegion:
            if (playback_.furtherKinds()) return region(w, malformed);
            [[fallthrough]];
        case kCreatePalette: {
            GdiObject other;
            other.kind = function == kCreateRegion ? ObjectKind::region : ObjectKind::other;
            const Outcome r = create(other);
            return r == Outcome::noMemory ? r : Outcome::passedOver;
        }
        default:
            return std::nullopt;
    }
}

// A region object: its scans of rectangles in device units, each scan a count of the
// coordinates it holds, its top and bottom, the left and right of each rectangle and the count
// again. A region whose scans do not fit the record takes its slot and clips nothing it knows.
Outcome Reader::region(const Words& w, bool* malformed) {
    enum : uint32_t { kScanCount = 5, kScans = 11 };
    GdiObject region;
    region.kind = ObjectKind::region;
    BlockArray<double> boxes;
    bool fits = w.hold(kScans);
    const uint32_t scans = fits ? w.u(kScanCount) : 0;
    uint32_t at = kScans;
    for (uint32_t scan = 0; scan < scans && fits; ++scan) {
        const uint32_t count = w.u(at);
        fits = count % 2 == 0 && w.hold(uint64_t{at} + count + 4) && w.u(at + count + 3) == count;
        if (!fits) break;
        double* b = boxes.extend(2 * count);
        if (b == nullptr) return Outcome::noMemory;
        for (uint32_t i = 0; i < count / 2; ++i) {
            b[4 * i] = w.s(at + 3 + 2 * i);
            b[4 * i + 1] = w.s(at + 1);
            b[4 * i + 2] = w.s(at + 4 + 2 * i);
            b[4 * i + 3] = w.s(at + 2);
        }
        at += count + 4;
    }
    bool noMemory = false;
    if (fits) region.region = playback_.keepRegion(boxes.data(), boxes.size() / 4, &noMemory);
    if (noMemory) return Outcome::noMemory;
    const Outcome stored = create(region);
    if (stored != Outcome::exact) return stored;
    if (!fits) *malformed = true;
    return region.region != 0 || !fits ? Outcome::exact : Outcome::overBudget;
}

// Clipping, as clip objects; with only the specified kinds passed over, and what is drawn under
// it counts as approximated.
std::optional<Outcome> Reader::clipping(uint16_t function, const Words& w, bool* malformed) {
    if (playback_.furtherKinds()) {
        // The rectangles' sides come bottom, right, top, left; the offset y first.
        switch (function) {
            case kSelectClipRegion: {
                if (!w.hold(1)) {
                    *malformed = true;
                    return Outcome::passedOver;
                }
                if (w.u(0) == 0) return playback_.resetClip();
                const GdiObject* object = table_.at(w.u(0));
                if (object == nullptr || object->kind != ObjectKind::region) return Outcome::exact;
                return playback_.selectRegion(object->region);
            }
            case kExcludeClipRect:
            case kIntersectClipRect:
                if (!w.hold(4)) {
                    *malformed = true;
                    return Outcome::passedOver;
                }
                return playback_.clipRect(
                    Box{double(w.s(3)), double(w.s(2)), double(w.s(1)), double(w.s(0))},
                    function == kExcludeClipRect);
            case kOffsetClipRgn:
                if (!w.hold(2)) {
                    *malformed = true;
                    return Outcome::passedOver;
                }
                return playback_.offsetClip(Point{double(w.s(1)), double(w.s(0))});
            default:
                return std::nullopt;
        }
    }
    switch (function) {
        case kSelectClipRegion:
            playback_.setClipping(w.hold(1) && w.u(0) != 0);
            return Outcome::passedOver;
        case kExcludeClipRect:
        case kIntersectClipRect:
            playback_.setClipping(true);
            return Outcome::passedOver;
        default:
            return std::nullopt;
    }
}

// The blits of a device-independent bitmap after the record's parameters, and the blits of
// none (rectangle blits, shorter by the bitmap and longer by a reserved word). The parameters
// run backwards: the destination's point comes last, y before x, each size height first.
std::optional<Outcome> Reader::bitmaps(uint16_t function, const Words& w, bool* malformed) {
    // Words before the bitmap, and words of the form without one (0: there is none).
    uint32_t fixed, withoutBitmap;
    switch (function) {
        case kBitBlt:
            fixed = 0, withoutBitmap = 9;
            break;
        case kStretchBlt:
            fixed = 0, withoutBitmap = 11;
            break;
        case kDibBitBlt:
            fixed = 8, withoutBitmap = 9;
            break;
        case kDibStretchBlt:
            fixed = 10, withoutBitmap = 11;
            break;
        case kStretchDib:
            fixed = 11, withoutBitmap = 0;
            break;
        case kSetDibToDev:
            fixed = 9, withoutBitmap = 0;
            break;
        default:
            return std::nullopt;
    }
    ImageCall call;
    auto place = [&](uint32_t xAt, double cx, double cy) {
        const Point dest = w.point(xAt - 1, xAt);
        call.corners[0] = dest;
        call.corners[1] = Point{dest.x + cx, dest.y};
        call.corners[2] = Point{dest.x, dest.y + cy};
    };
    if (withoutBitmap != 0 && w.count() == withoutBitmap) {
        const uint32_t last = withoutBitmap - 1;
        place(last, w.s(last - 2), w.s(last - 3));
        call.rop = w.dword(0);
        return playback_.image(call);
    }
    // The old blits of a device-dependent bitmap are not read.
    if (fixed == 0) return Outcome::passedOver;
    if (!w.hold(fixed)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    if (!playback_.furtherKinds()) return Outcome::passedOver;
    const uint32_t usage = function == kStretchDib ? w.u(2) : function == kSetDibToDev ? w.u(0) : 0;
    Bytes dib = w.bytesFrom(fixed);
    double scansFrom = 0;
    // Set bits may hold some of a bitmap's scans only: then they are a bitmap of that many
    // rows from the scan they start at, counted from the bottom.
    BlockArray<uint8_t> scans;
    if (function == kSetDibToDev && dib.u32(0) >= 40 && w.u(1) > 0 && w.u(1) < dib.s32(8)) {
        if (!scans.append(dib.data(), dib.size())) return Outcome::noMemory;
        const uint32_t count = w.u(1);
        for (int i = 0; i < 4; ++i) scans.data()[8 + i] = static_cast<uint8_t>(count >> (8 * i));
        dib = Bytes(scans.data(), dib.size());
        scansFrom = w.u(2);
    }
    DibImage pixels;
    if (std::optional<Outcome> o =
            decodePackedBitmap(dib, usage, pixels, playback_.budget(), malformed)) {
        return *o;
    }
    call.pixels = &pixels;
    const uint32_t last = fixed - 1;
    if (function == kSetDibToDev) {
        // Set to the device pixel for pixel: x, y, width, height of the source from the
        // bitmap's bottom.
        const Point dest = w.point(last - 1, last);
        call.corners[0] = dest;
        call.sourceWidth = w.s(6);
        call.sourceHeight = w.s(5);
        call.sourceX = w.s(4);
        call.sourceY = rowsFromTop(pixels, w.s(3) - scansFrom, call.sourceHeight);
        call.deviceExtent = true;
        call.corners[1] = Point{call.sourceWidth, call.sourceHeight};
        return playback_.image(call);
    }
    call.rop = w.dword(0);
    const bool stretched = function != kDibBitBlt;
    const double cx = w.s(last - 2), cy = w.s(last - 3);
    place(last, cx, cy);
    // The source: its point, y first, before the destination's size, and its size before that.
    call.sourceX = w.s(last - 4);
    call.sourceY = w.s(last - 5);
    call.sourceWidth = stretched ? w.s(last - 6) : cx;
    call.sourceHeight = stretched ? w.s(last - 7) : cy;
    // Stretched device-independent bits count the source from the bitmap's bottom; the blits
    // select the bitmap into a device context and count from its top.
    if (function == kStretchDib) {
        call.sourceY = rowsFromTop(pixels, call.sourceY, call.sourceHeight);
    }
    return playback_.image(call);
}

Outcome Reader::play(uint16_t function, const Words& w, bool* malformed) {
    // Each family of records has its handler; a record none of them takes is passed over:
    // palettes, regions, clip offsets, device-dependent bitmaps, flood fills, escapes and comments,
    // and records the reader does not know.
    if (std::optional<Outcome> o = dcState(function, w, malformed)) return *o;
    if (std::optional<Outcome> o = shapes(function, w, malformed)) return *o;
    if (std::optional<Outcome> o = bitmaps(function, w, malformed)) return *o;
    if (std::optional<Outcome> o = texts(function, w, malformed)) return *o;
    if (std::optional<Outcome> o = objects(function, w, malformed)) return *o;
    if (std::optional<Outcome> o = clipping(function, w, malformed)) return *o;
    return Outcome::passedOver;
}

// The parameters (y, then x) of the first record of this function in the chain, as far as the
// chain holds; false when there is none.
bool firstPoint(const Bytes& bytes, uint32_t start, uint16_t function, int32_t* x, int32_t* y) {
    for (uint64_t at = start; bytes.holds(at, 6);) {
        const uint32_t words = bytes.u32(at);
        const uint16_t found = bytes.u16(at + 4);
        if (words < 3 || found == kEof || !bytes.holds(at, 2ull * words)) return false;
        if (found == function && words >= 5) {
            *y = bytes.s16(at + 6);
            *x = bytes.s16(at + 8);
            return true;
        }
        at += 2ull * words;
    }
    return false;
}

// The frame of a file without a placeable header (or with an empty box): its first window
// extent, at its first window origin.
bool firstWindow(const Bytes& bytes, uint32_t start, int32_t* frame) {
    int32_t ex = 0, ey = 0, ox = 0, oy = 0;
    if (!firstPoint(bytes, start, kSetWindowExt, &ex, &ey) || ex == 0 || ey == 0) return false;
    firstPoint(bytes, start, kSetWindowOrg, &ox, &oy);
    frame[0] = ox;
    frame[1] = oy;
    frame[2] = ox + ex;
    frame[3] = oy + ey;
    return true;
}

}  // namespace

ReadResult readWindowsMetafile(const Bytes& bytes, const ReadSettings& settings,
                               ImportBuilder& builder, RecordTally& tally) {
    ReadResult result;
    result.status = VEC_ERR_READ;
    result.format = VEC_FORMAT_WMF;
    uint32_t start = 0;
    if (bytes.holds(0, 4) && bytes.u32(0) == kPlaceableKey) {
        if (!bytes.holds(0, kPlaceableSize)) return result;
        result.format = VEC_FORMAT_PLACEABLE_WMF;
        start = kPlaceableSize;
    }
    // The header: type (memory or disk), its size in words, the version.
    const uint16_t type = bytes.u16(start), headerWords = bytes.u16(start + 2);
    const uint16_t version = bytes.u16(start + 4);
    if (!bytes.holds(start, kHeaderSize) || (type != 1 && type != 2) || headerWords != 9 ||
        (version != 0x100 && version != 0x300)) {
        return result;
    }
    const uint32_t objects = bytes.u16(start + 10);

    // The frame and the mapping the playback starts with: the frame's logical box shown in
    // the view, as the platform is asked to show it.
    PlaybackSetup setup;
    setup.furtherKinds = settings.furtherKinds;
    setup.measure = settings.measure;
    setup.inputBytes = bytes.size();
    int32_t frame[4] = {0, 0, 0, 0};
    if (result.format == VEC_FORMAT_PLACEABLE_WMF) {
        for (int i = 0; i < 4; ++i) frame[i] = bytes.s16(6 + 2 * i);
        result.frameKind = FrameKind::placeable;
    }
    if ((frame[2] == frame[0] || frame[3] == frame[1]) &&
        firstWindow(bytes, start + kHeaderSize, frame)) {
        result.frameKind = FrameKind::window;
    }
    const double width = std::fabs(static_cast<double>(frame[2]) - frame[0]);
    const double height = std::fabs(static_cast<double>(frame[3]) - frame[1]);
    if (width == 0 || height == 0) result.frameKind = FrameKind::none;
    Point fitted{0, 0};
    if (result.frameKind != FrameKind::none) {
        // The frame's box is shown in the view the right way up, whatever the order of its
        // corners: the records' own window then orients the picture.
        std::memcpy(result.frame, frame, sizeof frame);
        fitted = fittedSize(settings, width, height);
        Point picture = fitted;
        if (settings.furtherKinds) {
            // Unrounded points land where the platform's playback puts them: the picture in
            // the whole pixels it is given, inside a frame centred in the view.
            picture = pictureSize(settings, width, height);
            fitted = frameAround(picture);
        }
        // Texts take the size of the platform's fit (already the picture's under the
        // further kinds).
        setup.textScale = platformTextScale(settings, width, height, picture);
        setup.page.setMode(kMapAnisotropic);
        setup.page.setWindowOrigin(frame[0], frame[1]);
        setup.page.setWindowExtent(width, height);
        setup.page.setViewportExtent(picture.x, picture.y);
    }

    ObjectTable table(objects);
    Playback playback(builder, setup);
    if (!prepareView(playback, settings, result.frameKind, fitted)) {
        result.status = VEC_ERR_FAILURE;
        return result;
    }
    Reader reader(playback, table);
    for (uint64_t at = start + kHeaderSize; bytes.holds(at, 6);) {
        const uint32_t words = bytes.u32(at);
        const uint16_t function = bytes.u16(at + 4);
        if (words < 3) break;
        if (!bytes.holds(at, 2ull * words)) return result;  // runs past the end of the file
        bool malformed = false;
        const Outcome outcome =
            function == kEof
                ? Outcome::exact
                : reader.play(function, Words(bytes.slice(at + 6, 2ull * words - 6)), &malformed);
        if (!countRecord(tally, function, outcome, malformed)) {
            result.status = VEC_ERR_FAILURE;
            return result;
        }
        if (function == kEof) break;
        at += 2ull * words;
    }
    result.status = VEC_OK;
    return result;
}

}  // namespace vec::playback
