// metafile_records.h: metafiles put together byte by byte for every metafile test, portable so
// that the same streams run natively and under Wine: a Windows metafile of 16-bit records
// after its header (and a placeable header when asked), and an enhanced metafile of 32-bit
// records after its header. Sizes and counts are filled in. The records of a Windows
// metafile's bits can be read back.
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_METAFILE_RECORDS_H
#define KOVEC_TESTS_METAFILE_SUPPORT_METAFILE_RECORDS_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kovec.h"

namespace vectest {

// One record of a Windows metafile: its function and its parameter words.
struct WmfRecord {
    uint16_t function;
    std::vector<uint16_t> parameters;
    int16_t at(size_t i) const { return static_cast<int16_t>(parameters.at(i)); }
};

// The records of a Windows metafile's bits up to its end record; `sound` tells whether the
// header and the record chain were whole and ended.
std::vector<WmfRecord> recordsOf(const std::vector<uint8_t>& bits, bool* sound = nullptr);

class WmfBytes {
  public:
    // `objects`: the header's count of object slots.
    explicit WmfBytes(uint16_t objects = 16) : objects_(objects) {}
    // A record of this function with these parameter words (signed values wrap to 16 bits).
    WmfBytes& record(uint16_t function, std::initializer_list<int> parameters);
    WmfBytes& record(uint16_t function, const std::vector<uint16_t>& parameters);
    // META_TEXTOUT of `text` at (x, y): its length, the bytes padded to whole words with 0xCC,
    // y, x.
    WmfBytes& textOut(int x, int y, const std::string& text);
    // Words as they stand, sizes and all, for malformed records.
    WmfBytes& raw(std::initializer_list<uint16_t> words);
    // Every record of a metafile's bits but its end record.
    WmfBytes& recordsOf(const std::vector<uint8_t>& bits);
    // The 22-byte placeable header with this box (left, top, right, bottom) and units an inch.
    WmfBytes& placeable(int left, int top, int right, int bottom, int inch = 1440);
    WmfBytes& objects(uint16_t count);

    std::vector<uint8_t> bytes(bool withEnd = true) const;

  private:
    std::vector<uint16_t> words_;
    bool placeable_ = false;
    int box_[4] = {0, 0, 0, 0};
    int inch_ = 1440;
    uint16_t objects_ = 16;
};

// The words of a string, padded with a zero byte to whole words.
std::vector<uint16_t> stringWords(const std::string& text);

class EmfBytes {
  public:
    // An 88-byte header with this frame in hundredths of a millimetre; the reference device
    // 1000 by 1000 pixels of 0.25 mm, so that one pixel is 25 frame units.
    explicit EmfBytes(int32_t left = 0, int32_t top = 0, int32_t right = 25000,
                      int32_t bottom = 25000, uint16_t handles = 16);
    // A 108-byte header as the platform records one (bounds of 100 by 100 pixels, a frame of
    // 20 mm, a device of 1024 by 768 pixels and 320 by 240 mm) with `handles` entries in its
    // handle table, and an end record that names its palette entries at 16.
    static EmfBytes recorded(uint32_t handles = 4);
    // A record of this type with these 32-bit words after its type and size.
    EmfBytes& record(uint32_t type, const std::vector<uint32_t>& words);
    // Bytes as they stand, for malformed records.
    EmfBytes& raw(const std::vector<uint8_t>& bytes);
    // 32-bit words as they stand, sizes and all.
    EmfBytes& rawWords(const std::vector<uint32_t>& words);
    std::vector<uint8_t> bytes(bool withEnd = true) const;

  private:
    EmfBytes(std::vector<uint8_t> header, uint32_t eofPalette)
        : bytes_(std::move(header)), eofPalette_(eofPalette) {}

    std::vector<uint8_t> bytes_;
    uint32_t records_ = 1;
    uint32_t eofPalette_ = 0;  // the end record's offset of its palette entries
};

// 32-bit words of a float, and of 16-bit pairs (the points of the 16-bit records).
uint32_t floatWord(float value);
uint32_t pair(int low, int high);
// The words of a UTF-16 string, padded to whole words.
std::vector<uint32_t> wideWords(const std::u16string& text);

// An imported object with its points as coordinates and its resources' descriptions, for the
// readers' tests to check by what they hold rather than by indices.
struct Drawn {
    int32_t type = -1;
    std::vector<VecPoint> points;  // line: 2; polygon: 4; elliptical: centre (start, end); text:
                                   // position; spline: every point
    VecPoint size{};               // elliptical: radii; text: extent
    bool full = false;             // elliptical: a whole ellipse
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTA font{};
    std::string text;
    int32_t angle = 0;
    COLORREF color = 0;
    // path: the point types beside the points, the fill rule and the geometric pen if any
    std::vector<uint8_t> types;
    int32_t fillRule = 0;
    bool hasStroke = false;
    VecStroke stroke{};
    std::vector<float> dashes;
};

// The drawing's objects in order, the empty texts that mark the frame left out.
std::vector<Drawn> drawnObjects(const VecHandle& handle);

// The objects of one type.
std::vector<Drawn> ofType(const std::vector<Drawn>& drawn, int32_t type);

// The area the polygons with a brush of this colour cover (pieces of a fill tile, so their
// areas add up).
double filledArea(const std::vector<Drawn>& drawn, COLORREF color);

// Ko_VecImportMetafile of the bytes with the given option flags.
int32_t importBytes(const std::vector<uint8_t>& bytes, VecHandle* handle,
                    VecImportReport* report = nullptr, int32_t flags = 0);

// A handle that frees what it holds when it goes.
struct Imported {
    Imported() { Ko_VecInit(&handle); }
    ~Imported() { Ko_VecFree(&handle); }
    Imported(const Imported&) = delete;
    Imported& operator=(const Imported&) = delete;
    VecHandle handle;
};

}  // namespace vectest

#endif
