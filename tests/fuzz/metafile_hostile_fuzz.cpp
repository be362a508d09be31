// Fuzz target: the faithful import of valid but hostile metafiles. An input is a short recipe
// that the generator of tests/support/hostile_metafiles.h expands into a file of up to 1 MB that
// repeats and varies record patterns (many resources, deep nesting, huge counts, long texts,
// large poly-polygons, paths of many curves), so that a cost growing faster than the file shows
// as a run past the time or memory limit. What the import promises must hold (import_checks.h),
// and every kernel block is given back.
#include "fuzz/fuzz_support.h"
#include "fuzz/import_checks.h"
#include "support/hostile_metafiles.h"

namespace {

constexpr size_t kLargestFile = size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file = vectest::hostileFromRecipe(data, size, kLargestFile);
    fuzz::KernelBlocks blocks;
    fuzz::ExactBytes bytes(file.data(), file.size());
    fuzz::require(fuzz::import(bytes.data(), bytes.size(),
                               size % 2 == 0 ? 0 : VEC_IMPORT_KEEP_OUTSIDE) == VEC_OK,
                  "a valid file imports");
    return 0;
}
