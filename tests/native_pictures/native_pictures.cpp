// native_pictures: the native renderer's pictures, for the measure of native_fidelity.sh and the
// native test of the same pictures. In one process:
//
//   native_pictures DIR
//     each metafile of the development corpus imported from its bytes (Ko_VecImportMetafile,
//     its defaults), the drawing fitted into 800 x 800 and into 2400 x 2400 on white as the
//     fidelity test fits it, and drawn by Ko_VecRenderPixels with hard edges (as GDI draws):
//     DIR/<file>.native.png and DIR/<file>.native-2400.png. The drawing of every kind side by
//     side and each kind alone, laid out as the Windows program lays them out:
//     DIR/kinds.native.png and DIR/kind-<name>.native.png. DIR/native.txt says what became of
//     each (picture_set.h).
//   native_pictures DIR --first-size
//     the same at 800 x 800 only: the sanitizers' build, where 2400 x 2400 takes minutes.
//
// The corpus is found beside the source tree that KOVEC_SOURCE_DIR names. Exit codes: 0 done (a
// file that the import refuses or that the renderer fails on is listed so), 1 the library kept a
// block of the imaging kernel, a file could not be read or written, or there is no corpus; 2 bad
// arguments.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/kinds_drawing.h"
#include "common/png_writer.h"
#include "kovec.h"
#include "native_pictures/picture_set.h"

namespace {

namespace fs = std::filesystem;

bool hasMetafileName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.size() > 4 && (name.ends_with(".wmf") || name.ends_with(".emf"));
}

// The corpus's metafiles by name, in the order the Windows program lists them; a working tree
// checked out deeper finds the corpus further up.
std::vector<fs::path> corpusFiles() {
    const char* source = std::getenv("KOVEC_SOURCE_DIR");
    if (source == nullptr || *source == '\0') return {};
    fs::path up = source;
    for (int level = 0; level < 4; ++level) {
        up /= "..";
        const fs::path dir = up / "shared" / "corpus" / "dev";
        std::error_code error;
        if (!fs::is_directory(dir, error)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
            if (entry.is_regular_file() && hasMetafileName(entry.path().filename().string()))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
            return a.filename().string() < b.filename().string();
        });
        if (!files.empty()) return files;
    }
    return {};
}

bool readBytes(const fs::path& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out.good() && !bytes.empty()) return true;
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
}

// The renderer's premultiplied B, G, R, A pixels as the PNG encoder's straight R, G, B, A.
std::vector<unsigned char> straightRgba(const std::vector<uint32_t>& pixels) {
    std::vector<unsigned char> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        const unsigned a = p >> 24;
        auto straight = [a](unsigned c) {
            return static_cast<unsigned char>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
        };
        rgba[4 * i] = straight(p >> 16 & 0xFF);
        rgba[4 * i + 1] = straight(p >> 8 & 0xFF);
        rgba[4 * i + 2] = straight(p & 0xFF);
        rgba[4 * i + 3] = static_cast<unsigned char>(a);
    }
    return rgba;
}

// What became of one picture: "drawn", or "failed <result>" with no picture written.
struct Drawn {
    int32_t result = VEC_OK;
    bool written = true;  // false when the picture could not be written
};

// The drawing on white, width x height, with hard edges, written to `path`.
Drawn drawInto(VecHandle* handle, int32_t width, int32_t height, const fs::path& path) {
    Ko_VecSetBackgroundColor(handle, RGB(255, 255, 255));
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    Drawn drawn;
    drawn.result = Ko_VecRenderPixels(handle, pixels.data(), width, height, 4 * width,
                                      VEC_NATIVE_FILL_BACKGROUND);
    if (drawn.result == VEC_OK)
        drawn.written = writeBytes(path, encodePngRgba(straightRgba(pixels).data(), width, height));
    return drawn;
}

std::string statusText(const Drawn& drawn) {
    return drawn.result == VEC_OK ? "drawn" : "failed " + std::to_string(drawn.result);
}

