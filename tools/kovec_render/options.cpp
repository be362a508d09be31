// options.cpp: long options, each either "--name value" or "--name=value". Every value is
// checked here, before anything is read or written.
#include "kovec_render/options.h"

#include <cctype>
#include <vector>

#include "common/option_rules.h"
#include "common/option_values.h"

namespace {

// The folder modes take the image and view options (the gallery not even those: it shows every
// file as the fidelity score measures it); a single file's outputs, the selection and the object
// listing have no meaning there.
bool checkFolderModes(const RenderOptions& o, std::string* error) {
    // A folder mode counts as chosen when its folder is not empty. That works because setFile
    // refuses empty values.
    const bool batch = !o.batchInput.empty(), gallery = !o.galleryOutput.empty();
    // Gives false itself, so that each check can set the reason and leave in one statement.
    auto refuse = [error](const char* reason) {
        *error = reason;
        return false;
    };
    // Options that belong to the folder modes are refused for a single file instead of being
    // silently ignored.
    if (!batch && !gallery) {
        if (!o.batchOutput.empty() || !o.format.empty() || o.recursive)
            return refuse("--out, --format and --recursive go with --batch or --gallery");
        return true;
    }
    if (batch && gallery) return refuse("--batch and --gallery cannot be combined");
    // -o has no test of its own: placeOutput has already moved its file into one of these four
    // slots, so "-o a.svg --batch in" is caught through o.svg.
    if (!o.png.empty() || !o.svg.empty() || !o.emf.empty() || !o.wmf.empty() || o.selectAt ||
        o.selectRect || o.deleteSelection || o.info) {
        return refuse(
            "-o, --svg, --emf, --wmf, --select-at, --select-rect, --delete and --info do not go "
            "with --batch or --gallery");
    }
    if (batch) {
        if (o.batchOutput.empty()) return refuse("--batch needs --out OUT_DIR");
        // With --batch the input folder is the option's value, so a loose word on the command line
        // has no use and is refused.
        if (!o.input.empty()) return refuse("--batch takes its input folder as its own value");
        return true;
    }
    // The gallery is the other way round: its option's value is the output folder, and the folder
    // to show arrives as the plain word that takeInput stores.
    if (o.input.empty())
        return refuse("--gallery needs the folder to show: --gallery OUT_DIR IN_DIR");
    // A default-built set of options to compare with, which spares a flag for each option given. A
    // value equal to its default therefore passes unnoticed. rotateZ stands for the whole of
    // --rotate, since both of its forms set it.
    const RenderOptions plain;
    if (!o.batchOutput.empty() || !o.format.empty() || o.width != plain.width ||
        o.height != plain.height || o.background != plain.background || o.turn || o.tilt ||
        o.zoom || o.rotateZ || o.scale || o.pan || o.viewMode || o.engine != plain.engine) {
        return refuse("--gallery takes no --out, --format, image or view options");
    }
    return true;
}

}  // namespace

// This text is kept by hand beside the rules in kOptions: a new option, range or default has to be
// changed in both places.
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
           "  -o, --output FILE        write FILE in the format its extension names: .png (the\n"
           "                           rendering), .svg, .emf or .wmf\n"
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

namespace {

// The file types -o tells apart by the name's extension, and the option that names each.
struct OutputType {
    // In lower case and with its dot, because placeOutput compares it with a lower-cased extension
    // and skips the first character to name the type in its message.
    const char* extension;
    const char* option;
    // A pointer to member, so that one loop can reach the right file name in whichever
    // RenderOptions it is given.
    std::string RenderOptions::*slot;
};
// The .png row names -o because no long option sets a PNG file; the png slot is filled through
// placeOutput alone. A further format needs a row here, and its extension added to the message at
// the end of placeOutput.
const OutputType kOutputTypes[] = {{".png", "-o", &RenderOptions::png},
                                   {".svg", "--svg", &RenderOptions::svg},
                                   {".emf", "--emf", &RenderOptions::emf},
                                   {".wmf", "--wmf", &RenderOptions::wmf}};

// -o FILE: the output the extension names, checked once every option is read so that it may
// stand before or after the option of the same type.
bool placeOutput(const std::string& file, RenderOptions* o, std::string* error) {
    const size_t dot = file.find_last_of('.');
    // Both separators count, since Windows paths may use either.
    const size_t folder = file.find_last_of("\\/");
    // A dot before the last separator belongs to a folder: "out.v2/drawing" has no extension,
    // while "out.v2/drawing.svg" has ".svg".
    std::string extension =
        dot == std::string::npos || (folder != std::string::npos && dot < folder)
            ? ""
            : file.substr(dot);
    // Makes "A.SVG" the same as "a.svg". The cast to unsigned char is needed because tolower is
    // undefined for the negative values that a plain char may hold.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const OutputType& type : kOutputTypes) {
        if (extension != type.extension) continue;
        std::string& slot = o->*type.slot;
        // Two requests for the same type are refused instead of one replacing the other: "-o a.svg
        // --svg b.svg" fails in whichever order they stand, and even when both name the same file.
        if (!slot.empty()) {
            *error = "-o '" + file + "' and " + type.option + " '" + slot + "' both ask for a " +
                     (type.extension + 1) + " file";
            return false;
        }
        slot = file;
        return true;
    }
    *error = "cannot tell the format of '" + file +
             "' from its name (-o takes a name ending in .png, .svg, .emf or .wmf)";
    return false;
}

