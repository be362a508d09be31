// convert_run.cpp: running kovec-convert and the fixtures of its tests (convert_run.h).
#include "convert/convert_run.h"

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kovec.h"

namespace {

// Wraps the word in single quotes, inside which the shell takes characters literally. A quote in
// the word has to close the string, add an escaped quote and open it again: a'b becomes 'a'\''b'.
std::string shellWord(const std::string& word) {
    std::string text = "'";
    for (char c : word) {
        if (c == '\'') {
            text += "'\\''";
        } else {
            text += c;
        }
    }
    text += '\'';
    return text;
}

// Low byte first, whatever the host's byte order; bits above the sixteenth are dropped.
void put16(std::string* out, uint32_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8 & 0xFF));
}

void put32(std::string* out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A Windows metafile of the records given (each its function and its parameter words), with
// its header and its end record.
std::string windowsMetafile(const std::vector<std::vector<uint16_t>>& records, int objects) {
    std::string body;
    // The end record's three words are the least the largest record can be, even with no other
    // records.
    uint32_t largest = 3;
    for (const std::vector<uint16_t>& record : records) {
        // A rectangle has its function and four parameters, five words, so its size is 7.
        const auto words = static_cast<uint32_t>(record.size() + 2);  // the size's two words
        largest = std::max(largest, words);
        put32(&body, words);
        for (uint16_t word : record) put16(&body, word);
    }
    put32(&body, 3);
    put16(&body, 0);  // META_EOF
    std::string file;
    put16(&file, 1);      // in memory
    put16(&file, 9);      // header words
    put16(&file, 0x300);  // version
    // The size is in 16-bit words and takes in the 18 bytes of this header, so the body must be
    // complete before the header is written.
    put32(&file, static_cast<uint32_t>((18 + body.size()) / 2));
    put16(&file, static_cast<uint32_t>(objects));
    put32(&file, largest);
    put16(&file, 0);
    return file + body;
}

}  // namespace

// Runs the program through the shell inside the folder, so relative names in the words resolve
// there, and waits for it to end. With a terminal, the quoted command line is quoted once more,
// since script hands it to a second shell; both of the program's streams then reach the terminal
// and come back in out.
ConvertRun runConvert(const std::vector<std::string>& words, const std::string& folder,
                      bool terminal) {
    std::string program = shellWord(KOVEC_CONVERT_PROGRAM);
    for (const std::string& word : words) {
        program += ' ';
        program += shellWord(word);
    }
    // On a terminal: script(1) gives the program one, and passes its exit code on.
    if (terminal) program = "script -qec " + shellWord(program) + " /dev/null";
    const std::string out = folder + "/.stdout", err = folder + "/.stderr";
    std::string command = "cd " + shellWord(folder) + " && " + program;
    command += " >";
    command += shellWord(out);
    command += " 2>";
    command += shellWord(err);
    const int status = std::system(command.c_str());
    ConvertRun run;
    // -1 means that the shell could not be started or did not exit normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWhole(out);
    run.err = readWhole(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

// mkdtemp replaces the X's in the pattern itself, so afterwards the pattern holds the folder's
// real path. An empty path marks a failure.
Scratch::Scratch() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kovec-convert-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// The error code overload keeps a failed removal from throwing out of the destructor.
Scratch::~Scratch() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// A file that cannot be opened reads as an empty string.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A window of 400 by 200 with its left half red and its right half blue. Parameters are stored
// last first, and a brush is selected by its index in order of creation, 0 then 1, hence the
// object count of 2.
std::string twoRectangles() {
    return windowsMetafile(
        {
            {0x020B, 0, 0},             // META_SETWINDOWORG y, x
            {0x020C, 200, 400},         // META_SETWINDOWEXT y, x
            {0x02FC, 0, 0x00FF, 0, 0},  // META_CREATEBRUSHINDIRECT solid red
            {0x012D, 0},                // META_SELECTOBJECT
            {0x041B, 200, 200, 0, 0},   // META_RECTANGLE bottom, right, top, left
            {0x02FC, 0, 0, 0x00FF, 0},  // solid blue
            {0x012D, 1},
            {0x041B, 200, 400, 0, 200},
        },
        2);
}

std::string oneRectangleEmf() {
    std::string body;
    put32(&body, 43);  // EMR_RECTANGLE
    put32(&body, 24);
    for (uint32_t v : {30u, 30u, 270u, 270u}) put32(&body, v);
    std::string end;
    put32(&end, 14);  // EMR_EOF
    put32(&end, 20);
    put32(&end, 0);
    put32(&end, 16);
    put32(&end, 20);
    std::string header;
    put32(&header, 1);  // EMR_HEADER
    put32(&header, 88);
    for (uint32_t v : {0u, 0u, 299u, 299u}) put32(&header, v);    // bounds, device units
    for (uint32_t v : {0u, 0u, 7900u, 7900u}) put32(&header, v);  // frame, 0.01 mm
    put32(&header, 0x464D4520u);                                  // " EMF"
    put32(&header, 0x10000);
    // 88 + 24 + 20 = 132 bytes; the header comes last because it needs the sizes of the other
    // records.
    put32(&header, static_cast<uint32_t>(88 + body.size() + end.size()));
    put32(&header, 3);  // records
    put16(&header, 1);  // handles
    put16(&header, 0);
    put32(&header, 0);  // description
    put32(&header, 0);
    put32(&header, 0);                                               // palette entries
    for (uint32_t v : {1024u, 768u, 270u, 203u}) put32(&header, v);  // device pixels and mm
    return header + body + end;
}

std::string truncatedMetafile() {
    // The first record's size starts at byte 18, right after the header. Its low byte goes from 7
    // to 17 words, while only ten words follow the header, so the record runs past the end.
    std::string file = windowsMetafile({{0x041B, 200, 200, 0, 0}}, 0);
    // The rectangle claims ten words more than the file holds.
    file[18] = static_cast<char>(17);
    return file;
}

// Finds out by drawing an empty picture of 4 by 4 pixels, four bytes each and so 16 to a row;
// tests that need PNG output branch on the answer.
bool rendererDraws() {
    VecHandle handle;
    Ko_VecInit(&handle);
    std::vector<unsigned char> pixels(4 * 4 * 4);
    const int32_t status = Ko_VecRenderPixels(&handle, pixels.data(), 4, 4, 16, 0);
    Ko_VecFree(&handle);
    return status == VEC_OK;
}

SvgRoot parseSvg(const std::string& path) {
    const std::string reader = std::string(KOVEC_SOURCE_DIR) + "/tests/convert/svg_root.py";
    const std::string command = "python3 '" + reader + "' '" + path + "'";
    SvgRoot root;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return root;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // pclose stands first so that the pipe is closed even when nothing was read. A failed script
    // or an empty answer returns the root as it was constructed.
    if (pclose(pipe) != 0 || !read) return root;
    std::istringstream words(line);
    words >> root.width >> root.height >> root.rects;
    return root;
}