// One corpus file at every size; its line of the list, or empty when a picture could not be
// written.
std::string drawCorpusFile(const fs::path& file, const fs::path& dir, size_t sizes, bool* ok) {
    const std::string name = file.filename().string();
    std::vector<unsigned char> bytes;
    if (!readBytes(file, &bytes)) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        *ok = false;
        return {};
    }
    VecHandle drawing;
    Ko_VecInit(&drawing);
    std::string status = "refused";
    if (Ko_VecImportMetafile(&drawing, bytes.data(), static_cast<int32_t>(bytes.size()), nullptr,
                             nullptr) == VEC_OK) {
        status = "drawn";
        for (size_t size = 0; size < sizes; ++size) {
            const int32_t side = picture_set::kSizes[size];
            // The fidelity test's fit: the viewport of the picture, the drawing as large as fits.
            drawing.viewport = RECT{0, 0, side, side};
            Ko_VecSetViewMode(&drawing, VEC_SIZE_FIT);
            const Drawn drawn = drawInto(&drawing, side, side,
                                         dir / picture_set::pictureName(name, "native", size));
            *ok = *ok && drawn.written;
            if (drawn.result != VEC_OK) {
                status = statusText(drawn);
                break;
            }
        }
    }
    Ko_VecFree(&drawing);
    return name + '\t' + status + '\n';
}

// The drawing of one kind (or of all) as the Windows program draws it for the GDI renderer.
std::string drawKinds(int32_t kind, const fs::path& dir, bool* ok) {
    const bool all = kind == kAllKinds;
    const std::string name = all ? "kinds" : std::string("kind-") + kindName(kind);
    const int32_t width = all ? picture_set::kKindsWidth : picture_set::kKindWidth;
    const int32_t height = all ? picture_set::kKindsHeight : picture_set::kKindHeight;
    VecHandle drawing;
    Ko_VecInit(&drawing);
    std::string status = "failed to build";
    if (buildKindsDrawing(&drawing, kind) == VEC_OK) {
        drawing.viewport = RECT{0, 0, width, height};
        const Drawn drawn =
            drawInto(&drawing, width, height, dir / picture_set::pictureName(name, "native", 0));
        *ok = *ok && drawn.written;
        status = statusText(drawn);
    }
    Ko_VecFree(&drawing);
    return name + '\t' + status + '\n';
}

int drawAll(const fs::path& dir, size_t sizes) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty()) {
        const char* source = std::getenv("KOVEC_SOURCE_DIR");
        std::fprintf(stderr, "no corpus beside KOVEC_SOURCE_DIR ('%s')\n", source ? source : "");
        return 1;
    }
    std::error_code error;
    fs::create_directories(dir, error);
    bool ok = true;
    int32_t kept = 0, blocks = IkLiveBlocks();
    std::string list;
    // Every picture gives back what it took from the imaging kernel before the next starts.
    auto watch = [&kept, &blocks](const std::string& line) {
        if (IkLiveBlocks() != blocks) {
            std::fprintf(stderr, "the library kept %d blocks after %s", IkLiveBlocks() - blocks,
                         line.c_str());
            ++kept;
            blocks = IkLiveBlocks();
        }
        return line;
    };
    list += watch(drawKinds(kAllKinds, dir, &ok));
    for (int32_t kind = 0; kind < kKindCount; ++kind) list += watch(drawKinds(kind, dir, &ok));
    for (const fs::path& file : files) list += watch(drawCorpusFile(file, dir, sizes, &ok));
    ok = writeBytes(dir / picture_set::kNativeList,
                    std::vector<unsigned char>(list.begin(), list.end())) &&
         ok;
    return ok && kept == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return drawAll(argv[1], picture_set::kSizeCount);
    if (argc == 3 && std::strcmp(argv[2], "--first-size") == 0) return drawAll(argv[1], 1);
    std::fprintf(stderr, "usage: native_pictures DIR [--first-size]\n");
    return 2;
}
