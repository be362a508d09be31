// metafile_import.cpp: Ko_VecImportMetafile and Ko_VecImportMetafileFile, the faithful import
// of a metafile's bytes by the library's own reader. The drawing is built aside and moved into
// the caller's handle only when the whole file has been read, so that a failure leaves the
// handle as it was. Options and reports are read and written only as far as their own size.
#include <cstring>

#include "kernel/kernel.h"
#include "kovec.h"
#include "metafile/painting/import_builder.h"
#include "metafile/playback/text_measure.h"
#include "metafile/reader/metafile_reading.h"
#include "metafile/reader/record_tally.h"

namespace vec::playback {
namespace {

constexpr int32_t kSeekStart = 0;
constexpr int32_t kSeekCurrent = 1;
constexpr int32_t kSeekEnd = 2;
// Stands in for a view side the caller left at zero, gave as negative or did not reach with its
// record's size.
constexpr double kDefaultView = 800;

// The caller's options as far as its record goes; the rest keep their defaults.
VecImportOptions optionsOf(const VecImportOptions* given) {
    VecImportOptions options;
    std::memset(&options, 0, sizeof options);
    // A record of 8 bytes has just those 8 copied and the rest stays zero; a longer record than
    // ours is cut to the fields known here.
    if (given != nullptr && given->size > 0) {
        const size_t bytes = static_cast<size_t>(given->size) < sizeof options
                                 ? static_cast<size_t>(given->size)
                                 : sizeof options;
        std::memcpy(&options, given, bytes);
    }
    // The copy brought in the caller's size, so it is set again to that of the full record now
    // held.
    options.size = static_cast<int32_t>(sizeof options);
    return options;
}

// Builds a full report aside, then copies out no more than the caller's size allows. A null report
// or one without a positive size is left alone.
void fillReport(VecImportReport* report, const ReadResult& result, const RecordTally& tally,
                const ReadSettings& settings) {
    if (report == nullptr || report->size <= 0) return;
    VecImportReport full;
    std::memset(&full, 0, sizeof full);
    // Keeps the caller's own size, so the copy back does not change that field.
    full.size = report->size;
    full.format = result.format;
    full.records = static_cast<int32_t>(tally.records());
    full.exact = static_cast<int32_t>(tally.exact());
    full.approximated = static_cast<int32_t>(tally.approximated());
    full.passedOver = static_cast<int32_t>(tally.passedOver());
    full.malformed = static_cast<int32_t>(tally.malformed());
    full.overBudget = static_cast<int32_t>(tally.overBudget());
    TypeCount most[VEC_REPORT_TYPES];
    const uint32_t found = tally.mostPassedOver(most, VEC_REPORT_TYPES);
    // Entries past the found ones stay zero from the memset.
    for (uint32_t i = 0; i < found; ++i) {
        full.passedOverTypes[i].type = static_cast<int32_t>(most[i].type);
        full.passedOverTypes[i].count = static_cast<int32_t>(most[i].count);
    }
    full.frameKind = static_cast<int32_t>(result.frameKind);
    full.frame = RECT{result.frame[0], result.frame[1], result.frame[2], result.frame[3]};
    if (result.frameKind != FrameKind::none) {
        // Widened to double before subtracting, since the difference of two extreme 32-bit edges
        // would overflow an int32_t. A mirrored frame gives a negative side, which the fitting
        // takes by its absolute value.
        const double width = static_cast<double>(result.frame[2]) - result.frame[0];
        const double height = static_cast<double>(result.frame[3]) - result.frame[1];
        // The two roundings can differ: a 1000 by 334 frame in an 800 by 800 view scales by 0.8 to
        // 800 by 267.2, which pictureSize makes 800 by 267 and fittedSize, keeping sides even, 800
        // by 268.
        const Point view = settings.furtherKinds && result.format != VEC_FORMAT_EMF
                               ? pictureSize(settings, width, height)
                               : fittedSize(settings, width, height);
        full.viewWidth = static_cast<float>(view.x);
        full.viewHeight = static_cast<float>(view.y);
    }
    const size_t bytes = static_cast<size_t>(report->size) < sizeof full
                             ? static_cast<size_t>(report->size)
                             : sizeof full;
    std::memcpy(report, &full, bytes);
}

// Both entry points end here. The report is filled whatever the status, so a failed import still
// tells what was counted before it stopped.
int32_t importBytes(VecHandle* handle, const uint8_t* data, uint32_t size,
                    const VecImportOptions* given, VecImportReport* report) {
    const VecImportOptions options = optionsOf(given);
    ReadSettings settings;
    settings.viewWidth = options.viewWidth > 0 ? options.viewWidth : kDefaultView;
    settings.viewHeight = options.viewHeight > 0 ? options.viewHeight : kDefaultView;
    // Each flag turns something off, so a flags word of zero, as with null options, leaves all
    // three settings on.
    settings.markFrame = (options.flags & VEC_IMPORT_NO_FRAME) == 0;
    settings.clipToView = (options.flags & VEC_IMPORT_KEEP_OUTSIDE) == 0;
    settings.furtherKinds = (options.flags & VEC_IMPORT_SPECIFIED_KINDS) == 0;
    // Room on the stack for the text measure, which must outlive the reading that uses it through
    // settings.
    alignas(8) unsigned char storage[kMeasureStorage];
    settings.measure = deviceTextMeasure(options.referenceDC, storage);

    ReadResult result;
    RecordTally tally;
    {
        ImportBuilder builder;
        const Bytes bytes(data, size);
        // Whatever lacks the enhanced signature, even empty input, goes to the Windows metafile
        // reader, which decides its status.
        result = looksEnhanced(bytes) ? readEnhancedMetafile(bytes, settings, builder, tally)
                                      : readWindowsMetafile(bytes, settings, builder, tally);
        // The only step that touches the caller's handle; on any other status the builder is
        // dropped with its partial drawing.
        if (result.status == VEC_OK) builder.moveInto(handle);
    }
    // The measure lives in storage, so its destructor is called by hand and nothing is deleted.
    // The builder's scope has closed by now.
    if (settings.measure != nullptr) settings.measure->~TextMeasure();
    fillReport(report, result, tally, settings);
    return result.status;
}

// The rest of the file from its position, in one block of the kernel's; short reads are read
// on until the file ends. VEC_ERR_READ when the file cannot be sized or read to its end.
int32_t readRest(int32_t file, uint8_t** data, uint32_t* size) {
    const int32_t start = IkSeek(file, 0, kSeekCurrent);
    const int32_t end = IkSeek(file, 0, kSeekEnd);
    // An end of -1 is caught by end < start. The position is put back before reading: from 100 in
    // a file of 1100 bytes, 1000 are read.
    if (start < 0 || end < start || IkSeek(file, start, kSeekStart) != start) return VEC_ERR_READ;
    const uint32_t length = static_cast<uint32_t>(end - start);
    // Nothing left to read is an error here, while Ko_VecImportMetafile passes a size of zero on
    // to the reader.
    if (length == 0) return VEC_ERR_READ;
    auto* block = static_cast<uint8_t*>(vecAllocateBytes(length));
    if (block == nullptr) return VEC_ERR_FAILURE;
    uint32_t got = 0;
    while (got < length) {
        // Both positions are non-negative int32_t values, so the remaining length fits the cast.
        const int32_t n = IkRead(file, block + got, static_cast<int32_t>(length - got));
        // The file ended or failed before the measured length; the block is released here because
        // the caller receives it only on success.
        if (n <= 0) {
            vecReleaseBlock(block);
            return VEC_ERR_READ;
        }
        got += static_cast<uint32_t>(n);
    }
    *data = block;
    *size = length;
    return VEC_OK;
}

}  // namespace
}  // namespace vec::playback

extern "C" {

int32_t VEC_STDCALL Ko_VecImportMetafile(VecHandle* handle, const void* bytes, int32_t size,
                                         const VecImportOptions* options, VecImportReport* report) {
    // Null bytes are accepted only together with a size of zero.
    if (handle == nullptr || size < 0 || (bytes == nullptr && size != 0)) return VEC_ERR_PARAM;
    return vec::playback::importBytes(handle, static_cast<const uint8_t*>(bytes),
                                      static_cast<uint32_t>(size), options, report);
}

int32_t VEC_STDCALL Ko_VecImportMetafileFile(VecHandle* handle, int32_t file,
                                             const VecImportOptions* options,
                                             VecImportReport* report) {
    if (handle == nullptr || file < 0) return VEC_ERR_PARAM;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    const int32_t read = vec::playback::readRest(file, &data, &size);
    // The report is not written when the file could not be read.
    if (read != VEC_OK) return read;
    const int32_t result = vec::playback::importBytes(handle, data, size, options, report);
    // Released whether or not the import succeeded, so the drawing must not keep pointers into
    // these bytes. The file itself stays open, for the caller to close.
    vec::vecReleaseBlock(data);
    return result;
}

}  // extern "C"
