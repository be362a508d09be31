// emf_reader.cpp: the records of an enhanced metafile, read from its bytes and replayed. The
// header's frame (in hundredths of a millimetre of the recording device) is fitted into the
// view as the platform's playback fits it into a rectangle. The walk ends at the end record or
// at the header's byte count; a record smaller than a record header or one that runs past the
// file makes the file malformed, and one whose counts and offsets do not fit inside it is
// passed over.
#include <cmath>
#include <cstring>
#include <optional>

#include "kovec.h"
#include "metafile/block_array.h"
#include "metafile/emf_record_layouts.h"
#include "metafile/emf_record_types.h"
#include "metafile/painting/import_builder.h"
#include "metafile/playback/playback.h"
#include "metafile/playback/text_encoding.h"
#include "metafile/reader/bitmap_records.h"
#include "metafile/reader/dib_color.h"
#include "metafile/reader/metafile_reading.h"
#include "metafile/reader/object_table.h"
#include "metafile/reader/record_tally.h"

namespace vec::playback {
namespace {

using namespace emf;

// The kText values are bits of a text record's options word. kStockBit marks an object index that
// names one of the platform's stock objects rather than a slot of the file's own table, and
// kAdvancedGraphics is compared with a record's graphics mode as a whole value.
enum : uint32_t {
    kTextGlyphIndex = 0x0010,
    kTextNoRect = 0x0100,      // a small text out without its rectangle
    kTextSmallChars = 0x0200,  // a small text out of 8-bit characters
    kTextPdy = 0x2000,
    kStockBit = 0x80000000u,
    kAdvancedGraphics = 2,
};

// Plays one record at a time into a Playback. Drawing state such as the selected font, colours and
// transform lives in the playback, and created objects live in the table, so the reader itself
// carries nothing from record to record except its two references.
class Reader {
  public:
    Reader(Playback& playback, ObjectTable& table) : playback_(playback), table_(table) {}

    // The outcome says how faithfully the record was drawn. The malformed flag is separate: the
    // methods here set it to true and never clear it, so the caller must pass in a fresh false for
    // each record.
    Outcome play(uint32_t type, const Bytes& r, bool* malformed);

  private:
    // In the methods that return an optional, an empty result means the record type is not theirs
    // and the next family should be tried. A value, even passedOver, settles the record and stops
    // the search.
    std::optional<Outcome> shapes(uint32_t type, const Bytes& r, bool* malformed);
    std::optional<Outcome> bitmaps(uint32_t type, const Bytes& r, bool* malformed);
    Outcome clipping(uint32_t type, const Bytes& r, bool* malformed);
    std::optional<Outcome> dcState(uint32_t type, const Bytes& r, bool* malformed);
    std::optional<Outcome> objects(uint32_t type, const Bytes& r, bool* malformed);
    std::optional<Outcome> paths(uint32_t type, const Bytes& r, bool* malformed);
    std::optional<Outcome> regions(uint32_t type, const Bytes& r, bool* malformed);
    std::optional<Outcome> texts(uint32_t type, const Bytes& r, bool* malformed);
    Outcome create(uint32_t index, const GdiObject& object);
    // The flag small selects the 16-bit form of a record, whose points take 4 bytes instead of 8.
    // The layout around the points is the same for both forms.
    Outcome points(uint32_t type, const Bytes& r, bool small, bool* malformed);
    Outcome polyPoly(uint32_t type, const Bytes& r, bool small, bool* malformed);
    Outcome polyDraw(const Bytes& r, bool small, bool* malformed);
    // Here at is where the text block starts within the record. A record with several strings
    // calls this once for each block, while the offsets stored in a block still count from the
    // start of the record.
    Outcome text(uint32_t type, const Bytes& r, uint32_t at, bool advanced, bool* malformed);
    Outcome smallText(const Bytes& r, bool* malformed);
    Outcome region(const Bytes& r, uint32_t sizeAt, uint32_t dataAt, const Brush& brush,
                   bool* malformed);
    Outcome extCreatePen(const Bytes& r);
    Outcome gradientFill(const Bytes& r, bool* malformed);
    Outcome patternBrush(uint32_t type, const Bytes& r);

