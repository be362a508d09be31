// options.cpp: long options, each either "--name value" or "--name=value". Every value is
// checked here, before anything is read or written.
#include "kovec_render/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns the words of the command line into a RenderOptions and refuses the first one it cannot
// use. parseOptions walks the words once: it splits off a name and a value, sets switches at once,
// asks takesValue whether a value belongs to the name, and passes number and colour values to the
// converters, which return false on bad text. checkFolderModes then judges the combination, which
// needs the whole line and so cannot run earlier. Fields are filled as the words are read, so
// after a false return the options may be half set.
bool toInt(const std::string& text, int32_t lo, int32_t hi, int32_t* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports a number too large for long through errno and does not clear it on success,
    // so it is reset first.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end pointer must have reached the terminator, so "12px" fails at the p; text without
    // digits leaves it at the start and fails too. The value is written only after this check, so
    // a refused text leaves the caller's variable as it was.
    if (errno != 0 || *end != 0 || v < lo || v > hi) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

bool toFloat(const std::string& text, float lo, float hi, float* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(text.c_str(), &end);
    // The range test is a negated "inside" because strtof accepts "nan": both comparisons are
    // false for it, so it is refused, whereas v < lo || v > hi would let it through.
    if (errno != 0 || *end != 0 || !(v >= lo && v <= hi)) return false;
    *value = v;
    return true;
}

// Splits "a,b,c" (or "WxH" with separator 'x') into exactly `count` integer parts.
bool toInts(const std::string& text, char separator, size_t count, int32_t lo, int32_t hi,
            std::vector<int32_t>* values) {
    values->clear();
    size_t start = 0;
    while (true) {
        // For "800x600" the first separator is at 3, giving "800"; start moves to 4, no further
        // separator is found, and the rest, "600", ends the loop with two parts. An empty part, as
        // in "800x" or "1,,2", is refused by toInt.
        size_t at = text.find(separator, start);
        int32_t v;
        if (!toInt(text.substr(start, at == std::string::npos ? std::string::npos : at - start), lo,
                   hi, &v)) {
            return false;
        }
        values->push_back(v);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // Too many parts are noticed here as well as too few: "1,2,3" for a count of 2 converts but
    // returns false. Callers index the list up to count - 1 after a true return.
    return values->size() == count;
}

bool toColor(std::string text, COLORREF* color) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return false;
    // strtoul would also take a sign, blanks or a 0x prefix, so the characters are checked
    // beforehand. Six hex digits fit in 24 bits, which is why its result needs no error check.
    for (char c : text) {
        if (!std::strchr("0123456789abcdefABCDEF", c)) return false;
    }
    // 1a2b3c gives 26, 43 and 60 for red, green and blue. RGB puts red in the lowest byte, the
    // reverse of the text's order, so the number cannot be stored as it is.
    unsigned long v = std::strtoul(text.c_str(), nullptr, 16);
    *color = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

// Every option that is not a switch takes one value, given as "--name=value" or as the next word.
bool takesValue(const std::string& name) {
    // A name listed here also needs a branch in parseOptions, which would otherwise refuse it as
    // unknown after taking its value.
    static const char* const names[] = {
        "--output",     "-o",     "--emf",    "--wmf",       "--svg",        "--size",
        "--background", "--turn", "--tilt",   "--zoom",      "--rotate",     "--scale",
        "--pan",        "--view", "--engine", "--select-at", "--select-rect"};
    static const char* const folderNames[] = {"--batch", "--out", "--format", "--gallery"};
    for (const char* known : names) {
        if (name == known) return true;
    }
    for (const char* known : folderNames) {
        if (name == known) return true;
    }
    return false;
}

// The folder modes take the image and view options (the gallery not even those: it shows every
// file as the fidelity score measures it); a single file's outputs, the selection and the object
// listing have no meaning there.
bool checkFolderModes(const RenderOptions& o, std::string* error) {
    const bool batch = !o.batchInput.empty(), gallery = !o.galleryOutput.empty();
    auto refuse = [error](const char* reason) {
        *error = reason;
        return false;
    };
    if (!batch && !gallery) {
        if (!o.batchOutput.empty() || !o.format.empty() || o.recursive)
            return refuse("--out, --format and --recursive go with --batch or --gallery");
        return true;
    }
    if (batch && gallery) return refuse("--batch and --gallery cannot be combined");
    if (!o.png.empty() || !o.svg.empty() || !o.emf.empty() || !o.wmf.empty() || o.selectAt ||
        o.selectRect || o.deleteSelection || o.info) {
        return refuse(
            "-o, --svg, --emf, --wmf, --select-at, --select-rect, --delete and --info do not go "
            "with --batch or --gallery");
    }
    if (batch) {
        if (o.batchOutput.empty()) return refuse("--batch needs --out OUT_DIR");
        if (!o.input.empty()) return refuse("--batch takes its input folder as its own value");
        return true;
    }
    if (o.input.empty())
        return refuse("--gallery needs the folder to show: --gallery OUT_DIR IN_DIR");
    // A default set serves as the yardstick for fields without an unset state: a size, background
    // or engine given explicitly with its default value passes. The optional fields are tested for
    // presence, so even --turn 0 is refused.
    const RenderOptions plain;
    // rotateZ stands for all three rotations, because --rotate sets it in both of its forms.
    if (!o.batchOutput.empty() || !o.format.empty() || o.width != plain.width ||
        o.height != plain.height || o.background != plain.background || o.turn || o.tilt ||
        o.zoom || o.rotateZ || o.scale || o.pan || o.viewMode || o.engine != plain.engine) {
        return refuse("--gallery takes no --out, --format, image or view options");
    }
    return true;
}

}  // namespace

// The defaults and ranges quoted here are plain text, repeated from RenderOptions and from the
// limits in parseOptions, so a change there has to be made here too.
const char* usageText() {
    return "usage: kovec-render [options] [input.wmf | input.emf]\n"
           "       kovec-render --batch IN_DIR --out OUT_DIR [--format png|svg|emf|wmf]\n"
           "                    [--recursive] [image and view options]\n"
           "       kovec-render --gallery OUT_DIR IN_DIR [--recursive]\n"
           "Renders a metafile, or the built-in sample drawing when no input is given.\n"
           "--batch converts every metafile of IN_DIR (and, with --recursive, of the folders\n"
           "below it) into OUT_DIR, keeping the folders. --gallery writes OUT_DIR/index.html:\n"
           "each metafile as the platform plays it, as kovec renders it and as SVG, with its\n"
           "fidelity score.\n"
           "  -o, --output FILE        write the rendering as a PNG image\n"
           "      --emf FILE           export the drawing as an enhanced metafile\n"
           "      --wmf FILE           export the drawing as a Windows metafile\n"
           "      --svg FILE           write the drawing as SVG\n"
           "      --size WxH           image size in pixels (default 800x600)\n"
           "      --background RRGGBB  background colour as hex (default ffffff)\n"
           "      --turn DEG           camera turn about the drawing's z axis\n"
           "      --tilt DEG           camera tilt about the horizontal axis\n"
           "      --zoom PERCENT       camera zoom (scales the drawing; 100 is 1:1)\n"
           "      --rotate Z | X,Y,Z   drawing rotation in degrees\n"
           "      --scale S            drawing scale in x and y (0.001 to 10)\n"
           "      --pan X,Y            pan offset in pixels\n"
           "      --view fit|stretch   keep the aspect ratio (fit) or fill the image (stretch)\n"
           "      --engine 0|1|2       rendering engine: built-in, or engine library 1 or 2\n"
           "      --select-at X,Y      select the object at this pixel (hit test)\n"
           "      --select-rect L,T,R,B  select every object inside this pixel rectangle\n"
           "      --delete             delete the selected objects\n"
           "      --info               also print the import's report and list every object\n"
           "                           with its pixel rectangle\n"
           "      --specified-import   import with Ko_VecConvertFromWMF/EMF, not the faithful\n"
           "                           import of the file's bytes\n"
           "  -h, --help               show this help\n";
}

bool parseOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg, value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            // The first = splits, so --out=a=b yields the value a=b. hasValue is kept apart from
            // value because --emf= supplies an empty value, which must be refused rather than
            // replaced by the next word.
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
        } else if (arg != "-o" && arg != "-h") {
            if (arg.size() > 1 && arg[0] == '-') {
                *error = "unknown option '" + arg + "'";
                return false;
            }
            if (!o->input.empty()) {
                *error = "more than one input file: '" + o->input + "' and '" + arg + "'";
                return false;
            }
            o->input = arg;
            continue;
        }
        auto flag = [&](const char* a, const char* b = nullptr) {
            return name == a || (b != nullptr && name == b);
        };
        if (flag("--help", "-h")) {
            o->help = true;
            continue;
        }
        if (flag("--recursive")) {
            o->recursive = true;
            continue;
        }
        if (flag("--delete")) {
            o->deleteSelection = true;
            continue;
        }
        if (flag("--info")) {
            o->info = true;
            continue;
        }
        if (flag("--specified-import")) {
            o->specifiedImport = true;
            continue;
        }
        // Asked before the next word is consumed, so a mistyped option is reported as unknown and
        // not as one that lacks a value.
        if (!takesValue(name)) {
            *error = "unknown option '" + name + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                *error = "option '" + name + "' needs a value";
                return false;
            }
            // Advancing i keeps the loop from reading the value as a word of its own. The next
            // word is taken whatever it starts with, which lets --pan -5,3 work.
            value = argv[++i];
        }
        auto bad = [&](const char* expected) {
            *error = "bad value '" + value + "' for " + name + " (expected " + expected + ")";
            return false;
        };
        std::vector<int32_t> v;
        int32_t n;
        float f;
        if (flag("--batch") || flag("--out") || flag("--gallery")) {
            if (value.empty()) return bad("a folder");
            (name == "--batch" ? o->batchInput
             : name == "--out" ? o->batchOutput
                               : o->galleryOutput) = value;
        } else if (flag("--format")) {
            if (value != "png" && value != "svg" && value != "emf" && value != "wmf")
                return bad("png, svg, emf or wmf");
            o->format = value;
        } else if (flag("--output", "-o")) {
            if (value.empty()) return bad("a file name");
            o->png = value;
        } else if (flag("--emf")) {
            if (value.empty()) return bad("a file name");
            o->emf = value;
        } else if (flag("--wmf")) {
            if (value.empty()) return bad("a file name");
            o->wmf = value;
        } else if (flag("--svg")) {
            if (value.empty()) return bad("a file name");
            o->svg = value;
        } else if (flag("--size")) {
            if (!toInts(value, 'x', 2, 1, 16384, &v)) return bad("WxH, each 1 to 16384");
            o->width = v[0];
            o->height = v[1];
        } else if (flag("--background")) {
            if (!toColor(value, &o->background)) return bad("six hex digits RRGGBB");
        } else if (flag("--turn")) {
            if (!toInt(value, -100000, 100000, &n)) return bad("whole degrees");
            o->turn = n;
        } else if (flag("--tilt")) {
            if (!toInt(value, -100000, 100000, &n)) return bad("whole degrees");
            o->tilt = n;
        } else if (flag("--zoom")) {
            if (!toInt(value, 1, 1000, &n)) return bad("a percentage from 1 to 1000");
            o->zoom = n;
        } else if (flag("--rotate")) {
            // A single number is tried first and changes rotateZ alone. "10,20,30" fails that test
            // at the first comma and is split below.
            if (toFloat(value, -100000, 100000, &f)) {
                o->rotateZ = f;
            } else {
                float x, y, z;
                // In "10,20,30" a is 2 and b is 5, which cuts out "10", "20" and "30". With fewer
                // than two commas b is npos; a third comma is refused. All three parts must
                // convert before a field is set.
                size_t a = value.find(','), b = a == std::string::npos ? a : value.find(',', a + 1);
                if (b == std::string::npos || value.find(',', b + 1) != std::string::npos ||
                    !toFloat(value.substr(0, a), -100000, 100000, &x) ||
                    !toFloat(value.substr(a + 1, b - a - 1), -100000, 100000, &y) ||
                    !toFloat(value.substr(b + 1), -100000, 100000, &z)) {
                    return bad("Z or X,Y,Z in degrees");
                }
                o->rotateX = x;
                o->rotateY = y;
                o->rotateZ = z;
            }
        } else if (flag("--scale")) {
            if (!toFloat(value, 0.001f, 10.0f, &f)) return bad("a factor from 0.001 to 10");
            o->scale = f;
        } else if (flag("--pan")) {
            if (!toInts(value, ',', 2, -1000000, 1000000, &v)) return bad("X,Y in pixels");
            o->pan = POINT{v[0], v[1]};
        } else if (flag("--view")) {
            if (value == "fit") {
                o->viewMode = 0;
            } else if (value == "stretch") {
                o->viewMode = 1;
            } else {
                return bad("fit or stretch");
            }
        } else if (flag("--engine")) {
            if (!toInt(value, 0, 2, &n)) return bad("0, 1 or 2");
            o->engine = n;
        } else if (flag("--select-at")) {
            if (!toInts(value, ',', 2, -1000000, 1000000, &v)) return bad("X,Y in pixels");
            o->selectAt = POINT{v[0], v[1]};
        } else if (flag("--select-rect")) {
            if (!toInts(value, ',', 4, -1000000, 1000000, &v)) return bad("L,T,R,B in pixels");
            o->selectRect = RECT{v[0], v[1], v[2], v[3]};
        } else {
            *error = "unknown option '" + name + "'";
            return false;
        }
    }
    // Runs after the loop because the options may come in any order: --out may stand before
    // --batch.
    return checkFolderModes(*o, error);
}
