// convert_options.cpp: kovec-convert's options, each checked here before anything is read.
#include "kovec_convert/convert_options.h"

#include <cctype>
#include <vector>

#include "common/option_rules.h"
#include "common/option_values.h"

namespace {

// Turns kovec-convert's command line into a ConvertOptions. Parsing has two stages: parseArguments
// applies the kOptions setters and takeFile word by word, in whatever order the words come, and
// checkModes then judges the finished result, because the mode is known only once all words are
// read. For a single file, checkModes also settles the output format from OUT's name.
constexpr int32_t kLargest = 16384;  // pixels on a side

// Compares against extensionOf, so format names and file extensions stay one vocabulary: "PNG"
// matches, ".png" with its dot does not. The format is left alone when nothing matches.
bool toFormat(std::string name, PictureFormat* format) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (PictureFormat f : {PictureFormat::png, PictureFormat::svg, PictureFormat::pdf}) {
        if (name == extensionOf(f)) {
            *format = f;
            return true;
        }
    }
    return false;
}

// An empty folder is refused because checkModes reads an empty string as "option not given".
bool setFolder(const std::string& value, std::string* slot) {
    if (value.empty()) return false;
    *slot = value;
    return true;
}

// Setters run in command-line order, so a repeated option overwrites its earlier value. Rules
// without a value may leave the expected text null only because their setters return true:
// parseArguments builds its message from that text when a setter fails.
const OptionRule<ConvertOptions> kOptions[] = {
    {"--help", "-h", false, nullptr,
     [](const std::string&, ConvertOptions* o) { return o->help = true; }},
    {"--recursive", nullptr, false, nullptr,
     [](const std::string&, ConvertOptions* o) { return o->recursive = true; }},
    {"--batch", nullptr, true, "a folder",
     [](const std::string& v, ConvertOptions* o) { return setFolder(v, &o->batchInput); }},
    {"--out", nullptr, true, "a folder",
     [](const std::string& v, ConvertOptions* o) { return setFolder(v, &o->batchOutput); }},
    {"--gallery", nullptr, true, "a folder",
     [](const std::string& v, ConvertOptions* o) { return setFolder(v, &o->galleryOutput); }},
    {"--format", nullptr, true, "png, svg or pdf",
     [](const std::string& v, ConvertOptions* o) {
         // The text is kept beside the parsed format because the format alone can't show whether
         // --format was given; checkModes needs to know.
         o->formatName = v;
         return toFormat(v, &o->format);
     }},
    {"--size", nullptr, true, "N or WxH, each 1 to 16384",
     [](const std::string& v, ConvertOptions* o) {
         std::vector<int32_t> parts;
         // Tries a single number first. "640" gives a 640 x 640 box to fit into; "640x480" yields
         // two parts, fails the count of one and is parsed again below as an exact size. The limit
         // in the message above is spelled out, so it must change together with kLargest.
         if (toInts(v, 'x', 1, 1, kLargest, &parts)) {
             o->picture.width = o->picture.height = parts[0];
             o->picture.fitted = true;
             return true;
         }
         if (!toInts(v, 'x', 2, 1, kLargest, &parts)) return false;
         o->picture.width = parts[0];
         o->picture.height = parts[1];
         o->picture.fitted = false;
         return true;
     }},
    {"--dpi", nullptr, true, "dots per inch, 1 to 9600",
     [](const std::string& v, ConvertOptions* o) { return toInt(v, 1, 9600, &o->picture.dpi); }},
    {"--background", nullptr, true, "six hex digits RRGGBB, or none",
     [](const std::string& v, ConvertOptions* o) {
         // Assigned on every use, so a later colour cancels an earlier "none".
         o->picture.transparent = v == "none";
         return o->picture.transparent || toColor(v, &o->picture.background);
     }},
    {"--antialias", nullptr, true, "on or off",
     [](const std::string& v, ConvertOptions* o) {
         if (v != "on" && v != "off") return false;
         o->picture.antialias = v == "on";
         return true;
     }},
};

// Fills the slots in order, input before output, so output is set only when input is. checkModes
// relies on this.
bool takeFile(const std::string& word, ConvertOptions* o, std::string* error) {
    if (o->input.empty()) {
        o->input = word;
    } else if (o->output.empty()) {
        o->output = word;
    } else {
        *error = "one input and one output: '" + word + "' is a third file";
        return false;
    }
    return true;
}

