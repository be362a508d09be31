// open_scenario.cpp: opening a metafile file, as a viewer does: Ko_VecImportMetafile of its
// bytes and the first rendering of the drawing (Ko_VecRealizeDC, fitted, background filled)
// into a 800 x 800 DIB section, against the platform's own playback of the same bytes
// (PlayMetaFile or PlayEnhMetaFile, the metafile made from the bytes included) into the same
// bitmap. Over the largest files of the development corpus and a generated Windows metafile of
// 25 000, 50 000 and 100 000 records, whose rows show whether the time grows with the records.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "common/metafile_file.h"
#include "common/platform_playback.h"
#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {
namespace {

constexpr int kImageSize = 800;
constexpr size_t kLargestFiles = 4;  // of each format

struct Input {
    std::string name;
    std::vector<unsigned char> bytes;
    int records;  // 0 for a corpus file
};

// The development corpus beside the source tree: from KOVEC_SOURCE_DIR when set, else from the
// program's own place in build/windows/bin.
std::string corpusDirectory() {
    const char* source = std::getenv("KOVEC_SOURCE_DIR");
    std::string base;
    if (source != nullptr && *source != '\0') {
        base = source;
        if (base[0] == '/') base = "Z:" + base;
        base += "\\..";
    } else {
        char path[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return {};
        base = path;
        base = base.substr(0, base.find_last_of("\\/")) + "\\..\\..\\..\\..";
    }
    return base + "\\shared\\corpus\\dev";
}

// The largest sound files of each format (no "corrupt" in their names).
std::vector<Input> largestCorpusFiles() {
    std::vector<Input> windows, enhanced;
    const std::string directory = corpusDirectory();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    do {
        const std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            name.find("corrupt") != std::string::npos) {
            continue;
        }
        Input input{name, {}, 0};
        std::string error;
        if (!readFile(directory + "\\" + name, &input.bytes, &error)) continue;
        const MetafileFormat format = metafileFormat(input.bytes);
        if (format == MetafileFormat::windows) windows.push_back(std::move(input));
        if (format == MetafileFormat::enhanced) enhanced.push_back(std::move(input));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::vector<Input> chosen;
    for (std::vector<Input>* set : {&windows, &enhanced}) {
        std::sort(set->begin(), set->end(),
                  [](const Input& a, const Input& b) { return a.bytes.size() > b.bytes.size(); });
        for (size_t i = 0; i < set->size() && i < kLargestFiles; ++i) {
            chosen.push_back(std::move((*set)[i]));
        }
    }
    return chosen;
}

int16_t coordinate(Random& random) {
    return static_cast<int16_t>(random.range(0, 20000));
}

// A Windows metafile of about `records` records as drawing programs write them, recorded by the
// platform: a window, then per group a pen and a brush selected, a line, a polygon of five
// corners, a rectangle, an ellipse and a text.
std::vector<unsigned char> generatedMetafile(int records) {
    HDC dc = CreateMetaFileA(nullptr);
    if (dc == nullptr) return {};
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 20000, 20000, nullptr);
    SetBkMode(dc, TRANSPARENT);
    HPEN pens[4];
    HBRUSH brushes[4];
    for (int i = 0; i < 4; ++i) {
        pens[i] = CreatePen(PS_SOLID, 10 * i, RGB(60 * i, 0, 160));
        brushes[i] = CreateSolidBrush(RGB(255, 200 - 40 * i, 50 * i));
    }
    HFONT font = CreateFontA(-300, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, "Arial");
    SelectObject(dc, font);
    Random random(11);
    for (int group = 0; group < records / 10; ++group) {
        SelectObject(dc, pens[group % 4]);
        SelectObject(dc, brushes[group % 4]);
        MoveToEx(dc, coordinate(random), coordinate(random), nullptr);
        LineTo(dc, coordinate(random), coordinate(random));
        POINT corners[5];
        const int16_t x = coordinate(random), y = coordinate(random);
        for (POINT& c : corners) c = POINT{x + random.range(0, 800), y + random.range(0, 800)};
        Polygon(dc, corners, 5);
        const int16_t left = coordinate(random), top = coordinate(random);
        Rectangle(dc, left, top, left + random.range(10, 900), top + random.range(10, 900));
        Ellipse(dc, top, left, top + random.range(10, 900), left + random.range(10, 900));
        TextOutA(dc, coordinate(random), coordinate(random), "open", 4);
    }
    HMETAFILE metafile = CloseMetaFile(dc);
    for (int i = 0; i < 4; ++i) {
        DeleteObject(pens[i]);
        DeleteObject(brushes[i]);
    }
    DeleteObject(font);
    std::vector<unsigned char> bytes;
    if (metafile != nullptr) {
        bytes.resize(GetMetaFileBitsEx(metafile, 0, nullptr));
        GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
        DeleteMetaFile(metafile);
    }
    return bytes;
}

// Ours: import the bytes and draw the drawing, fitted, into the bitmap; the drawing freed after.
// The import's own part of the time is added to `imports`, so that the note can split the two.
double openWithImport(const Input& input, IkBitmap* bitmap, int32_t* result, int32_t* objects,
                      std::vector<double>* imports) {
    HDC dc = IkOpenBitmapDC(bitmap);
    if (dc == nullptr) return 0;
    VecHandle handle;
    Ko_VecInit(&handle);
    Stopwatch watch;
    *result = Ko_VecImportMetafile(&handle, input.bytes.data(),
                                   static_cast<int32_t>(input.bytes.size()), nullptr, nullptr);
    imports->push_back(watch.elapsedMs());
    if (*result == VEC_OK) {
        handle.viewport = RECT{0, 0, bitmap->width, bitmap->height};
        Ko_VecSetBackgroundColor(&handle, RGB(255, 255, 255));
        Ko_VecRealizeDC(dc, &handle, 1);
        GdiFlush();
    }
    const double elapsed = watch.elapsedMs();
    *objects = handle.objects.count;
    if (*result == VEC_OK) Ko_VecFree(&handle);
    IkReleaseBitmapDC(dc);
    return elapsed;
}

double openWithPlatform(const Input& input, IkBitmap* bitmap, bool* played) {
    Stopwatch watch;
    *played = playMetafile(input.bytes, bitmap);
    GdiFlush();
    return watch.elapsedMs();
}

void measure(Report& report, const Input& input, double* previous) {
    IkBitmap bitmap;
    if (!IkBitmapCreate(&bitmap, kImageSize, kImageSize, 32)) {
        report.check(false, "open", "the bitmap can be made");
        return;
    }
    int32_t result = VEC_OK, objects = 0;
    bool played = true;
    std::vector<double> imports;
    Row row;
    row.scenario = "open";
    row.size = input.records > 0 ? std::to_string(input.records) + " records" : input.name;
    row.goal = 1.0;
    row.timing = measurePair(
        report.options(),
        [&] { return openWithImport(input, &bitmap, &result, &objects, &imports); },
        [&] { return openWithPlatform(input, &bitmap, &played); });
    report.check(result == VEC_OK, "open", "the import read " + row.size);
    report.check(played, "open", "the platform played " + row.size);
    // The warm-up run's import is left out with the others' median.
    if (imports.size() > 1) imports.erase(imports.begin());
    const double importMs = summarize(imports).medianMs;
    char note[160];
    std::snprintf(note, sizeof note, "%zu bytes, %d objects; import %.2f ms, rendering %.2f ms",
                  input.bytes.size(), static_cast<int>(objects), importMs,
                  row.timing.ours.medianMs - importMs);
    row.note = note;
    if (input.records > 0 && *previous > 0) {
        char growth[64];
        std::snprintf(growth, sizeof growth, "; x%.2f time for x2 records",
                      row.timing.ours.medianMs / *previous);
        row.note += growth;
    }
    if (input.records > 0) *previous = row.timing.ours.medianMs;
    report.add(row);
    IkBitmapFree(&bitmap);
}

}  // namespace

void openScenario(Report& report) {
    const bool tiny = report.options().tiny;
    std::vector<Input> inputs = largestCorpusFiles();
    if (tiny && inputs.size() > 1) inputs.resize(1);
    double previous = 0;
    for (const Input& input : inputs) measure(report, input, &previous);
    const std::vector<int> sizes =
        tiny ? std::vector<int>{400} : std::vector<int>{25000, 50000, 100000};
    for (int records : sizes) {
        Input input{"generated", generatedMetafile(records), records};
        if (input.bytes.empty()) {
            report.check(false, "open", "the generated metafile can be recorded");
            continue;
        }
        measure(report, input, &previous);
    }
}

}  // namespace bench