bool setFile(const std::string& value, std::string* slot) {
    // An empty string in a slot means that the option was not given, so an empty value such as
    // "--svg=" must not be stored as if it were a name.
    if (value.empty()) return false;
    *slot = value;
    return true;
}

// Each rule holds the long name, the short name or nullptr, whether a value follows, what that
// value should look like, and the function that stores it. The function returns false to refuse
// the value; the flags assign true and return it in one expression.
const OptionRule<RenderOptions> kOptions[] = {
    {"--help", "-h", false, nullptr,
     [](const std::string&, RenderOptions* o) { return o->help = true; }},
    {"--recursive", nullptr, false, nullptr,
     [](const std::string&, RenderOptions* o) { return o->recursive = true; }},
    {"--delete", nullptr, false, nullptr,
     [](const std::string&, RenderOptions* o) { return o->deleteSelection = true; }},
    {"--info", nullptr, false, nullptr,
     [](const std::string&, RenderOptions* o) { return o->info = true; }},
    {"--specified-import", nullptr, false, nullptr,
     [](const std::string&, RenderOptions* o) { return o->specifiedImport = true; }},
    {"--batch", nullptr, true, "a folder",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->batchInput); }},
    {"--out", nullptr, true, "a folder",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->batchOutput); }},
    {"--gallery", nullptr, true, "a folder",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->galleryOutput); }},
    {"--format", nullptr, true, "png, svg, emf or wmf",
     [](const std::string& v, RenderOptions* o) {
         // The case matters here, unlike in the extension of an -o file: "PNG" is refused.
         if (v != "png" && v != "svg" && v != "emf" && v != "wmf") return false;
         o->format = v;
         return true;
     }},
    {"--output", "-o", true, "a file name",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->output); }},
    {"--emf", nullptr, true, "a file name",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->emf); }},
    {"--wmf", nullptr, true, "a file name",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->wmf); }},
    {"--svg", nullptr, true, "a file name",
     [](const std::string& v, RenderOptions* o) { return setFile(v, &o->svg); }},
    {"--size", nullptr, true, "WxH, each 1 to 16384",
     [](const std::string& v, RenderOptions* o) {
         std::vector<int32_t> parts;
         // Asks for exactly two numbers split at 'x', so "1024x768" gives 1024 and 768 and both
         // indexes below exist. At the upper limit an image of 4 bytes a pixel takes 16384 * 16384
         // * 4 = 2^30 bytes, which still fits in int32_t.
         if (!toInts(v, 'x', 2, 1, 16384, &parts)) return false;
         o->width = parts[0];
         o->height = parts[1];
         return true;
     }},
    {"--background", nullptr, true, "six hex digits RRGGBB",
     [](const std::string& v, RenderOptions* o) { return toColor(v, &o->background); }},
    {"--turn", nullptr, true, "whole degrees",
     [](const std::string& v, RenderOptions* o) {
         int32_t n;
         // Read into a local first, so that a refused value leaves o->turn as it was. The range
         // goes far past 360, and the angle is passed on without being reduced to one turn.
         if (!toInt(v, -100000, 100000, &n)) return false;
         o->turn = n;
         return true;
     }},
    {"--tilt", nullptr, true, "whole degrees",
     [](const std::string& v, RenderOptions* o) {
         int32_t n;
         if (!toInt(v, -100000, 100000, &n)) return false;
         o->tilt = n;
         return true;
     }},
    {"--zoom", nullptr, true, "a percentage from 1 to 1000",
     [](const std::string& v, RenderOptions* o) {
         int32_t n;
         // The lower limit of 1 keeps out a zoom of 0, which would leave nothing of the drawing.
         if (!toInt(v, 1, 1000, &n)) return false;
         o->zoom = n;
         return true;
     }},
    {"--rotate", nullptr, true, "Z or X,Y,Z in degrees",
     [](const std::string& v, RenderOptions* o) {
         float f;
         // A single number is tried first and turns about z alone; rotateX and rotateY keep what
         // they had. The form with three numbers is reached only because toFloat refuses the text
         // as a whole.
         if (toFloat(v, -100000, 100000, &f)) {
             o->rotateZ = f;
             return true;
         }
         float x, y, z;
         // For "10,20,30" a is 2 and b is 5, so the parts are "10", "20" and "30". Without a first
         // comma b becomes npos as well, since a + 1 would wrap to 0 and start the search again.
         size_t a = v.find(','), b = a == std::string::npos ? a : v.find(',', a + 1);
         // Exactly two commas are accepted. The test for b has to come first: the substr calls
         // after it rely on both positions being real.
         if (b == std::string::npos || v.find(',', b + 1) != std::string::npos ||
             !toFloat(v.substr(0, a), -100000, 100000, &x) ||
             !toFloat(v.substr(a + 1, b - a - 1), -100000, 100000, &y) ||
             !toFloat(v.substr(b + 1), -100000, 100000, &z)) {
             return false;
         }
         // Stored only once all three numbers have been read, so a bad third number does not leave
         // half a rotation behind.
         o->rotateX = x;
         o->rotateY = y;
         o->rotateZ = z;
         return true;
     }},
    {"--scale", nullptr, true, "a factor from 0.001 to 10",
     [](const std::string& v, RenderOptions* o) {
         float f;
         // The range keeps out zero and negative factors, so the scale can neither flatten nor
         // mirror the drawing.
         if (!toFloat(v, 0.001f, 10.0f, &f)) return false;
         o->scale = f;
         return true;
     }},
    {"--pan", nullptr, true, "X,Y in pixels",
     [](const std::string& v, RenderOptions* o) {
         std::vector<int32_t> parts;
         // Negative offsets are allowed, for a pan in either direction: "-20,15" gives x -20 and y
         // 15.
         if (!toInts(v, ',', 2, -1000000, 1000000, &parts)) return false;
         o->pan = POINT{parts[0], parts[1]};
         return true;
     }},
    {"--view", nullptr, true, "fit or stretch",
     [](const std::string& v, RenderOptions* o) {
         if (v != "fit" && v != "stretch") return false;
         // The same numbers as the library's view mode, where main.cpp reads 0 as fit and anything
         // else as stretch.
         o->viewMode = v == "fit" ? 0 : 1;
         return true;
     }},
    {"--engine", nullptr, true, "0, 1 or 2",
     [](const std::string& v, RenderOptions* o) { return toInt(v, 0, 2, &o->engine); }},
    {"--select-at", nullptr, true, "X,Y in pixels",
     [](const std::string& v, RenderOptions* o) {
         std::vector<int32_t> parts;
         if (!toInts(v, ',', 2, -1000000, 1000000, &parts)) return false;
         // The point is not compared with the image size here; one outside the image is accepted.
         o->selectAt = POINT{parts[0], parts[1]};
         return true;
     }},
    {"--select-rect", nullptr, true, "L,T,R,B in pixels",
     [](const std::string& v, RenderOptions* o) {
         std::vector<int32_t> parts;
         if (!toInts(v, ',', 4, -1000000, 1000000, &parts)) return false;
         // The four numbers follow the order of RECT's own members, so "10,20,110,70" is a
         // rectangle 100 wide and 50 high.
         o->selectRect = RECT{parts[0], parts[1], parts[2], parts[3]};
         return true;
     }},
};

// Called for a word that is no option. Whether it names a file, the gallery's folder or something
// out of place depends on the mode, which may be given later on the command line, so
// checkFolderModes decides that afterwards.
bool takeInput(const std::string& word, RenderOptions* o, std::string* error) {
    if (!o->input.empty()) {
        *error = "more than one input file: '" + o->input + "' and '" + word + "'";
        return false;
    }
    o->input = word;
    return true;
}

}  // namespace

// The order matters. All arguments are read first, so that options may stand in any order; then -o
// is sorted into its slot; and only then are the modes checked, as that check looks at the slots.
// The first failure ends the parse with its reason in `error`, and `o` may then be partly filled.
bool parseOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
    if (!parseArguments(argc, argv, kOptions, takeInput, o, error)) return false;
    if (!o->output.empty() && !placeOutput(o->output, o, error)) return false;
    return checkFolderModes(*o, error);
}
