// Fuzz target: the faithful import of a metafile's bytes, the library's own reader. Each input is
// imported as it is, with the defaults or (odd lengths) keeping what lies outside the view, up to
// 1 MB of it, so that costs growing with a file's records show. What the import promises must
// hold (import_checks.h), and every kernel block is given back.
#include "fuzz/fuzz_support.h"
#include "fuzz/import_checks.h"

namespace {

constexpr size_t kLongest = size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::KernelBlocks blocks;
    fuzz::ExactBytes bytes(data, size < kLongest ? size : kLongest);
    fuzz::import(bytes.data(), bytes.size(), size % 2 == 0 ? 0 : VEC_IMPORT_KEEP_OUTSIDE);
    return 0;
}
