// platform_playback.cpp: the picture's proportions from a metafile file's headers and records,
// and its playback with PlayMetaFile or PlayEnhMetaFile into a bitmap of the imaging kernel.
#include "common/platform_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/metafile_file.h"

namespace {

// Works out a metafile's proportions from its bytes and plays it through the platform into a
// bitmap. playMetafile whitens the bitmap, makes the system's metafile, fits the proportions from
// pictureProportions into the bitmap with fittedRect and plays into that rectangle; pixelsOf then
// exposes the result as a pixel view. For a Windows metafile both the proportions and the playback
// window come from windowsPlacement, so they agree. The byte readers check no bounds and rely on
// metafileFormat having accepted the bytes, or on a length test beside them.
constexpr size_t kWindowsHeaderBytes = 18;
constexpr uint16_t kSetWindowExtent = 0x020C;
constexpr uint16_t kSetWindowOrigin = 0x020B;
constexpr size_t kEnhancedFrameAt = 24;  // rclFrame in the header record, in 0.01 mm

int16_t signedWord(const std::vector<unsigned char>& b, size_t at) {
    // The cast gives the word its sign: 0xFFF6 reads as -10.
    return static_cast<int16_t>(b[at] | b[at + 1] << 8);
}

int32_t signedDword(const std::vector<unsigned char>& b, size_t at) {
    uint32_t value =
        b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    int32_t result;
    // Copying the bits keeps the sign without converting an out-of-range value.
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// The parameters of the first record of this function, read over the record chain until the
// end record or a record that does not fit; false when there is none.
bool firstRecord(const std::vector<unsigned char>& b, size_t start, uint16_t function,
                 int16_t* first, int16_t* second) {
    size_t offset = start + kWindowsHeaderBytes;
    // The first test keeps the unsigned subtraction from wrapping; 6 bytes hold a record's size
    // and its function.
    while (offset <= b.size() && b.size() - offset >= 6) {
        const auto words = static_cast<uint32_t>(signedDword(b, offset));
        const auto found = static_cast<uint16_t>(signedWord(b, offset + 4));
        // Sizes count 16-bit words. Fewer than 3 cannot hold the record's own head, and 0 would
        // keep the loop in place for ever. Halving the bytes left, rather than doubling `words`,
        // avoids an overflow. Function 0 is the end record.
        if (words < 3 || words > (b.size() - offset) / 2 || found == 0) return false;
        // Three words of head and two parameters make 5 words, or 10 bytes, so both reads below
        // stay inside the record. A shorter record of the same function is passed over.
        if (found == function && words >= 5) {
            *first = signedWord(b, offset + 6);
            *second = signedWord(b, offset + 8);
            return true;
        }
        offset += size_t{words} * 2;
    }
    return false;
}

struct WindowsPlacement {
    bool placeable = false;
    POINT origin = {0, 0};
    SIZE extent = {0, 0};  // as signed as the file gives it
};

// The window a Windows metafile is played through: the placeable header's box, else the first
// window origin and extent of its records.
WindowsPlacement windowsPlacement(const std::vector<unsigned char>& b, size_t start) {
    WindowsPlacement placement;
    // A start above 0 means a placeable header, whose box lies in bytes 6 to 13.
    if (start > 0) {
        const int16_t left = signedWord(b, 6), top = signedWord(b, 8);
        const int16_t right = signedWord(b, 10), bottom = signedWord(b, 12);
        // A box without width or height says nothing about the picture, so the records are asked
        // instead.
        if (right != left && bottom != top) {
            placement.placeable = true;
            placement.origin = POINT{left, top};
            // The subtraction is done in int, so even -32768 to 32767 gives 65535 without
            // wrapping.
            placement.extent = SIZE{right - left, bottom - top};
            return placement;
        }
    }
    int16_t y = 0, x = 0;  // both records give y before x
    if (firstRecord(b, start, kSetWindowExtent, &y, &x)) placement.extent = SIZE{x, y};
    if (firstRecord(b, start, kSetWindowOrigin, &y, &x)) placement.origin = POINT{x, y};
    return placement;
}

void fillWhite(HDC dc, const IkBitmap& bitmap) {
    RECT all = {0, 0, bitmap.width, bitmap.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void playWindows(HDC dc, HMETAFILE metafile, const WindowsPlacement& placement,
                 const RECT& target) {
    // Without a usable extent the mapping is left to the records alone.
    if (placement.extent.cx != 0 && placement.extent.cy != 0) {
        // The records' own window and viewport calls, where they make them, take over from these.
        SetMapMode(dc, MM_ANISOTROPIC);
        // The mapping mode is set before the extents because the fixed modes ignore extent calls.
        SetWindowOrgEx(dc, placement.origin.x, placement.origin.y, nullptr);
        SetWindowExtEx(dc, std::abs(placement.extent.cx), std::abs(placement.extent.cy), nullptr);
        SetViewportOrgEx(dc, target.left, target.top, nullptr);
        SetViewportExtEx(dc, target.right - target.left, target.bottom - target.top, nullptr);
    }
    PlayMetaFile(dc, metafile);
}

}  // namespace

PictureProportions pictureProportions(const std::vector<unsigned char>& bytes) {
    PictureProportions proportions;
    size_t start = 0;
    switch (metafileFormat(bytes, &start)) {
        case MetafileFormat::windows: {
            const WindowsPlacement placement = windowsPlacement(bytes, start);
            // A zero side gives no ratio, so the proportions stay as constructed.
            if (placement.extent.cx == 0 || placement.extent.cy == 0) break;
            proportions.source = placement.placeable ? ProportionsSource::placeableBox
                                                     : ProportionsSource::windowExtent;
            proportions.width = std::abs(placement.extent.cx);
            proportions.height = std::abs(placement.extent.cy);
            break;
        }
        case MetafileFormat::enhanced: {
            // The difference of two 32-bit values may need more than 32 bits: from -2000000000 to
            // 2000000000 is 4000000000, which the test below turns away before the narrowing
            // casts.
            const int64_t width = int64_t{signedDword(bytes, kEnhancedFrameAt + 8)} -
                                  signedDword(bytes, kEnhancedFrameAt);
            const int64_t height = int64_t{signedDword(bytes, kEnhancedFrameAt + 12)} -
                                   signedDword(bytes, kEnhancedFrameAt + 4);
            if (width == 0 || height == 0 || std::abs(width) > INT32_MAX ||
                std::abs(height) > INT32_MAX) {
                break;
            }
            proportions.source = ProportionsSource::headerFrame;
            proportions.width = static_cast<int32_t>(std::abs(width));
            proportions.height = static_cast<int32_t>(std::abs(height));
            break;
        }
        case MetafileFormat::unknown:
            break;
    }
    return proportions;
}

RECT fittedRect(int32_t width, int32_t height, int32_t intoWidth, int32_t intoHeight) {
    // Unknown proportions fill the whole area.
    if (width <= 0 || height <= 0) return RECT{0, 0, intoWidth, intoHeight};
    // The smaller ratio lets both sides fit. For 200 x 100 into 100 x 100 the ratios are 0.5 and
    // 1, so the picture becomes 100 x 50 and is centred at (0, 25)-(100, 75).
    const double scale =
        std::min(static_cast<double>(intoWidth) / width, static_cast<double>(intoHeight) / height);
    // A very flat or narrow picture could round to 0 on one side; it keeps at least one pixel.
    const auto fittedWidth = std::max(1L, std::lround(width * scale));
    const auto fittedHeight = std::max(1L, std::lround(height * scale));
    const LONG left = (intoWidth - fittedWidth) / 2;
    const LONG top = (intoHeight - fittedHeight) / 2;
    return RECT{left, top, left + fittedWidth, top + fittedHeight};
}

bool playMetafile(const std::vector<unsigned char>& bytes, IkBitmap* bitmap) {
    HDC dc = IkOpenBitmapDC(bitmap);
    if (dc == nullptr) return false;
    // Done before the bytes are examined, so spots the picture leaves unpainted are white, which
    // isInk does not count, and the bitmap is blank when no metafile can be made.
    fillWhite(dc, *bitmap);
    LoadedMetafile metafile;
    std::string error;
    const bool made = metafileFromBytes(bytes, "bytes", &metafile, &error);
    if (made) {
        const PictureProportions proportions = pictureProportions(bytes);
        const RECT target =
            fittedRect(proportions.width, proportions.height, bitmap->width, bitmap->height);
        // Records may change the mapping, the clipping and the selected objects; the saved state
        // is brought back before the context is released.
        const int saved = SaveDC(dc);
        if (metafile.enhanced != nullptr) {
            PlayEnhMetaFile(dc, metafile.enhanced, &target);
        } else {
            size_t start = 0;
            // Run again for the start of the records, which windowsPlacement needs to tell whether
            // a placeable header is there.
            metafileFormat(bytes, &start);
            playWindows(dc, metafile.windows, windowsPlacement(bytes, start), target);
        }
        RestoreDC(dc, saved);
    }
    IkReleaseBitmapDC(dc);
    // Tells whether the system made a metafile of the bytes; the results of the play calls are not
    // looked at.
    return made;
}

fidelity::PixelView pixelsOf(const IkBitmap& bitmap) {
    fidelity::PixelView view;
    // The view borrows the bitmap's memory, so the bitmap must outlive it.
    view.pixels = static_cast<const uint32_t*>(bitmap.bits);
    view.width = bitmap.width;
    view.height = bitmap.height;
    // Rows are measured in bytes here but in pixels in the view, at 4 bytes each, so the bitmap
    // has to be a 32-bit one.
    view.stride = bitmap.bytesPerLine / 4;
    return view;
}
