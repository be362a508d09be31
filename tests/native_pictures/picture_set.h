// picture_set.h: what the native renderer's pictures and the Windows pictures they are measured
// against have in common: their sizes and their file names. The native program
// (native_pictures) writes the native renderer's pictures; the Windows program (native_probe),
// under Wine, writes the platform's playback and the GDI renderer's pictures of the same
// drawings and scores the first against the others.
#ifndef KOVEC_TESTS_NATIVE_PICTURES_PICTURE_SET_H
#define KOVEC_TESTS_NATIVE_PICTURES_PICTURE_SET_H

#include <cstdint>
#include <string>

namespace picture_set {

// Each corpus file is fitted into a square of each size, as the fidelity test fits it.
constexpr int32_t kSizes[] = {800, 2400};
constexpr size_t kSizeCount = sizeof kSizes / sizeof kSizes[0];

// The drawing of every kind side by side, and each kind alone.
constexpr int32_t kKindsWidth = 1040, kKindsHeight = 250;
constexpr int32_t kKindWidth = 400, kKindHeight = 240;

// "<name>.<what>.png" at the first size, "<name>.<what>-2400.png" at the second: what is
// "native", "gdi" or "reference".
inline std::string pictureName(const std::string& name, const char* what, size_t size) {
    std::string file = name + "." + what;
    if (size != 0) file.append("-").append(std::to_string(kSizes[size]));
    return file + ".png";
}

// The native program's list of what it made of each file, one line each: the name, a tab, and
// "drawn", "refused" (the import refused the file) or "failed <result>" (the renderer did).
constexpr const char* kNativeList = "native.txt";

}  // namespace picture_set

#endif