    // Both are borrowed. The playback and the table have to outlive the reader, which is why the
    // caller builds them first.
    Playback& playback_;
    ObjectTable& table_;
};

// Reads x and then y, as signed values: 2 bytes each in the small form, 4 bytes each otherwise.
// The callers that loop over points check the whole run with holds beforehand, so nothing is
// reported from here.
Point pointAt(const Bytes& r, uint64_t at, bool small) {
    if (small) return Point{double(r.s16(at)), double(r.s16(at + 2))};
    return Point{double(r.s32(at)), double(r.s32(at + 4))};
}

// Four signed 32-bit values in a row, 16 bytes in all, in the order the platform stores a
// rectangle. The edges are kept as they come, so a rectangle with its sides swapped stays swapped.
Box boxAt(const Bytes& r, uint64_t at) {
    return Box{double(r.s32(at)), double(r.s32(at + 4)), double(r.s32(at + 8)),
               double(r.s32(at + 12))};
}

// UTF-16 text as the call takes it: the units themselves, and their bytes (room for count and
// a zero) in the code page of the font's character set, or of the first that holds them, whose
// character set the call then names.
void inCodePage(const uint16_t* units, uint32_t count, uint8_t fontCharSet, TextCall* call,
                char* bytes) {
    // The call starts with the font's own character set and keeps it unless another code page
    // turns out to suit the text better.
    call->charSet = fontCharSet;
    int32_t page = codePageOf(fontCharSet);
    const int32_t holding = codePageHolding(units, count, page);
    // The page is changed only when a different one can hold the text. The character set must
    // change with it, since the bytes written below are meaningful only in the page that the call
    // names.
    if (holding >= 0 && holding != page) {
        page = holding;
        call->charSet = charSetOf(page);
    }
    // Without a page for the font's character set and without one that holds the text, the bytes
    // are made in code page 1252. The call still names the font's character set in that case.
    if (page < 0) page = 1252;
    // The call is marked as substituted for either of two reasons: the conversion reported
    // characters it had to replace, or the bytes are in another character set than the font asked
    // for. The second holds even when no character was lost.
    call->substituted = toCodePage(units, count, page, bytes) > 0 || call->charSet != fontCharSet;
    // The units are lent, not copied. Both callers keep the array that holds them in their own
    // scope until the playback call has returned.
    call->wide = units;
}

// Six consecutive floats, 24 bytes, in the order of the platform's XFORM: the four matrix terms by
// rows, then the offsets. The result may be singular, so callers test invertible or leave the
// decision to the code that combines it.
Affine transformAt(const Bytes& r, uint64_t at) {
    Affine a;
    a.m11 = r.f32(at);
    a.m12 = r.f32(at + 4);
    a.m21 = r.f32(at + 8);
    a.m22 = r.f32(at + 12);
    a.dx = r.f32(at + 16);
    a.dy = r.f32(at + 20);
    return a;
}

// Running out of memory is the one table answer passed on as a problem. Every other answer counts
// as exact, so callers only have to lower exact to approximated where the object itself was
// simplified.
Outcome Reader::create(uint32_t index, const GdiObject& object) {
    return table_.addAt(index, object) == ObjectTable::Stored::noMemory ? Outcome::noMemory
                                                                        : Outcome::exact;
}

// POLYBEZIER, POLYGON, POLYLINE, POLYBEZIERTO, POLYLINETO and their 16-bit forms: the bounds,
// the count, the points.
Outcome Reader::points(uint32_t type, const Bytes& r, bool small, bool* malformed) {
    // The count comes straight from the file and may be any 32-bit value. It must not size an
    // allocation or a loop until the holds check below has tied it to the bytes of the record.
    const uint32_t n = r.u32(layout::poly::count);
    // The 64-bit type matters: it makes n * size a 64-bit product. With 32 bits, a count of
    // 0x20000000 at 8 bytes a point would wrap to 0 and pass the check.
    const uint64_t size = small ? 4 : 8;
    if (!r.holds(layout::poly::points, n * size)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<Point> pts;
    // Room for the full count is reserved once, so the pushes in the loop need no checks of their
    // own.
    if (!pts.reserve(n)) return Outcome::noMemory;
    for (uint32_t i = 0; i < n; ++i) pts.push(pointAt(r, layout::poly::points + i * size, small));
    switch (type) {
        case kPolyBezier:
        case kPolyBezier16:
            return playback_.polyBezier(pts.data(), n);
        case kPolygon:
        case kPolygon16:
            return playback_.polygon(pts.data(), n);
        case kPolyline:
        case kPolyline16:
            return playback_.polyline(pts.data(), n);
        case kPolyBezierTo:
        case kPolyBezierTo16:
            return playback_.polyBezierTo(pts.data(), n);
        // What is left here is the polyline that continues from the current position, in its
        // 32-bit or 16-bit form. The caller sends only the ten types of this family, so no unknown
        // type arrives.
        default:
            return playback_.polylineTo(pts.data(), n);
    }
}

// POLYPOLYLINE and POLYPOLYGON: the bounds, the number of outlines, the number of points, the
// count of each outline, the points.
Outcome Reader::polyPoly(uint32_t type, const Bytes& r, bool small, bool* malformed) {
    const uint32_t outlines = r.u32(layout::polyPoly::figures);
    const uint32_t total = r.u32(layout::polyPoly::points);
    const uint64_t size = small ? 4 : 8;
    // The points follow the array of counts, so their place depends on the number of outlines. The
    // multiplication is done in 64 bits: 0x40000000 outlines would otherwise wrap to a length of 0
    // and put the points on top of the counts.
    const uint64_t pointsAt = layout::polyPoly::counts + 4ull * outlines;
    // Both arrays are checked before either is read, the counts first and then the points at the
    // offset derived from them.
    if (!r.holds(layout::polyPoly::counts, 4ull * outlines) || !r.holds(pointsAt, total * size)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<uint32_t> counts;
    if (!counts.reserve(outlines)) return Outcome::noMemory;
    // The sum is 64 bits wide because the counts are untrusted 32-bit values, and two large ones
    // could wrap a 32-bit sum to something small that passes the comparison below.
    uint64_t sum = 0;
    for (uint32_t k = 0; k < outlines; ++k) {
        counts.push(r.u32(layout::polyPoly::counts + 4ull * k));
        sum += counts.back();
    }
    // The playback is given the counts but not the total, so the counts must not ask for more
    // points than were read. Counts of 3 and 4 with a total of 6 sum to 7 and are rejected; a sum
    // below the total is accepted and the spare points go unused.
    if (sum > total) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<Point> pts;
    if (!pts.reserve(total)) return Outcome::noMemory;
    for (uint32_t i = 0; i < total; ++i) pts.push(pointAt(r, pointsAt + i * size, small));
    if (type == kPolyPolygon || type == kPolyPolygon16) {
        return playback_.polyPolygon(pts.data(), counts.data(), outlines);
    }
    return playback_.polyPolyline(pts.data(), counts.data(), outlines);
}

// Like the plain point records, but each point also has a type byte that tells the playback what
// the point is part of. The two arrays are passed side by side with the same length.
Outcome Reader::polyDraw(const Bytes& r, bool small, bool* malformed) {
    const uint32_t n = r.u32(layout::poly::count);
    const uint64_t size = small ? 4 : 8;
    // Each point needs its coordinates plus one type byte, hence size + 1. Ten points in the
    // 16-bit form need 10 * 5 = 50 bytes after the fixed part.
    if (!r.holds(layout::poly::points, n * (size + 1))) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<Point> pts;
    BlockArray<uint8_t> types;
    if (!pts.reserve(n) || !types.reserve(n)) return Outcome::noMemory;
    for (uint32_t i = 0; i < n; ++i) {
        pts.push(pointAt(r, layout::poly::points + i * size, small));
        // The type bytes are not interleaved with the points but follow the last of them. For ten
        // 16-bit points they begin 40 bytes after the first point.
        types.push(r.u8(layout::poly::points + n * size + i));
    }
    return playback_.polyDraw(pts.data(), types.data(), n);
}

// An EMRTEXT at `at`: the reference point, the character count, the string's offset, the
// options, the rectangle and the advances' offset (offsets from the record's start).
Outcome Reader::text(uint32_t type, const Bytes& r, uint32_t at, bool advanced, bool* malformed) {
    // The fixed part of the block is checked here, relative to at, because the callers check only
    // what comes before or around it in their own record.
    if (!r.holds(at, layout::emrText::length)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    // The record type alone decides the width of the characters; no option bit has a say in it.
    // Wide strings take 2 bytes a character and the others 1.
    const bool wide = type == kExtTextOutW || type == kPolyTextOutW;
    TextCall call{};
    call.reference = pointAt(r, at + layout::emrText::reference, false);
    const uint32_t count = r.u32(at + layout::emrText::characters);
    const uint32_t stringAt = r.u32(at + layout::emrText::stringOffset);
    call.options = r.u32(at + layout::emrText::options);
    call.rect = boxAt(r, at + layout::emrText::rect);
    call.hasRect = true;
    call.advanced = advanced;
    const uint32_t dxAt = r.u32(at + layout::emrText::spacingOffset);
    // With kTextPdy set the spacing array holds pairs, x and then y, so a character takes 8 bytes
    // of it instead of 4.
    const uint64_t dxSize = (call.options & kTextPdy) != 0 ? 8 : 4;
    // The string must fit in the record, and so must the spacing array if there is one. A spacing
    // offset of 0 means the record carries no advances and is not an error. The 64-bit factors
    // keep a huge count from wrapping the lengths.
    if (!r.holds(stringAt, count * (wide ? 2ull : 1ull)) ||
        (dxAt != 0 && !r.holds(dxAt, count * dxSize))) {
        *malformed = true;
        return Outcome::passedOver;
    }
    // This comes after the range checks, so a broken glyph record is still reported as malformed.
    // A sound one is dropped because glyph indices mean something only in the font they were taken
    // from.
    if (call.options & kTextGlyphIndex) return Outcome::passedOver;  // glyphs, not characters
    BlockArray<char> bytes;
    BlockArray<int32_t> dx;
    BlockArray<int32_t> dy;
    BlockArray<uint16_t> units;
    // One byte a character plus one for the closing zero of the conversion. The count is widened
    // first, so that the largest 32-bit count does not wrap to 0 when the 1 is added.
    if (!bytes.reserve(static_cast<uint64_t>(count) + 1)) return Outcome::noMemory;
    const Font& font = playback_.state().font;
    // Narrow text keeps this character set, since its bytes are already in the font's code page.
    // For wide text inCodePage sets it again and may pick another.
    call.charSet = font.charSet;
    if (wide) {
        if (!units.reserve(count)) return Outcome::noMemory;
        for (uint32_t i = 0; i < count; ++i) units.push(r.u16(stringAt + 2ull * i));
        inCodePage(units.data(), count, font.charSet, &call, bytes.data());
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            bytes.data()[i] = static_cast<char>(r.u8(stringAt + i));
        }
    }
    // With no advances in the record, or no characters, call.dx and call.dy keep the null they got
    // from the empty initialiser of the call.
    if (dxAt != 0 && count > 0) {
        if (!dx.reserve(count)) return Outcome::noMemory;
        // The step is dxSize, so with pairs the x values are picked from every second slot. For
        // character 3 that is byte 24 of the array, with its y value at byte 28.
        for (uint32_t i = 0; i < count; ++i) dx.push(r.s32(dxAt + i * dxSize));
        call.dx = dx.data();
        if (dxSize == 8) {
            if (!dy.reserve(count)) return Outcome::noMemory;
            for (uint32_t i = 0; i < count; ++i) dy.push(r.s32(dxAt + i * dxSize + 4));
            call.dy = dy.data();
        }
    }
    // The call points into arrays that belong to this method, so its pointers are good only until
    // the method returns. The length goes along with the text because the string may contain
    // zeros.
    call.text = bytes.data();
    call.length = count;
    return playback_.text(call);
}

// EMR_SMALLTEXTOUT: the reference point, the count, the options, the graphics mode, the
// rectangle unless ETO_NO_RECT says there is none, and the string: with ETO_SMALL_CHARS one byte
// a character, the low byte of its UTF-16 unit (not a code page's byte), else UTF-16. No
// advances. The specified kinds pass it over, as they always have.
Outcome Reader::smallText(const Bytes& r, bool* malformed) {
    namespace small = layout::smallTextOut;
    // This is asked before any check of the bytes, so with the further kinds off even a damaged
    // record is passed over without being marked malformed.
    if (!playback_.furtherKinds()) return Outcome::passedOver;
    // The shortest form of the record, without a rectangle, is the least that has to be there
    // before the options can be read. Only the options tell which of the two forms it is.
    if (!r.holds(0, small::textWithoutRect)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    TextCall call{};
    call.options = r.u32(small::options);
    const uint32_t count = r.u32(small::characters);
    call.hasRect = (call.options & kTextNoRect) == 0;
    // The rectangle is optional and sits before the string, so its presence moves the string.
    // Reading from the wrong one of these two offsets would take the rectangle's bytes for
    // characters.
    const uint32_t stringAt = call.hasRect ? small::textWithRect : small::textWithoutRect;
    const bool narrow = (call.options & kTextSmallChars) != 0;
    if (!r.holds(stringAt, count * (narrow ? 1ull : 2ull))) {
        *malformed = true;
        return Outcome::passedOver;
    }
    if (call.options & kTextGlyphIndex) return Outcome::passedOver;  // glyphs, not characters
    call.reference = pointAt(r, small::reference, false);
    if (call.hasRect) call.rect = boxAt(r, small::rect);
    call.advanced = r.u32(small::graphicsMode) == kAdvancedGraphics;
    BlockArray<uint16_t> units;
    BlockArray<char> bytes;
    if (!units.reserve(uint64_t{count} + 1) || !bytes.reserve(uint64_t{count} + 1)) {
        return Outcome::noMemory;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Narrow characters are widened to full units, so that both forms then share the same
        // conversion. A byte 0xE9 becomes the unit 0x00E9, whatever the code page of the font.
        units.push(narrow ? r.u8(stringAt + i) : r.u16(stringAt + 2ull * i));
    }
    inCodePage(units.data(), count, playback_.state().font.charSet, &call, bytes.data());
    call.text = bytes.data();
    call.length = count;
    return playback_.text(call);
}

// A region's rectangles (a RGNDATA: its 32-byte header, then the rectangles) painted with
// the brush.
Outcome Reader::region(const Bytes& r, uint32_t sizeAt, uint32_t dataAt, const Brush& brush,
                       bool* malformed) {
    // The size and the data lie at different offsets in the fill and paint records, so the caller
    // passes both places. The offsets inside the region data are the same for both.
    const uint32_t size = r.u32(sizeAt);
    const Bytes data = r.slice(dataAt, size);
    const uint32_t count = data.u32(layout::regionData::rectangles);
    // Three conditions keep the loop inside the data: the size covers the region header, the slice
    // really has the size the record claims, and the rectangles fit behind the header. The count
    // is read above but not used until they hold.
    if (size < layout::regionData::smallest || data.size() != size ||
        !data.holds(layout::regionData::smallest,
                    uint64_t{layout::regionData::rectangle} * count)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<Box> rects;
    if (!rects.reserve(count)) return Outcome::noMemory;
    for (uint32_t i = 0; i < count; ++i) {
        rects.push(boxAt(
            data, layout::regionData::smallest + uint64_t{layout::regionData::rectangle} * i));
    }
    return playback_.fillRects(rects.data(), count, brush);
}

// EXTCREATEPEN: a pen with a brush's style and colour, caps and joins, and dashes of its own.
// The model keeps the style, width and colour; round caps and joins are what a wide pen draws
// there, anything else is approximated.
Outcome Reader::extCreatePen(const Bytes& r) {
    GdiObject pen;
    pen.kind = ObjectKind::pen;
    Pen& p = pen.pen;
    p.style = r.u32(layout::extCreatePen::penStyle);
    // The pen is cosmetic when the geometric bit is clear. That bit, not the width, decides here,
    // unlike in the plain pen record, where a width of 0 does.
    p.cosmetic = (p.style & kPenGeometric) == 0;
    p.width = r.u32(layout::extCreatePen::width);
    // A cosmetic pen has no width in logical units, so whatever the record stores is replaced by
    // 0. This gives it the same form as a cosmetic pen made by the plain pen record.
    if (p.cosmetic) p.width = 0;
    p.color = r.u32(layout::extCreatePen::color);
    const uint32_t brushStyle = r.u32(layout::extCreatePen::brushStyle);
    // A pen whose brush is null draws nothing. The line style is swapped for the null style while
    // the other style bits stay, and this has to come before the line style is picked out below,
    // so that the tests after it see a null pen.
    if (brushStyle == kBrushNull) p.style = (p.style & ~kPenStyleMask) | kPenNull;
    const uint32_t line = p.style & kPenStyleMask;
    if (line == kPenUserStyle) {
        const uint32_t entries = r.u32(layout::extCreatePen::styleEntries);
        // Dashes are taken all or not at all. If there are more than the pen can hold, or they run
        // past the record, the pen is still made without them and the record is not called
        // malformed. The first test also keeps 4 * entries small.
        if (entries <= Pen::kMostDashes && r.holds(layout::extCreatePen::styleEntry, 4 * entries)) {
            p.dashCount = entries;
            for (uint32_t i = 0; i < entries; ++i)
                p.dashes[i] = static_cast<float>(r.u32(layout::extCreatePen::styleEntry + 4 * i));
        }
    }
    // Caps and joins show only on a line with some breadth, so a geometric pen of width 1 or less
    // is not counted as wide.
    const bool wide = !p.cosmetic && p.width > 1;
    // The flag records what the stored pen cannot reproduce, and that depends on how much the
    // playback can draw. Both branches agree that a brush other than solid or null, such as a
    // hatch or a pattern, is an approximation.
    if (playback_.furtherKinds()) {
        // Geometric pens keep their caps, joins and dashes; a cosmetic pen its dash style, but
        // not dashes of its own or a pattern.
        p.approximated = (brushStyle != kBrushSolid && brushStyle != kBrushNull) ||
                         (p.cosmetic && line == kPenUserStyle) ||
                         (!p.cosmetic && line == kPenUserStyle && p.dashCount == 0);
    } else {
        // Without the further kinds the limits are tighter. A geometric dashed pen is an
        // approximation, and so is a wide pen with a cap or join that is not round, round being
        // zero in the bits tested here. The same caps on a pen of width 1 are not counted.
        p.approximated =
            (brushStyle != kBrushSolid && brushStyle != kBrushNull) ||
            (wide && (p.style & 0xFF00) != 0) ||
            (!p.cosmetic && line != kPenSolid && line != kPenNull && line != kPenInsideFrame);
    }
    const Outcome stored = create(r.u32(layout::object::index), pen);
    // Approximated replaces only an exact result, so running out of memory is never hidden by it.
    return stored == Outcome::exact && p.approximated ? Outcome::approximated : stored;
}

Outcome Reader::patternBrush(uint32_t type, const Bytes& r) {
    GdiObject brush;
    brush.kind = ObjectKind::brush;
    // The brush is described twice: as a solid one with a single representative colour, and by the
    // pattern itself below. It is marked approximated from the start.
    brush.brush.style = kBrushSolid;
    brush.brush.approximated = true;
    const layout::BitmapFields& at = layout::kPatternBrush;
    const uint32_t usage = r.u32(at.usage);
    // The header and the bits are each found through an offset and a length stored in the record,
    // with the offsets counted from the record's start.
    const Bytes header = r.slice(r.u32(at.header), r.u32(at.headerLength));
    const Bytes bits = r.slice(r.u32(at.bits), r.u32(at.bitsLength));
    // A usage of 1 means the bitmap's colour table holds palette indices rather than colours, and
    // the averaging has to know that to read the table.
    brush.brush.color = meanColor(header, bits, usage == 1);
    // The pattern keeps pointers into the bytes of the metafile, not copies. Those bytes have to
    // stay in place for as long as the brush may be drawn with.
    brush.brush.pattern = BrushPattern{header.data(),
                                       bits.data(),
                                       header.size(),
                                       bits.size(),
                                       static_cast<uint8_t>(usage == 1),
                                       type == kCreateMonoBrush && header.u16(14) == 1};
    // A depth of one bit a pixel is required as well as the record type. The mean colour found
    // above is then replaced, since the colour table is not what such a pattern is drawn with.
    if (type == kCreateMonoBrush && header.u16(14) == 1) {
        // A monochrome pattern takes the text and background colours where it is drawn.
        const DcState& s = playback_.state();
        brush.brush.color = monochromeColor(bits, s.textColor, s.backgroundColor);
    }
    const Outcome stored = create(r.u32(layout::object::index), brush);
    // Even a brush stored without trouble is reported as approximated. Any result other than exact
    // is passed on as it is.
    return stored == Outcome::exact ? Outcome::approximated : stored;
}

// GRADIENTFILL: coloured vertices, then rectangles of two or triangles of three of them.
Outcome Reader::gradientFill(const Bytes& r, bool* malformed) {
    using namespace layout::gradientFill;
    const uint32_t vertexCount = r.u32(vertices);
    // The name is written in full because the method Reader::shapes would otherwise hide the
    // constant that the using directive brings in.
    const uint32_t meshCount = r.u32(layout::gradientFill::shapes);
    // Spelled in full here too: the new variable is already in scope in its own initialiser, so a
    // bare mode would read itself.
    const uint32_t mode = r.u32(layout::gradientFill::mode);
    if (mode > 2) return Outcome::passedOver;  // the platform refuses the call
    // Mode 2 is a list of triangles with three vertex indices each; modes 0 and 1 are rectangles
    // given by two corners. Each index takes 4 bytes, so five triangles need 5 * 3 * 4 = 60 bytes
    // after the vertices.
    const uint64_t corners = mode == 2 ? 3 : 2;
    const uint64_t vertexBytes = uint64_t{vertexCount} * vertex;
    if (!r.holds(vertexArray, vertexBytes) ||
        !r.holds(vertexArray + vertexBytes, uint64_t{meshCount} * corners * 4)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    // An empty call draws nothing, which is exactly what it asks for. It is tested after the range
    // checks, so a record that claims vertices it does not hold is still malformed.
    if (vertexCount == 0 || meshCount == 0) return Outcome::exact;
    BlockArray<GradientVertex> points;
    BlockArray<uint32_t> meshes;
    if (!points.reserve(vertexCount) || !meshes.reserve(meshCount * corners))
        return Outcome::noMemory;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint64_t at = vertexArray + uint64_t{i} * vertex;
        // A vertex is two 32-bit coordinates and then four 16-bit channels: red, green, blue and
        // alpha. The channels are handed on at their full 16 bits.
        points.push(GradientVertex{Point{double(r.s32(at)), double(r.s32(at + 4))}, r.u16(at + 8),
                                   r.u16(at + 10), r.u16(at + 12), r.u16(at + 14)});
    }
    const uint64_t meshAt = vertexArray + vertexBytes;
    for (uint64_t i = 0; i < meshCount * corners; ++i) {
        // All the indices are checked before anything is drawn, so one bad index cannot leave half
        // a gradient behind. The record counts as passed over, not as malformed, because its bytes
        // do fit.
        const uint32_t index = r.u32(meshAt + 4 * i);
        // A mesh naming a vertex the record lacks: the platform draws nothing of the call.
        if (index >= vertexCount) return Outcome::passedOver;
        meshes.push(index);
    }
    return playback_.gradient(static_cast<int32_t>(mode), points.data(), vertexCount, meshes.data(),
                              meshCount);
}

// Lines, curves, closed shapes, pixels and rectangle blits: drawn through the playback.
std::optional<Outcome> Reader::shapes(uint32_t type, const Bytes& r, bool* malformed) {
    // The fixed part of each record must be inside it before anything is read.
    auto need = [&](uint32_t bytes) {
        // It sets the flag on failure and leaves the outcome to the caller, which answers
        // passedOver. The arrays after the fixed part are checked by the methods that read them.
        if (r.holds(0, bytes)) return true;
        *malformed = true;
        return false;
    };
    switch (type) {
        case kPolyBezier:
        case kPolygon:
        case kPolyline:
        case kPolyBezierTo:
        case kPolylineTo:
            return need(layout::poly::points) ? points(type, r, false, malformed)
                                              : Outcome::passedOver;
        case kPolyBezier16:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16:
        case kPolylineTo16:
            return need(layout::poly::points) ? points(type, r, true, malformed)
                                              : Outcome::passedOver;
        case kGradientFill:
            // Declining the type has the same effect as passing it over, because no later handler
            // takes it. It also leaves the record's bytes unread, so a damaged one is not flagged
            // in this setting.
            if (!playback_.furtherKinds()) return std::nullopt;
            return need(layout::gradientFill::vertexArray) ? gradientFill(r, malformed)
                                                           : Outcome::passedOver;
        case kPolyPolyline:
        case kPolyPolygon:
            return need(layout::polyPoly::counts) ? polyPoly(type, r, false, malformed)
                                                  : Outcome::passedOver;
        case kPolyPolyline16:
        case kPolyPolygon16:
            return need(layout::polyPoly::counts) ? polyPoly(type, r, true, malformed)
                                                  : Outcome::passedOver;
        case kPolyDraw:
        case kPolyDraw16:
            // The two types differ only in the size of their points, so the type itself supplies
            // the flag for the small form.
            return need(layout::poly::points) ? polyDraw(r, type == kPolyDraw16, malformed)
                                              : Outcome::passedOver;
        case kMoveToEx:
            return need(layout::point::length)
                       ? playback_.moveTo(pointAt(r, layout::point::point, false))
                       : Outcome::passedOver;
        case kLineTo:
            return need(layout::point::length)
                       ? playback_.lineTo(pointAt(r, layout::point::point, false))
                       : Outcome::passedOver;
        case kSetPixelV:
            return need(layout::setPixelV::length)
                       ? playback_.setPixel(pointAt(r, layout::setPixelV::point, false),
                                            r.u32(layout::setPixelV::color))
                       : Outcome::passedOver;
        case kRectangle:
        case kEllipse:
            if (!need(layout::box::length)) return Outcome::passedOver;
            return type == kRectangle ? playback_.rectangle(boxAt(r, layout::box::box))
                                      : playback_.ellipse(boxAt(r, layout::box::box));
        case kRoundRect:
            if (!need(layout::roundRect::length)) return Outcome::passedOver;
            return playback_.roundRect(boxAt(r, layout::roundRect::box),
                                       pointAt(r, layout::roundRect::corner, false));
        case kArc:
        case kChord:
        case kPie:
            if (!need(layout::arc::length)) return Outcome::passedOver;
            // The three types share one layout: the bounding box and two points that give the
            // directions in which the arc starts and ends. Only the way the curve is closed
            // differs.
            return playback_.arc(type == kArc   ? ArcKind::open
                                 : type == kPie ? ArcKind::pie
                                                : ArcKind::chord,
                                 boxAt(r, layout::arc::box), pointAt(r, layout::arc::start, false),
                                 pointAt(r, layout::arc::end, false));
        case kArcTo:
            if (!need(layout::arc::length)) return Outcome::passedOver;
            return playback_.arcTo(boxAt(r, layout::arc::box),
                                   pointAt(r, layout::arc::start, false),
                                   pointAt(r, layout::arc::end, false));
        case kAngleArc:
            if (!need(layout::angleArc::length)) return Outcome::passedOver;
            // The radius is an unsigned whole number in logical units, while the two angles are
            // floats.
            return playback_.angleArc(
                pointAt(r, layout::angleArc::center, false), r.u32(layout::angleArc::radius),
                r.f32(layout::angleArc::start), r.f32(layout::angleArc::sweep));
        default:
            return std::nullopt;
    }
}

// The device context's state: mapping, modes, colours, the world transform, save and restore.
std::optional<Outcome> Reader::dcState(uint32_t type, const Bytes& r, bool* malformed) {
    DcState& s = playback_.state();
    // The page mapping is changed in place inside the current state, so a record here takes effect
    // for whatever is drawn after it.
    PageMapping& page = s.page;
    // The fixed part of each record must be inside it before anything is read.
    auto need = [&](uint32_t bytes) {
        if (r.holds(0, bytes)) return true;
        *malformed = true;
        return false;
    };
    switch (type) {
        case kSetWindowExtEx:
        case kSetViewportExtEx:
            if (!need(layout::point::length)) return Outcome::passedOver;
            if (type == kSetWindowExtEx) {
                page.setWindowExtent(r.s32(layout::point::point), r.s32(layout::point::point + 4));
            } else {
                page.setViewportExtent(r.s32(layout::point::point),
                                       r.s32(layout::point::point + 4));
            }
            return Outcome::exact;
        case kSetWindowOrgEx:
            if (!need(layout::point::length)) return Outcome::passedOver;
            page.setWindowOrigin(r.s32(layout::point::point), r.s32(layout::point::point + 4));
            return Outcome::exact;
        case kSetViewportOrgEx:
            if (!need(layout::point::length)) return Outcome::passedOver;
            page.setViewportOrigin(r.s32(layout::point::point), r.s32(layout::point::point + 4));
            return Outcome::exact;
        case kScaleViewportExtEx:
        case kScaleWindowExtEx:
            if (!need(layout::scaleExtent::length)) return Outcome::passedOver;
            {
                using namespace layout::scaleExtent;
                if (type == kScaleWindowExtEx) {
                    page.scaleWindowExtent(r.s32(xNum), r.s32(xDenom), r.s32(yNum), r.s32(yDenom),
                                           true);
                } else {
                    page.scaleViewportExtent(r.s32(xNum), r.s32(xDenom), r.s32(yNum), r.s32(yDenom),
                                             true);
                }
            }
            return Outcome::exact;
        case kSetMapMode:
            if (!need(layout::value::length)) return Outcome::passedOver;
            page.setMode(r.s32(layout::value::value));
            return Outcome::exact;
        // These settings are accepted without effect and without reading their fields, so a short
        // record of these types is not flagged.
        case kSetBrushOrgEx:
        case kSetMapperFlags:
        case kSetStretchBltMode:
        case kSetColorAdjustment:
            return Outcome::exact;
        case kSetMiterLimit: {
            if (!need(layout::value::length)) return Outcome::passedOver;
            // Recorded as a float; some writers store a whole number instead.
            const float limit = r.f32(layout::value::value);
            // A whole number read as a float is far below 1: the integer 10 has the bits of a
            // float of about 1.4e-44. A limit under 1 is not valid, so such a value, or one that
            // is not finite, is read again as an integer, which gives 10.
            playback_.setMiterLimit(std::isfinite(limit) && limit >= 1
                                        ? limit
                                        : static_cast<double>(r.u32(layout::value::value)));
            return Outcome::exact;
        }
        case kSetBkMode:
            return need(layout::value::length)
                       ? playback_.setBackgroundMode(r.u32(layout::value::value))
                       : Outcome::passedOver;
        case kSetPolyFillMode:
            return need(layout::value::length)
                       ? playback_.setPolyFillMode(r.u32(layout::value::value))
                       : Outcome::passedOver;
        case kSetRop2:
            return need(layout::value::length) ? playback_.setRop2(r.u32(layout::value::value))
                                               : Outcome::passedOver;
        case kSetTextAlign:
            if (!need(layout::value::length)) return Outcome::passedOver;
            // The alignment word is stored as it comes. It is not interpreted here and matters
            // only when a text is drawn.
            s.textAlign = r.u32(layout::value::value);
            return Outcome::exact;
        case kSetTextColor:
            if (!need(layout::value::length)) return Outcome::passedOver;
            s.textColor = r.u32(layout::value::value);
            return Outcome::exact;
        case kSetBkColor:
            if (!need(layout::value::length)) return Outcome::passedOver;
            s.backgroundColor = r.u32(layout::value::value);
            return Outcome::exact;
        case kSetArcDirection:
            if (!need(layout::value::length)) return Outcome::passedOver;
            // Only the two known directions are accepted. Any other value leaves the current
            // direction alone, and the record still counts as exact.
            if (r.u32(layout::value::value) == kCounterclockwise ||
                r.u32(layout::value::value) == kClockwise) {
                s.arcDirection = r.s32(layout::value::value);
            }
            return Outcome::exact;
        case kSetLayout:
            // A layout other than 0 asks for mirrored or otherwise altered coordinates. It is not
            // applied, only reported as an approximation.
            return need(layout::value::length) && r.u32(layout::value::value) != 0
                       ? Outcome::approximated
                       : Outcome::exact;
        case kSaveDc:
            return playback_.save();
        case kRestoreDc:
            // The level is signed. By the platform's convention a negative one counts back from
            // the latest save, so -1 undoes the last of them, and a positive one names a saved
            // state.
            return need(layout::value::length) ? playback_.restore(r.s32(layout::value::value))
                                               : Outcome::passedOver;
        case kSetWorldTransform:
            if (!need(layout::setWorldTransform::length)) return Outcome::passedOver;
            s.world = transformAt(r, layout::setWorldTransform::transform);
            // A transform that cannot be inverted, such as one with a scale of 0, is replaced by
            // the identity. The current transform in the state is therefore never left singular by
            // this record.
            if (!s.world.invertible()) s.world = Affine();
            return Outcome::exact;
        case kModifyWorldTransform: {
            if (!need(layout::modifyWorldTransform::length)) return Outcome::passedOver;
            Mapping m;
            m.setWorld(s.world);
            // The change is tried on a separate mapping that starts from the current transform.
            // Only if it is accepted does the result go back to the state, so a refused mode or
            // matrix leaves the world transform as it was.
            if (m.modifyWorld(transformAt(r, layout::modifyWorldTransform::transform),
                              r.s32(layout::modifyWorldTransform::mode))) {
                s.world = m.world();
            }
            return Outcome::exact;
        }
        default:
            return std::nullopt;
    }
}

// Pens, brushes, fonts and the other objects of the table: made, selected and deleted.
std::optional<Outcome> Reader::objects(uint32_t type, const Bytes& r, bool* malformed) {
    // The fixed part of each record must be inside it before anything is read.
    auto need = [&](uint32_t bytes) {
        if (r.holds(0, bytes)) return true;
        *malformed = true;
        return false;
    };
    switch (type) {
        case kSelectObject: {
            if (!need(layout::value::length)) return Outcome::passedOver;
            const uint32_t index = r.u32(layout::object::index);
            GdiObject stock;
            // An index with the stock bit is looked up among the stock objects, with the bit
            // removed, and any other in the file's table. The stock object is a local copy, good
            // only until this case returns.
            const GdiObject* object =
                (index & kStockBit) != 0
                    ? (stockObject(index & ~kStockBit, &stock) ? &stock : nullptr)
                    : table_.at(index);
            // An index that names nothing leaves the current selection in place. It is not treated
            // as an error, and the record is reported as exact.
            if (object != nullptr) playback_.select(*object);
            return Outcome::exact;
        }
        case kDeleteObject:
            if (!need(layout::value::length)) return Outcome::passedOver;
            table_.remove(r.u32(layout::object::index));
            return Outcome::exact;
        case kCreatePen: {
            if (!need(layout::createPen::length)) return Outcome::passedOver;
            GdiObject pen;
            pen.kind = ObjectKind::pen;
            pen.pen.style = r.u32(layout::createPen::style);
            // The width is converted to double before its sign is dropped, because the most
            // negative 32-bit integer has no positive counterpart in 32 bits.
            pen.pen.width = std::fabs(static_cast<double>(r.s32(layout::createPen::width)));
            pen.pen.cosmetic = r.s32(layout::createPen::width) == 0;
            pen.pen.color = r.u32(layout::createPen::color);
            return create(r.u32(layout::object::index), pen);
        }
        case kExtCreatePen:
            return need(layout::extCreatePen::styleEntry) ? extCreatePen(r) : Outcome::passedOver;
        case kCreateBrushIndirect: {
            if (!need(layout::createBrushIndirect::length)) return Outcome::passedOver;
            GdiObject brush;
            brush.kind = ObjectKind::brush;
            brush.brush.style = r.u32(layout::createBrushIndirect::style);
            brush.brush.color = r.u32(layout::createBrushIndirect::color);
            brush.brush.hatch = r.u32(layout::createBrushIndirect::hatch);
            // Solid, null and hatched are the lowest brush styles, so one comparison finds the
            // rest. Those need a bitmap that this record does not carry, and a solid brush of the
            // recorded colour takes their place.
            if (brush.brush.style > kBrushHatched) {
                brush.brush.style = kBrushSolid;
                brush.brush.approximated = true;
            }
            const Outcome stored = create(r.u32(layout::object::index), brush);
            return stored == Outcome::exact && brush.brush.approximated ? Outcome::approximated
                                                                        : stored;
        }
        case kCreateMonoBrush:
        case kCreateDibPatternBrushPt:
            // The last fixed field is the length of the bits, 4 bytes long, so the record must
            // reach to its end. The header and bits that the fields point to are not covered by
            // this check.
            return need(layout::kPatternBrush.bitsLength + 4) ? patternBrush(type, r)
                                                              : Outcome::passedOver;
        case kExtCreateFontIndirectW: {
            using namespace layout::extCreateFontIndirectW;
            if (!need(length)) return Outcome::passedOver;
            GdiObject font;
            font.kind = ObjectKind::font;
            Font& f = font.font;
            f.height = r.s32(height);
            f.width = r.s32(width);
            f.escapement = r.s32(escapement);
            f.orientation = r.s32(orientation);
            f.weight = r.s32(weight);
            f.italic = r.u8(italic);
            f.underline = r.u8(underline);
            f.strikeOut = r.u8(strikeOut);
            f.charSet = r.u8(charSet);
            f.outPrecision = r.u8(outPrecision);
            f.clipPrecision = r.u8(clipPrecision);
            f.quality = r.u8(quality);
            f.pitchAndFamily = r.u8(pitchAndFamily);
            uint16_t units[32];
            uint32_t count = 0;
            // The name is read up to its zero or to 31 units, whichever comes first. The limit
            // leaves room for a closing zero in 32 places, and it also ends the loop for a name
            // that lacks its zero.
            while (count < 31 && r.u16(face + 2 * count) != 0) {
                units[count] = r.u16(face + 2 * count);
                ++count;
            }
            char narrow[33];
            toCodePage(units, count, 1252, narrow);
            // The extra byte is the closing zero that the conversion puts after the name. In code
            // page 1252 each unit gives one byte, so count measures both the units and the bytes.
            std::memcpy(f.face, narrow, count + 1);
            return create(r.u32(layout::value::value), font);
        }
        case kCreatePalette:
        case kCreateColorSpace:
        case kCreateColorSpaceW: {
            if (!need(layout::value::length)) return Outcome::passedOver;
            // The object has no effect on the drawing, but it takes its slot in the table, so that
            // later records which select or delete that index find what they expect.
            GdiObject other;
            other.kind = ObjectKind::other;
            return create(r.u32(layout::object::index), other) == Outcome::noMemory
                       ? Outcome::noMemory
                       : Outcome::passedOver;
        }
        case kDeleteColorSpace:
            // The slot is emptied to match the platform's bookkeeping even though the record as a
            // whole is reported as passed over.
            if (need(layout::value::length)) table_.remove(r.u32(layout::object::index));
            return Outcome::passedOver;
        default:
            return std::nullopt;
    }
}

// The path bracket and what is done with the path.
std::optional<Outcome> Reader::paths(uint32_t type, const Bytes& r, bool* malformed) {
    // Except for the clip selection, these records carry no values, so they are handed straight to
    // the playback without any length check. The rules of the path bracket are the playback's to
    // keep.
    switch (type) {
        case kBeginPath:
            return playback_.beginPath();
        case kEndPath:
            return playback_.endPath();
        case kCloseFigure:
            return playback_.closeFigure();
        case kFillPath:
            return playback_.fillPath();
        case kStrokeAndFillPath:
            return playback_.strokeAndFillPath();
        case kStrokePath:
            return playback_.strokePath();
        case kFlattenPath:
            return playback_.flattenPath();
        case kWidenPath:
            return playback_.widenPath();
        case kAbortPath:
            return playback_.abortPath();
        case kSelectClipPath:
            // Without the further kinds the combining mode is not read and 0 is passed instead. A
            // short record is therefore flagged only when the further kinds are on.
            if (!playback_.furtherKinds()) return playback_.selectClipPath(0);
            if (!r.holds(0, layout::value::length)) {
                *malformed = true;
                return Outcome::passedOver;
            }
            return playback_.selectClipPath(r.u32(layout::value::value));
        default:
            return std::nullopt;
    }
}

// Regions painted with a brush, and clipping (passed over with only the specified kinds).
std::optional<Outcome> Reader::regions(uint32_t type, const Bytes& r, bool* malformed) {
    DcState& s = playback_.state();
    // The fixed part of each record must be inside it before anything is read.
    auto need = [&](uint32_t bytes) {
        if (r.holds(0, bytes)) return true;
        *malformed = true;
        return false;
    };
    switch (type) {
        case kFillRgn: {
            if (!need(layout::fillRgn::region)) return Outcome::passedOver;
            const uint32_t index = r.u32(layout::fillRgn::brush);
            const GdiObject* brush = table_.at(index);
            GdiObject stock;
            // A stock brush takes the place of the table lookup. The local copy is declared
            // outside this test because brush may point to it until the region has been painted.
            if ((index & kStockBit) != 0 && stockObject(index & ~kStockBit, &stock)) {
                brush = &stock;
            }
            // A region can be filled only with a brush. With an empty slot, or with a pen or font
            // in it, nothing is painted and the record counts as done.
            if (brush == nullptr || brush->kind != ObjectKind::brush) return Outcome::exact;
            return region(r, layout::fillRgn::regionLength, layout::fillRgn::region, brush->brush,
                          malformed);
        }
        case kPaintRgn:
            // This record names no brush of its own and uses the one currently selected in the
            // state.
            return need(layout::paintRgn::region)
                       ? region(r, layout::paintRgn::regionLength, layout::paintRgn::region,
                                s.brush, malformed)
                       : Outcome::passedOver;
        case kExcludeClipRect:
        case kIntersectClipRect:
        case kSetMetaRgn:
        case kOffsetClipRgn:
        case kExtSelectClipRgn:
            // From here on the two settings part: with the further kinds the clip is really
            // applied, and without them the playback is only told whether a clip is in force.
            if (playback_.furtherKinds()) return clipping(type, r, malformed);
            // These four either narrow or move a clip and none of them ends one, so the playback
            // is told that clipping is on.
            if (type != kExtSelectClipRgn) {
                playback_.setClipping(true);
                return Outcome::passedOver;
            }
            // RGN_COPY of no region ends the clip.
            playback_.setClipping(!(need(layout::extSelectClipRgn::region) &&
                                    r.u32(layout::extSelectClipRgn::regionLength) == 0 &&
                                    r.u32(layout::extSelectClipRgn::mode) == kRegionCopy));
            return Outcome::passedOver;
        default:
            return std::nullopt;
    }
}

// The clipping records as clip objects: rectangles in logical units, regions in the
// recording's device units.
Outcome Reader::clipping(uint32_t type, const Bytes& r, bool* malformed) {
    auto need = [&](uint32_t bytes) {
        if (r.holds(0, bytes)) return true;
        *malformed = true;
        return false;
    };
    switch (type) {
        case kExcludeClipRect:
        case kIntersectClipRect:
            if (!need(layout::clipRect::length)) return Outcome::passedOver;
            return playback_.clipRect(boxAt(r, layout::clipRect::rect), type == kExcludeClipRect);
        case kOffsetClipRgn:
            if (!need(layout::offsetClipRgn::length)) return Outcome::passedOver;
            return playback_.offsetClip(Point{double(r.s32(layout::offsetClipRgn::offset)),
                                              double(r.s32(layout::offsetClipRgn::offset + 4))});
        case kSetMetaRgn:
            return playback_.setMetaRegion();
        default:
            break;
    }
    // Only the region selection gets this far, since the other four clipping types have returned
    // above. The region's data is optional, so just the fields before it are required.
    if (!need(layout::extSelectClipRgn::region)) return Outcome::passedOver;
    const uint32_t mode = r.u32(layout::extSelectClipRgn::mode);
    const uint32_t size = r.u32(layout::extSelectClipRgn::regionLength);
    if (size == 0) {
        // No region: a copy resets the clip region, any other mode is refused.
        return mode == kRegionCopy ? playback_.resetClip() : Outcome::exact;
    }
    const Bytes data = r.slice(layout::extSelectClipRgn::region, size);
    const uint32_t count = data.u32(layout::regionData::rectangles);
    // The same three tests as for a painted region: a full region header, a slice as long as the
    // record claims, and room for the rectangles behind the header.
    if (size < layout::regionData::smallest || data.size() != size ||
        !data.holds(layout::regionData::smallest,
                    uint64_t{layout::regionData::rectangle} * count)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    BlockArray<double> boxes;
    // Four numbers are stored for each rectangle. The checks above have already limited the count
    // to what the record's bytes can hold, so the product stays small.
    if (!boxes.resize(4 * count)) return Outcome::noMemory;
    for (uint32_t i = 0; i < count; ++i) {
        const Box b =
            boxAt(data, layout::regionData::smallest + uint64_t{layout::regionData::rectangle} * i);
        // The boxes are laid out flat as left, top, right and bottom, so rectangle 2 takes places
        // 8 to 11. The playback gets the number of rectangles, not of values.
        boxes[4 * i] = b.left;
        boxes[4 * i + 1] = b.top;
        boxes[4 * i + 2] = b.right;
        boxes[4 * i + 3] = b.bottom;
    }
    return playback_.clipRegion(mode, boxes.data(), count);
}

// Texts, one or several to a record.
std::optional<Outcome> Reader::texts(uint32_t type, const Bytes& r, bool* malformed) {
    // The fixed part of each record must be inside it before anything is read.
    auto need = [&](uint32_t bytes) {
        if (r.holds(0, bytes)) return true;
        *malformed = true;
        return false;
    };
    switch (type) {
        case kExtTextOutA:
        case kExtTextOutW:
            if (!need(layout::extTextOut::length)) return Outcome::passedOver;
            // The single text block lies at a fixed place in the record. The graphics mode is
            // outside that block, so it is read here and passed along.
            return text(type, r, layout::extTextOut::text,
                        r.u32(layout::extTextOut::graphicsMode) == kAdvancedGraphics, malformed);
        case kSmallTextOut:
            return smallText(r, malformed);
        case kPolyTextOutA:
        case kPolyTextOutW: {
            if (!need(layout::polyTextOut::texts)) return Outcome::passedOver;
            const uint32_t count = r.u32(layout::polyTextOut::strings);
            const uint64_t length = layout::emrText::length;
            // The check covers the fixed blocks of all the strings at once. The product is taken
            // in 64 bits because length is declared that wide. The characters and advances are
            // checked string by string later.
            if (!r.holds(layout::polyTextOut::texts, length * count)) {
                *malformed = true;
                return Outcome::passedOver;
            }
            const bool advanced = r.u32(layout::polyTextOut::graphicsMode) == kAdvancedGraphics;
            Outcome worst = Outcome::exact;
            // The strings are drawn in order, and the loop stops at the first malformed one or
            // when memory runs out. Strings before that point stay drawn, and a string that is
            // merely passed over does not stop the rest.
            for (uint32_t i = 0; i < count && worst != Outcome::noMemory && !*malformed; ++i) {
                const uint32_t at = layout::polyTextOut::texts + layout::emrText::length * i;
                // One outcome stands for the whole record, so the worse of the results so far is
                // kept: one approximated string among exact ones makes the record approximated.
                worst = worse(worst, text(type, r, at, advanced, malformed));
            }
            return worst;
        }
        default:
            return std::nullopt;
    }
}

// The blits of a bitmap, and of none (rectangle blits): each places the part of its bitmap
// that its source rectangle names on the destination rectangle or parallelogram.
std::optional<Outcome> Reader::bitmaps(uint32_t type, const Bytes& r, bool* malformed) {
    namespace blt = layout::blt;
    // The switch does two jobs: it declines types that are not blits, and it finds how long the
    // fixed part of each blit is. The one check after it then covers the fixed fields read further
    // down.
    uint32_t length;
    switch (type) {
        case kBitBlt:
            length = blt::bitBltLength;
            break;
        case kStretchBlt:
        case kAlphaBlend:
        case kTransparentBlt:
            length = blt::stretchBltLength;
            break;
        case kMaskBlt:
            length = blt::maskBltLength;
            break;
        case kPlgBlt:
            length = blt::plgBltLength;
            break;
        case kSetDIBitsToDevice:
            length = blt::setDIBitsLength;
            break;
        case kStretchDIBits:
            length = blt::stretchDIBitsLength;
            break;
        default:
            return std::nullopt;
    }
    if (!r.holds(0, length)) {
        *malformed = true;
        return Outcome::passedOver;
    }
    // The offsets, lengths and usage of the bitmap lie at different places in the three layouts.
    // Choosing the table of places once lets the code below read them in the same way.
    const layout::BitmapFields& at = type == kPlgBlt ? layout::kPlgBltSource
                                     : type == kSetDIBitsToDevice || type == kStretchDIBits
                                         ? layout::kDIBits
                                         : layout::kBltSource;
    // An empty result means the image was decoded. A value is the outcome to return at once, and
    // the decoder may also have set the malformed flag.
    auto bitmapAt = [&](const layout::BitmapFields& f, DibImage& image) {
        return decodeRecordBitmap(r.slice(r.u32(f.header), r.u32(f.headerLength)),
                                  r.slice(r.u32(f.bits), r.u32(f.bitsLength)), r.u32(f.usage),
                                  image, playback_.budget(), malformed);
    };
    ImageCall call;
    DibImage pixels, mask;
    if (type == kSetDIBitsToDevice || type == kStretchDIBits) {
        namespace dib = layout::dibits;
        if (!playback_.furtherKinds()) return Outcome::passedOver;
        Bytes info = r.slice(r.u32(at.header), r.u32(at.headerLength));
        // The source row counts from the bottom of the bitmap, as it does in the platform's call.
        // It stays that way until the bitmap is decoded and is turned round only afterwards.
        double sourceY = r.s32(dib::source + 4);
        // Set bits may hold some of a bitmap's scans only: then they are a bitmap of that
        // many rows from the scan they start at, counted from the bottom.
        BlockArray<uint8_t> scans;
        // The copy is declared outside the branch that fills it, because info may point into it
        // until the bitmap has been decoded.
        const uint32_t startScan = r.u32(dib::startScan), scanCount = r.u32(dib::scans);
        // The height is the signed field at byte 8 of an info header of 40 bytes or more. Smaller
        // headers are laid out differently and give 0, and a negative height means rows stored
        // from the top, so neither is adjusted below.
        const int64_t declared = info.u32(0) >= 40 ? info.s32(8) : 0;
        if (type == kSetDIBitsToDevice && declared > 0 && scanCount > 0 && scanCount < declared) {
            if (!scans.append(info.data(), info.size())) return Outcome::noMemory;
            // The height in the copied header is overwritten with the number of scans, lowest byte
            // first: 300 becomes 2C 01 00 00. Working on a copy leaves the bytes of the metafile
            // unchanged.
            for (int i = 0; i < 4; ++i) scans.data()[8 + i] = uint8_t(scanCount >> (8 * i));
            info = Bytes(scans.data(), info.size());
            // The smaller bitmap starts at startScan, so the source row moves by the same amount.
            // With 20 scans sent from scan 40 on, source row 45 of the full bitmap is row 5 of
            // this one.
            sourceY -= startScan;
        }
        if (std::optional<Outcome> o =
                decodeRecordBitmap(info, r.slice(r.u32(at.bits), r.u32(at.bitsLength)),
                                   r.u32(at.usage), pixels, playback_.budget(), malformed)) {
            return *o;
        }
        const Point dest = pointAt(r, dib::dest, false);
        call.sourceX = r.s32(dib::source);
        call.sourceWidth = r.s32(dib::sourceSize);
        call.sourceHeight = r.s32(dib::sourceSize + 4);
        // This has to wait until the bitmap is decoded, because turning the row round depends on
        // the image, and until the source height is set, which is passed in as well.
        call.sourceY = rowsFromTop(pixels, sourceY, call.sourceHeight);
        call.corners[0] = dest;
        if (type == kStretchDIBits) {
            call.rop = r.u32(dib::rop);
            const double cx = r.s32(dib::destSize), cy = r.s32(dib::destSize + 4);
            // The three corners are the upper left, the upper right and the lower left of the
            // destination. The fourth follows from them, which also lets the same call describe a
            // parallelogram.
            call.corners[1] = Point{dest.x + cx, dest.y};
            call.corners[2] = Point{dest.x, dest.y + cy};
        } else {
            // Set to the device as they are, pixel for pixel.
            call.deviceExtent = true;
            // In this form the second entry is not a corner but a width and height in device
            // pixels. The deviceExtent flag set above is what tells the playback to read it that
            // way.
            call.corners[1] = Point{call.sourceWidth, call.sourceHeight};
        }
        call.pixels = &pixels;
        return playback_.image(call);
    }

    // A blit may legitimately come without a bitmap, and either a zero offset or a zero length
    // says so.
    const bool withSource = r.u32(at.header) != 0 && r.u32(at.headerLength) != 0;
    if (type == kPlgBlt) {
        // The destination is given directly as three points of 8 bytes each, and they go into the
        // corners in the order in which they are recorded.
        for (int i = 0; i < 3; ++i) call.corners[i] = pointAt(r, blt::plgDest + 8 * i, false);
        call.sourceX = r.s32(blt::plgSource);
        call.sourceY = r.s32(blt::plgSource + 4);
        call.sourceWidth = r.s32(blt::plgSource + 8);
        call.sourceHeight = r.s32(blt::plgSource + 12);
    } else {
        const Point dest = pointAt(r, blt::x, false);
        const double cx = r.s32(blt::cx), cy = r.s32(blt::cy);
        call.corners[0] = dest;
        call.corners[1] = Point{dest.x + cx, dest.y};
        call.corners[2] = Point{dest.x, dest.y + cy};
        // In a transparent blit this field holds the transparent colour, read further down, and
        // not a raster operation. For that type and for the alpha blend a fixed operation is put
        // in its place.
        call.rop = type == kAlphaBlend || type == kTransparentBlt ? 0x00CC0020 : r.u32(blt::rop);
        call.sourceX = r.s32(blt::source);
        call.sourceY = r.s32(blt::source + 4);
        const bool stretched = type != kBitBlt && type != kMaskBlt;
        // The plain and masked blits do not scale, so they record no source size and take that of
        // the destination. For a plain blit of 30 by 20 the source is 30 by 20 as well.
        call.sourceWidth = stretched ? r.s32(blt::sourceSize) : cx;
        call.sourceHeight = stretched ? r.s32(blt::sourceSize + 4) : cy;
    }
    if (!withSource) {
        // Without a source bitmap the record paints its rectangle with the brush.
        if (type == kAlphaBlend || type == kTransparentBlt || type == kPlgBlt) {
            return Outcome::passedOver;
        }
        // The top byte is not part of an ordinary three-operand operation. In a masked blit it
        // holds the background operation, which has no use here.
        call.rop &= 0x00FFFFFF;
        return playback_.image(call);
    }
    // This comes after the case without a source on purpose, since rectangles painted with the
    // brush are drawn even when the further kinds are off.
    if (!playback_.furtherKinds()) return Outcome::passedOver;
    if (std::optional<Outcome> o = bitmapAt(at, pixels)) return *o;
    // The source's coordinates reach its bitmap through its own transform.
    const Affine toSource = transformAt(r, type == kPlgBlt ? blt::plgTransform : blt::transform);
    // Two opposite corners are mapped, and both are computed before the call is changed, because
    // the second still needs the old origin. With a scale of 2, a source at 10 with width 20 maps
    // to 20 and 60, so it becomes 20 with width 40. A singular transform is ignored.
    if (toSource.invertible()) {
        const Point a = toSource.apply(Point{call.sourceX, call.sourceY});
        const Point b = toSource.apply(
            Point{call.sourceX + call.sourceWidth, call.sourceY + call.sourceHeight});
        call.sourceX = a.x;
        call.sourceY = a.y;
        call.sourceWidth = b.x - a.x;
        call.sourceHeight = b.y - a.y;
    }
    call.pixels = &pixels;
    if (type == kAlphaBlend) {
        // The blend function: operation, flags, constant alpha, and whether pixels have alpha.
        call.alpha = r.u8(blt::blend + 2);
        // The lowest bit of the last blend byte says that the pixels carry their own alpha. It is
        // added as a flag to the same field that already holds the constant alpha.
        if ((r.u8(blt::blend + 3) & 1) != 0) call.alpha |= VEC_IMAGE_PIXEL_ALPHA;
    } else if (type == kTransparentBlt) {
        // The mask keeps the three colour bytes and drops the top one, so the converted value
        // cannot be negative.
        call.transparentColor = static_cast<int32_t>(r.u32(blt::rop) & 0xFFFFFF);
    } else if (type == kMaskBlt || type == kPlgBlt) {
        const layout::BitmapFields& maskAt =
            type == kMaskBlt ? layout::kMaskBltMask : layout::kPlgBltMask;
        // The mask is optional. Its own offset and length show whether there is one, just as they
        // do for the source bitmap.
        if (r.u32(maskAt.header) != 0 && r.u32(maskAt.headerLength) != 0) {
            if (std::optional<Outcome> o = bitmapAt(maskAt, mask)) return *o;
            call.mask = &mask;
            const uint32_t maskPoint = type == kMaskBlt ? blt::maskPoint : blt::plgMaskPoint;
            call.maskX = r.s32(maskPoint);
            call.maskY = r.s32(maskPoint + 4);
        }
        if (type == kMaskBlt) {
            // The foreground operation where the mask is 1, the background one where it is 0.
            call.maskRop = (call.rop >> 8 & 0x00FF0000) | 0x0029;
            call.rop &= 0x00FFFFFF;
        }
        // Without a mask there is no background area to speak of, so the operation taken from the
        // record is replaced by a fixed one.
        if (call.mask == nullptr && type == kMaskBlt) call.maskRop = 0x00AA0029;
    }
    return playback_.image(call);
}

Outcome Reader::play(uint32_t type, const Bytes& r, bool* malformed) {
    // Each family of records has its handler; a record none of them takes is passed over:
    // palettes, colour management, comments (EMF+ among them), flood fills, and records
    // the reader does not know.
    if (std::optional<Outcome> o = shapes(type, r, malformed)) return *o;
    if (std::optional<Outcome> o = bitmaps(type, r, malformed)) return *o;
    if (std::optional<Outcome> o = dcState(type, r, malformed)) return *o;
    if (std::optional<Outcome> o = objects(type, r, malformed)) return *o;
    if (std::optional<Outcome> o = paths(type, r, malformed)) return *o;
    if (std::optional<Outcome> o = regions(type, r, malformed)) return *o;
    if (std::optional<Outcome> o = texts(type, r, malformed)) return *o;
    return Outcome::passedOver;
}

}  // namespace

ReadResult readEnhancedMetafile(const Bytes& bytes, const ReadSettings& settings,
                                ImportBuilder& builder, RecordTally& tally) {
    ReadResult result;
    // The result starts out as a read error, so each early return for an unusable header needs no
    // status of its own. It becomes VEC_OK only at the end.
    result.status = VEC_ERR_READ;
    result.format = VEC_FORMAT_EMF;
    const uint32_t headerSize = bytes.u32(layout::record::size);
    // The bytes must look like an enhanced metafile, the header must claim at least the smallest
    // known size, and the file must really hold that much. The header fields below are read only
    // after this.
    if (!looksEnhanced(bytes) || headerSize < layout::header::smallest ||
        !bytes.holds(0, layout::header::smallest)) {
        return result;
    }
    // The records end at the header's byte count, or where the bytes do. A header that claims
    // more bytes than the file holds still names the frame and the device, and ends the
    // records below: the platform then plays none.
    const uint32_t count = bytes.u32(layout::header::bytes);
    // A header that claims fewer bytes than there are ends the records early, and one that claims
    // more cannot carry the walk past the file.
    const uint32_t end = count < bytes.size() ? count : bytes.size();
    const uint32_t handles = bytes.u16(layout::header::handles);
    int32_t frame[4];
    for (int i = 0; i < 4; ++i) frame[i] = bytes.s32(layout::header::frame + 4 * i);
    const double deviceX = bytes.s32(layout::header::devicePixels);
    const double deviceY = bytes.s32(layout::header::devicePixels + 4);
    const double mmX = bytes.s32(layout::header::deviceMillimetres);
    const double mmY = bytes.s32(layout::header::deviceMillimetres + 4);
    // The subtraction is done in doubles, since the difference of two 32-bit edges can be too
    // large for 32 bits.
    const double width = static_cast<double>(frame[2]) - frame[0];
    const double height = static_cast<double>(frame[3]) - frame[1];

    // The playback maps the recording device's pixels, through the frame in hundredths of a
    // millimetre, onto the fitted view; a frame of no size or a device of no size leaves the
    // pixels as they are.
    PlaybackSetup setup;
    setup.furtherKinds = settings.furtherKinds;
    setup.measure = settings.measure;
    setup.inputBytes = bytes.size();
    Point fitted{0, 0};
    // The frame is tested against zero and not for its sign, so a frame with its edges swapped
    // still gets through. The device sizes must be positive, because they are divisors in the
    // scale below.
    if (width != 0 && height != 0 && deviceX > 0 && deviceY > 0 && mmX > 0 && mmY > 0) {
        result.frameKind = FrameKind::enhanced;
        std::memcpy(result.frame, frame, sizeof frame);
        fitted = fittedSize(settings, width, height);
        setup.textScale = platformTextScale(settings, width, height, fitted);
        // Pixels go to millimetres, to hundredths, then to the view. With 1000 pixels on 250 mm, a
        // frame 10000 wide and a fitted width of 400, the scale is 400 * 100 / 10000 * 0.25 = 1.
        setup.outer.m11 = fitted.x * 100 / width * (mmX / deviceX);
        setup.outer.m22 = fitted.y * 100 / height * (mmY / deviceY);
        // The offset brings the frame's left edge to 0. In the same example a left edge of 2000 is
        // 20 mm, or 80 pixels, which land at 80, and the offset is -400 / 10000 * 2000 = -80.
        setup.outer.dx = -fitted.x / width * frame[0];
        setup.outer.dy = -fitted.y / height * frame[1];
        // The scale can still come out singular, for instance when the fitted size is 0. The
        // pixels are then left as they are, and the result no longer claims to have a frame.
        if (!setup.outer.invertible()) {
            setup.outer = Affine();
            result.frameKind = FrameKind::none;
        }
    }
    // The table is sized from the number of handles the header declares, before any record can
    // create an object.
    ObjectTable table(handles);
    Playback playback(builder, setup);
    // The view must be ready before the first record draws into it. A failure here is reported as
    // a general failure and not as a read error, because the file itself was recognised.
    if (!prepareView(playback, settings, result.frameKind, fitted)) {
        result.status = VEC_ERR_FAILURE;
        return result;
    }
    Reader reader(playback, table);
    // The position is 64 bits wide, so neither adding 8 nor stepping over a large record can wrap
    // it. Eight bytes are the type and size that every record begins with. The walk also ends
    // here, without an error, when there is no end record.
    for (uint64_t at = 0; at + 8 <= end;) {
        const uint32_t type = bytes.u32(at + layout::record::type);
        const uint32_t size = bytes.u32(at + layout::record::size);
        // A size below 8 is refused because the next record could not be found from it: a size of
        // 0 would keep the loop on the same record for ever.
        if (size < 8 || !bytes.holds(at, size)) {
            // A record that would run past the bytes, or could not be stepped over, ends the
            // records; the platform draws what came before it.
            if (!countRecord(tally, type, Outcome::malformed, true)) {
                result.status = VEC_ERR_FAILURE;
                return result;
            }
            break;
        }
        // The flag is new for each record, so one malformed record does not mark those after it.
        // Such a record is counted and then stepped over by its size, which was found sound above.
        bool malformed = false;
        const Outcome outcome =
            at == 0 || type == kEof
                ? Outcome::exact
                : playback.withinBudget(reader.play(type, bytes.slice(at, size), &malformed));
        if (!countRecord(tally, type, outcome, malformed)) {
            result.status = VEC_ERR_FAILURE;
            return result;
        }
        // The end record has been counted by now. Anything after it is ignored, even if the
        // header's byte count goes further.
        if (type == kEof) break;
        at += size;
    }
    // Reaching this point is a success even if the walk stopped at a broken record. What was drawn
    // before it is kept, and the tally holds the record of what went wrong.
    result.status = VEC_OK;
    return result;
}

}  // namespace vec::playback
