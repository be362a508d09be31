// Fuzz target: the bitmap decoder. An input is a bitmap as a record carries it: its first byte
// says how the colour table is read (its low bit: palette indices), the next two how many bytes
// of header and table follow (little-endian), and the rest are the bits. A decoded bitmap is
// never larger than its bytes justify, every pixel of it is read, and every kernel block is
// given back.
#include "fuzz/fuzz_support.h"
#include "metafile/dib_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    fuzz::KernelBlocks blocks;
    fuzz::ExactBytes bytes(data + 3, size - 3);
    const uint32_t infoLength = data[1] | data[2] << 8;
    const uint32_t rest = static_cast<uint32_t>(size - 3);
    const uint32_t split = infoLength < rest ? infoLength : rest;
    const vec::Bytes info(bytes.data(), split), bits(bytes.data() + split, rest - split);
    const auto usage = (data[0] & 1) != 0 ? vec::playback::DibUsage::paletteIndices
                                          : vec::playback::DibUsage::rgbColors;
    vec::playback::DibImage image;
    if (vec::playback::decodeDib(info, bits, usage, image) != vec::playback::DibStatus::decoded) {
        fuzz::require(image.pixels() == nullptr, "a refused bitmap holds no pixels");
        return 0;
    }
    const uint64_t pixels = static_cast<uint64_t>(image.width()) * image.height();
    fuzz::require(image.width() > 0 && image.height() > 0, "a decoded bitmap has pixels");
    fuzz::require(pixels <= vec::playback::kRunPixelsPerByte * bits.size(),
                  "no more pixels than the bits justify");
    // Every pixel is read, so that the sanitizer sees the whole block; a pixel left alone is 0.
    bool unset = false;
    for (uint64_t i = 0; i < pixels; ++i) unset = unset || image.pixels()[i] == 0;
    fuzz::require(unset || !image.unsetPixels(), "pixels said to be left alone are 0");
    return 0;
}
