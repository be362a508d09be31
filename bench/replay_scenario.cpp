// replay_scenario.cpp: Ko_VecRealizeDC of the render scenario's drawing against what a program
// would do without the library: play the drawing's own exported Windows metafile into the same
// DIB section. The metafile is made once, before the runs. Its window is 800 units square and
// the drawing was recorded in its own 1024-pixel viewport, so a viewport of 800 units plays it
// back at one logical unit per pixel: the same picture at the same size.
#include <cstdio>

#include "sample_drawing.h"
#include "scenarios.h"

namespace bench {

void replayScenario(Report& report) {
    const bool tiny = report.options().tiny;
    VecHandle handle;
    buildLayeredDrawing(&handle, tiny ? kTinyRenderMix : kRenderMix, 1);
    const std::string size = std::to_string(handle.objects.count) + " objects";
    HMETAFILE metafile = Ko_VecConvertToWMF(nullptr, &handle);
    if (metafile == nullptr) {
        report.unavailable("replay", size, "Ko_VecConvertToWMF gave no metafile");
        Ko_VecFree(&handle);
        return;
    }
    UINT metafileBytes = GetMetaFileBitsEx(metafile, 0, nullptr);
    DibTarget ours(kTargetSize, kTargetSize), played(kTargetSize, kTargetSize);
    report.check(ours.valid() && played.valid(), "replay", "DIB sections made");
    if (ours.valid() && played.valid()) {
        Row row;
        row.scenario = "replay";
        row.size = size;
        row.goal = 1.0;
        BOOL playedOk = TRUE;
        row.timing = measurePair(
            report.options(), [&] { return timeRealize(ours, &handle); },
            [&] {
                played.clear(0);
                HDC dc = played.dc();
                int saved = SaveDC(dc);
                SetMapMode(dc, MM_ANISOTROPIC);
                SetViewportOrgEx(dc, 0, 0, nullptr);
                SetViewportExtEx(dc, 800, 800, nullptr);
                Stopwatch watch;
                playedOk = PlayMetaFile(dc, metafile) && playedOk;
                GdiFlush();
                double elapsed = watch.elapsedMs();
                RestoreDC(dc, saved);
                return elapsed;
            });
        report.check(playedOk != 0, "replay", "the metafile plays");
        int drawn = pixelsOtherThan(played, 0x00FFFFFF);
        report.check(drawn > 0 && pixelsOtherThan(ours, 0x00FFFFFF) > 0, "replay",
                     "both sides drew the drawing");
        char note[128];
        std::snprintf(note, sizeof note, "metafile %u KB; %.2f%% of pixels differ",
                      metafileBytes / 1024,
                      100.0 * differingPixels(ours, played) / ours.pixelCount());
        row.note = note;
        report.add(row);
    }
    DeleteMetaFile(metafile);
    Ko_VecFree(&handle);
}

}  // namespace bench
