// progress.cpp: the bar and the plain lines. The bar is cut to the console's width, so that it
// never wraps and each redraw from the start of the line covers the last one.
#include "kovec_render/progress.h"

#include <algorithm>

#include "common/typed_paths.h"

namespace {

constexpr int32_t kBarCells = 24;
// The bar is drawn again at most this often: a console draws slowly, and no eye follows faster.
constexpr double kRedrawSeconds = 0.25;

std::string duration(double seconds) {
    const long total = static_cast<long>(seconds + 0.5);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

}  // namespace

Progress::Progress(std::FILE* out, int32_t total, bool bar)
    : out_(out), total_(total), bar_(bar), started_(now()) {
    const int32_t columns = bar_ ? consoleColumns(out) : 0;
    if (columns > 0) width_ = columns;
}

double Progress::seconds() const {
    return milliseconds(started_, now()) / 1000.0;
}

std::string Progress::rate() const {
    const double elapsed = seconds();
    if (done_ == 0 || elapsed <= 0) return "-- files/s";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f files/s", done_ / elapsed);
    return text;
}

std::string Progress::figures() const {
    const int digits = static_cast<int>(std::to_string(total_).size());
    char count[48];
    std::snprintf(count, sizeof count, "%*d/%d", digits, static_cast<int>(done_),
                  static_cast<int>(total_));
    const double elapsed = seconds();
    // 4 of 20 files in 10 seconds give 2.5 seconds per file and, for the 16 left, 0:40. Before the
    // first file is done there is no average to go by.
    const std::string left =
        done_ == 0 || elapsed <= 0 ? "--:--" : duration(elapsed / done_ * (total_ - done_));
    return std::string(count) + "  " + rate() + "  " + left + " left";
}

size_t Progress::columns() const {
    return static_cast<size_t>(std::max(width_ - 1, 1));
}

void Progress::drawBar() {
    const auto filled = static_cast<size_t>(
        std::clamp(total_ > 0 ? kBarCells * done_ / total_ : kBarCells, 0, kBarCells));
    std::string line = "[";
    line.append(filled, '#');
    line.append(kBarCells - filled, '.');
    line += "] " + figures() + "  " + current_;
    // Padded with blanks, so that a shorter line leaves nothing of a longer one.
    line.resize(columns(), ' ');
    writeWhole("\r" + line);
    drawnAt_ = seconds();
}

void Progress::writeWhole(const std::string& text) {
    writeToConsole(out_, text);
}

void Progress::starting(const std::string& name) {
    current_ = name;
    if (bar_ && (done_ == 0 || seconds() - drawnAt_ >= kRedrawSeconds)) drawBar();
}

void Progress::finished(const std::string& what, bool failed) {
    ++done_;
    current_.clear();
    if (!bar_) {
        std::fprintf(out_, "%s  %s\n", figures().c_str(), asTyped(what).c_str());
        std::fflush(out_);
        return;
    }
    if (failed) {
        std::string line(1, '\r');
        line.append(columns(), ' ').append(1, '\r').append(asTyped(what)).append(1, '\n');
        writeWhole(line);
        drawBar();
    } else if (done_ == total_ || seconds() - drawnAt_ >= kRedrawSeconds) {
        drawBar();
    }
}

void Progress::close() {
    if (bar_) writeWhole("\n");
    std::fflush(out_);
}