// The output's format from its name's extension, in any case.
bool formatFromName(const std::string& file, PictureFormat* format, std::string* error) {
    // A dot counts only after the last slash: in "out.d/page" the dot is at 3 and the slash at 5,
    // so the name has no extension.
    const size_t dot = file.find_last_of('.');
    const size_t folder = file.find_last_of('/');
    const bool hasExtension =
        dot != std::string::npos && (folder == std::string::npos || dot > folder);
    if (hasExtension && toFormat(file.substr(dot + 1), format)) return true;
    *error =
        "cannot tell the format of '" + file + "' from its name (OUT ends in .png, .svg or .pdf)";
    return false;
}

// Picks the mode from which folders were set: batch, gallery or, with neither, a single file. Each
// branch refuses the words and options that belong to another mode. Only the single-file branch
// changes the options, by setting the format.
bool checkModes(ConvertOptions* o, std::string* error) {
    const bool batch = !o->batchInput.empty(), gallery = !o->galleryOutput.empty();
    auto refuse = [error](const std::string& reason) {
        *error = reason;
        return false;
    };
    if (batch && gallery) return refuse("--batch and --gallery cannot be combined");
    if (batch) {
        if (o->batchOutput.empty()) return refuse("--batch needs --out OUT_DIR");
        // Testing the input is enough to catch stray words, since takeFile fills it first.
        if (!o->input.empty())
            return refuse("--batch takes its input folder as its own value, not '" + o->input +
                          "'");
        return true;
    }
    if (gallery) {
        if (o->input.empty())
            return refuse("--gallery needs the folder to show: --gallery OUT_DIR IN_DIR");
        if (!o->output.empty())
            return refuse("--gallery shows one folder, not '" + o->output + "'");
        // Default settings to compare with: a picture option is noticed by its difference from the
        // default, not by its having been given.
        const PictureSettings plain;
        if (!o->batchOutput.empty() || !o->formatName.empty() || o->picture.width != plain.width ||
            o->picture.height != plain.height || o->picture.dpi != plain.dpi ||
            o->picture.transparent || o->picture.background != plain.background)
            return refuse(
                "--gallery shows every file at 800 pixels on white: it takes no --out, --format, "
                "--size, --dpi or --background");
        return true;
    }
    // A single file takes its format from OUT's extension, so --format is refused here rather than
    // allowed to contradict the name.
    if (!o->batchOutput.empty() || !o->formatName.empty() || o->recursive)
        return refuse("--out, --format and --recursive go with --batch or --gallery");
    if (o->input.empty() || o->output.empty())
        return refuse("needs an input and an output: kovec-convert IN OUT");
    return formatFromName(o->output, &o->format, error);
}

}  // namespace

// The spelling used both for recognising formats in toFormat and for naming the batch's output. A
// new format needs a case here as well as an entry in toFormat's list, or it would be called
// "png".
const char* extensionOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::svg:
            return "svg";
        case PictureFormat::pdf:
            return "pdf";
        default:
            return "png";
    }
}

// Help skips checkModes, so "-h" alone succeeds without any files. An unknown option or bad value
// still fails, even beside "-h".
bool parseConvertOptions(int argc, char** argv, ConvertOptions* o, std::string* error) {
    if (!parseArguments(argc, argv, kOptions, takeFile, o, error)) return false;
    return o->help || checkModes(o, error);
}

// One string literal joined from the lines below, so the caller has nothing to free. Option names
// and defaults are written out by hand; a change to kOptions needs the matching change here.
const char* convertUsageText() {
    return "usage: kovec-convert [options] IN OUT\n"
           "       kovec-convert --batch IN_DIR --out OUT_DIR [--format png|svg|pdf]\n"
           "                     [--recursive] [options]\n"
           "       kovec-convert --gallery OUT_DIR IN_DIR [--recursive] [--antialias on|off]\n"
           "Converts a Windows or enhanced metafile IN into OUT, whose extension names the\n"
           "format: .png, .svg or .pdf. --batch converts every metafile of IN_DIR (and, with\n"
           "--recursive, of the folders below it) into OUT_DIR, keeping the folders.\n"
           "--gallery writes OUT_DIR/index.html: each metafile as kovec draws it and as SVG.\n"
           "      --size N | WxH       fit the drawing into N x N pixels and keep its\n"
           "                           proportions, or make the picture W x H with the drawing\n"
           "                           centred in it (default 800)\n"
           "      --dpi N              how many pixels make an inch: a PDF page is the size in\n"
           "                           pixels times 72/N points, a PNG records N (default 96);\n"
           "                           SVG pixels are 1/96 inch\n"
           "      --background RRGGBB  background colour as hex, or none for a transparent\n"
           "                           picture (default ffffff)\n"
           "      --antialias on|off   smooth edges and text (default on); off draws hard\n"
           "                           edges as the Windows renderer does\n"
           "      --format png|svg|pdf the batch's output format (default png)\n"
           "      --recursive          the folders below IN_DIR too\n"
           "  -h, --help               show this help\n";
}
