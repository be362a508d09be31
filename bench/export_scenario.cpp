// export_scenario.cpp: Ko_VecConvertToEMF of the render scenario's drawing against
// Ko_VecRealizeDC into a metafile device context alone, the drawing that the export has to
// record in any case: the ratio is the cost of the rest of the export. A second row sets the
// export against drawing into an enhanced metafile device context directly.
#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {

void exportScenario(Report& report) {
    const bool tiny = report.options().tiny;
    VecHandle handle;
    buildLayeredDrawing(&handle, tiny ? kTinyRenderMix : kRenderMix, 1);
    const std::string size = std::to_string(handle.objects.count) + " objects";
    HDC reference = GetDC(nullptr);
    HENHMETAFILE probe = Ko_VecConvertToEMF(reference, &handle);
    if (probe == nullptr) {
        report.unavailable("export", size, "Ko_VecConvertToEMF gave no metafile");
        ReleaseDC(nullptr, reference);
        Ko_VecFree(&handle);
        return;
    }
    const UINT exportedBytes = GetEnhMetaFileBits(probe, 0, nullptr);
    DeleteEnhMetaFile(probe);

    bool allMade = true;
    auto exportRun = [&] {
        Stopwatch watch;
        HENHMETAFILE made = Ko_VecConvertToEMF(reference, &handle);
        double elapsed = watch.elapsedMs();
        allMade = allMade && made != nullptr;
        if (made != nullptr) DeleteEnhMetaFile(made);
        return elapsed;
    };
    UINT recordedBytes = 0;
    Row row;
    row.scenario = "export";
    row.size = size;
    row.goal = 1.2;
    row.timing = measurePair(report.options(), exportRun, [&] {
        Stopwatch watch;
        HDC dc = CreateMetaFileA(nullptr);
        Ko_VecRealizeDC(dc, &handle, 1);
        HMETAFILE recorded = CloseMetaFile(dc);
        double elapsed = watch.elapsedMs();
        allMade = allMade && recorded != nullptr;
        if (recorded != nullptr) {
            recordedBytes = GetMetaFileBitsEx(recorded, 0, nullptr);
            DeleteMetaFile(recorded);
        }
        return elapsed;
    });
    row.note = "vs a Windows metafile DC; EMF " + std::to_string(exportedBytes / 1024) +
               " KB, WMF " + std::to_string(recordedBytes / 1024) + " KB";
    report.add(row);

    Row direct;
    direct.scenario = "export (EMF DC)";
    direct.size = size;
    direct.timing = measurePair(report.options(), exportRun, [&] {
        Stopwatch watch;
        HDC dc = CreateEnhMetaFileA(reference, nullptr, nullptr, nullptr);
        Ko_VecRealizeDC(dc, &handle, 1);
        HENHMETAFILE recorded = CloseEnhMetaFile(dc);
        double elapsed = watch.elapsedMs();
        allMade = allMade && recorded != nullptr;
        if (recorded != nullptr) DeleteEnhMetaFile(recorded);
        return elapsed;
    });
    direct.note = "vs an enhanced metafile DC, for comparison";
    report.add(direct);
    report.check(allMade, "export", "every run made its metafile");
    report.check(exportedBytes > 0 && recordedBytes > 0, "export", "both metafiles hold records");
    ReleaseDC(nullptr, reference);
    Ko_VecFree(&handle);
}

}  // namespace bench
