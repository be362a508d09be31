// convert_run.h: kovec-convert run as a user runs it, the scratch folders it works in, the small
// metafiles it is given and what it wrote read back.
#ifndef KOVEC_TESTS_CONVERT_RUN_H
#define KOVEC_TESTS_CONVERT_RUN_H

#include <string>
#include <vector>

struct ConvertRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs kovec-convert with the words given (each passed as it is) in `folder` and waits; with
// `terminal`, on a terminal of its own (what it writes there lands in `out`).
ConvertRun runConvert(const std::vector<std::string>& words, const std::string& folder,
                      bool terminal = false);

// A folder of its own for one test, removed with everything in it at the end.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file (making its folders), relative to the scratch folder.
    void write(const std::string& name, const std::string& bytes) const;

  private:
    std::string path_;
};

bool exists(const std::string& path);
std::string readWhole(const std::string& path);

// A Windows metafile of 400 x 200 logical units: a red rectangle over its left half and a blue
// one over its right half, on nothing.
std::string twoRectangles();
// An enhanced metafile of 300 x 300 device units holding one rectangle.
std::string oneRectangleEmf();
// A Windows metafile whose header is sound and whose one record runs past the end of the file.
std::string truncatedMetafile();

// True when the native renderer draws (it answers for an empty drawing): the pictures of PNG
// and PDF are checked only then.
bool rendererDraws();

// An SVG file's root element as an XML parser reads it: its width and height, empty when the
// file is no well-formed SVG.
struct SvgRoot {
    std::string width, height;
    int rects = 0;  // rectangles at the top of the document (the background among them)
};
SvgRoot parseSvg(const std::string& path);

#endif
