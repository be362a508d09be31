// progress.h: how far a folder's conversion has come. On a console a bar is drawn again in
// place (files done of all, share, rate, time left and the file at hand), and what goes wrong
// is printed above it as it happens; elsewhere (a file, a pipe) each file gets one plain line
// with the same figures.
#ifndef KOVEC_TOOLS_RENDER_PROGRESS_H
#define KOVEC_TOOLS_RENDER_PROGRESS_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "kovec_render/clock.h"
#include "kovec_render/console.h"

class Progress {
  public:
    // Progress over `total` files on `out`, as a bar when `bar` is set.
    Progress(std::FILE* out, int32_t total, bool bar);

    // The file at hand, shown in the bar.
    void starting(const std::string& name);
    // One file done: `what` says what became of it; a failure is also printed above the bar.
    void finished(const std::string& what, bool failed);
    // Ends the bar's line, before the summary.
    void close();

    double seconds() const;  // since the progress began
    // "3.2 files/s" over the files done so far.
    std::string rate() const;

  private:
    std::string figures() const;  // done of total, rate and time left
    size_t columns() const;       // what a line may fill without wrapping
    void drawBar();
    void writeWhole(const std::string& text);

    std::FILE* out_;
    int32_t total_;
    bool bar_;
    int32_t done_ = 0;
    int32_t width_ = 80;  // the console's columns
    std::string current_;
    double drawnAt_ = 0;  // when the bar was last drawn, in seconds since the start
    Instant started_;
};

#endif
