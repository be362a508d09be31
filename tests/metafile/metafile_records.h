// metafile_records.h: metafiles put together byte by byte for the reader's tests, portable so
// that the same streams run natively and under Wine: a Windows metafile of 16-bit records
// after its header (and a placeable header when asked), and an enhanced metafile of 32-bit
// records after its header. Sizes and counts are filled in.
#ifndef KOVEC_TESTS_METAFILE_RECORDS_H
#define KOVEC_TESTS_METAFILE_RECORDS_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vectest {

class WmfBytes {
  public:
    // A record of this function with these parameter words (signed values wrap to 16 bits).
    WmfBytes& record(uint16_t function, std::initializer_list<int> parameters);
    WmfBytes& record(uint16_t function, const std::vector<uint16_t>& parameters);
    // Words as they stand, sizes and all, for malformed records.
    WmfBytes& raw(std::initializer_list<uint16_t> words);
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
    // The frame in hundredths of a millimetre; the reference device 1000 by 1000 pixels of
    // 0.25 mm, so that one pixel is 25 frame units.
    explicit EmfBytes(int32_t left = 0, int32_t top = 0, int32_t right = 25000,
                      int32_t bottom = 25000, uint16_t handles = 16);
    // A record of this type with these 32-bit words after its type and size.
    EmfBytes& record(uint32_t type, const std::vector<uint32_t>& words);
    // Bytes as they stand, for malformed records.
    EmfBytes& raw(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> bytes(bool withEnd = true) const;

  private:
    std::vector<uint8_t> bytes_;
    uint32_t records_ = 1;
};

// 32-bit words of a float, and of 16-bit pairs (the points of the 16-bit records).
uint32_t floatWord(float value);
uint32_t pair(int low, int high);
// The words of a UTF-16 string, padded to whole words.
std::vector<uint32_t> wideWords(const std::u16string& text);

}  // namespace vectest

#endif
