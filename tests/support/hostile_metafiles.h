// hostile_metafiles.h: valid metafiles that repeat one kind of record pattern many times, as
// drawing programs and attackers write them: a new colour for every pixel, pen, brush or font,
// deep nesting of saved states, long texts, large poly-polygons, paths of many curves, and
// records whose counts claim far more than they hold. Portable byte building, shared by the
// tests, the fuzz target that expands a short recipe into such a file, and the benchmarks.
#ifndef KOVEC_TESTS_SUPPORT_HOSTILE_METAFILES_H
#define KOVEC_TESTS_SUPPORT_HOSTILE_METAFILES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vectest {

enum class Hostile : uint8_t {
    pixels,        // SETPIXEL, each in a colour of its own
    pens,          // a pen of a colour of its own created, selected, drawn with and deleted
    brushes,       // the same with a brush and a rectangle
    fonts,         // the same with a font of a face name of its own and a short text
    nesting,       // saves in a row (variant % 3 == 1: the text colour changes before each;
                   // variant / 3 odd: a clip rectangle intersected before each), then as many
                   // relative restores (variant % 3 == 2: one absolute restore to the first)
    texts,         // texts of `variant` * 64 + 64 characters
    polyPolygons,  // poly-polygons of `variant` % 128 + 2 outlines of 64 corners each: rings
                   // side by side, or (variant 128 and above) stars that cross each other
    curves,        // a path of curves (EMF; a WMF gets polylines), flattened and filled
    hugeCounts,    // poly records whose counts claim 2^31 points in a record of a few
};
constexpr int kHostileKinds = 9;

struct HostilePart {
    Hostile kind;
    uint32_t count;    // how many times the pattern repeats
    uint32_t variant;  // as the kind says
};

// An enhanced metafile (or a Windows metafile with a placeable header) of the parts in turn,
// each ending with the state as it began; parts that would take the file past `mostBytes`
// are shortened.
std::vector<uint8_t> hostileMetafile(const std::vector<HostilePart>& parts, bool enhanced,
                                     size_t mostBytes = SIZE_MAX);

// One part alone.
inline std::vector<uint8_t> hostileMetafile(Hostile kind, uint32_t count, bool enhanced,
                                            uint32_t variant = 0) {
    return hostileMetafile({HostilePart{kind, count, variant}}, enhanced);
}

// The parts a fuzzer's input spells: its first byte's low bit picks the format, then each four
// bytes give a part (kind, count in 64s as two bytes, variant). Parts that would take the file
// past `mostBytes` are shortened.
std::vector<uint8_t> hostileFromRecipe(const uint8_t* data, size_t size, size_t mostBytes);

}  // namespace vectest

#endif
