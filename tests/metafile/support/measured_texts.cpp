// measured_texts.cpp: the cases and the line format of the measured text table.
#include "metafile/support/measured_texts.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Builds the font and string cases to be measured, and turns a measured case into one line of text
// and back. measuredTextCases sets only the font and the text, leaving the sizes at zero for the
// measuring code to fill in. measuredTextLine writes nine fields parted by bars and
// parseMeasuredText reads the same nine in the same order, so the two must change together. The
// case list and the parser make their fonts with the same helper, so both start from zeroed
// fields.
LOGFONTA fontOf(const char* face, LONG height, LONG weight, BYTE italic, BYTE pitchAndFamily,
                BYTE charSet) {
    LOGFONTA f;
    std::memset(&f, 0, sizeof f);
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfItalic = italic;
    f.lfPitchAndFamily = pitchAndFamily;
    f.lfCharSet = charSet;
    // Copies at most one character less than the array holds, so the zeroed last byte still ends a
    // name that is cut.
    std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
    return f;
}

std::string hex(const std::string& text) {
    std::string out;
    char digits[3];
    // Taken as unsigned: a signed 0xC4 would widen to ffffffc4 and be cut to "ff" by the two-digit
    // buffer.
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

// An odd number of digits fails before out is touched; a bad pair further on leaves it partly
// filled.
bool unhex(const std::string& digits, std::string* out) {
    if (digits.size() % 2 != 0) return false;
    out->clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(digits.c_str() + i, "%2x", &value) != 1) return false;
        out->push_back(static_cast<char>(value));
    }
    return true;
}

}  // namespace

std::vector<MeasuredText> measuredTextCases() {
    struct Face {
        const char* name;
        BYTE pitchAndFamily;
    };
    // Faces the set has, names it stands in for, names it lacks (each family's base face then).
    const Face faces[] = {
        {"Liberation Sans", 0x22},
        {"Liberation Serif", 0x12},
        {"Liberation Mono", 0x31},
        {"DejaVu Sans", 0x22},
        {"DejaVu Serif", 0x12},
        {"DejaVu Sans Mono", 0x31},
        {"Arial", 0x22},
        {"Times New Roman", 0x12},
        {"Courier New", 0x31},
        {"No Such Face", 0x12},
        {"No Such Face", 0x31},
        {"No Such Face", 0x22},
        {"", 0x12},
    };
    // To GDI a negative height is the character height, a positive one the whole cell's with its
    // internal leading.
    const LONG heights[] = {-7, -11, -13, -16, -24, -37, -100, 12, 19, 40};
    struct Style {
        LONG weight;
        BYTE italic;
    };
    const Style styles[] = {{400, 0}, {700, 0}, {400, 1}};
    const char* texts[] = {"Hamburgefonstiv 0123", "WAVE To.,;:!?il|mm", "(x+y)=[1/2]"};
    std::vector<MeasuredText> cases;
    int n = 0;
    for (const Face& face : faces) {
        for (LONG height : heights) {
            for (const Style& style : styles) {
                MeasuredText m;
                m.font =
                    fontOf(face.name, height, style.weight, style.italic, face.pitchAndFamily, 0);
                // Three texts and three styles step together, so regular takes the first text,
                // bold the second and italic the third throughout; a fourth style or text would
                // change that pairing.
                m.text = texts[n++ % 3];
                cases.push_back(m);
            }
        }
    }
    // The western and the central European code page's letters above 0x7F, a Cyrillic one's.
    for (LONG height : {-13, -24}) {
        for (const Face& face : {faces[0], faces[1], faces[3]}) {
            MeasuredText m;
            m.font = fontOf(face.name, height, 400, 0, face.pitchAndFamily, 0);
            m.text = "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\x80\x96\x97\x93\x94";
            cases.push_back(m);
            // The list holds its own copy of the case before, so m is reused with a new character
            // set and text.
            m.font.lfCharSet = 238;
            m.text = "\x8A\x9A\xC8\xE8\xD8\xF8\xA3\xB3";
            cases.push_back(m);
            m.font.lfCharSet = 204;
            m.text = "\xC0\xC1\xC2\xE0\xE1\xE2\xDF\xFF";
            cases.push_back(m);
        }
    }
    // An average width set narrows or widens every character.
    for (LONG width : {5, 12}) {
        MeasuredText m;
        m.font = fontOf("Arial", -24, 400, 0, 0x22, 0);
        m.font.lfWidth = width;
        m.text = texts[0];
        cases.push_back(m);
    }
    return cases;
}

std::string measuredTextLine(const MeasuredText& m) {
    std::ostringstream out;
    const LOGFONTA& f = m.font;
    // The byte fields are cast to int to print as numbers, not characters. The text is in hex
    // because one of the strings holds a bar, which would split the line.
    out << f.lfFaceName << '|' << f.lfHeight << '|' << f.lfWidth << '|' << f.lfWeight << '|'
        << static_cast<int>(f.lfItalic) << '|' << static_cast<int>(f.lfPitchAndFamily) << '|'
        << static_cast<int>(f.lfCharSet) << '|' << hex(m.text) << '|' << m.ascent << ' ' << m.height
        << ' ' << m.width;
    for (int a : m.advances) out << ' ' << a;
    return out.str();
}

bool parseMeasuredText(const std::string& line, MeasuredText* m) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|')) fields.push_back(field);
    // The name must leave room for its terminator, so fontOf never cuts it.
    if (fields.size() != 9 || fields[0].size() >= sizeof m->font.lfFaceName) return false;
    int height = 0, width = 0, weight = 0, italic = 0, pitch = 0, charSet = 0;
    if (std::sscanf(fields[1].c_str(), "%d", &height) != 1 ||
        std::sscanf(fields[2].c_str(), "%d", &width) != 1 ||
        std::sscanf(fields[3].c_str(), "%d", &weight) != 1 ||
        std::sscanf(fields[4].c_str(), "%d", &italic) != 1 ||
        std::sscanf(fields[5].c_str(), "%d", &pitch) != 1 ||
        std::sscanf(fields[6].c_str(), "%d", &charSet) != 1 || !unhex(fields[7], &m->text)) {
        return false;
    }
    m->font = fontOf(fields[0].c_str(), height, weight, static_cast<BYTE>(italic),
                     static_cast<BYTE>(pitch), static_cast<BYTE>(charSet));
    m->font.lfWidth = width;
    std::istringstream numbers(fields[8]);
    numbers >> m->ascent >> m->height >> m->width;
    m->advances.clear();
    int a = 0;
    while (numbers >> a) m->advances.push_back(a);
    // Reading stops at the first token that is no number, so the count catches a damaged tail:
    // "(x+y)=[1/2]" needs 11 advances. On false, m may already be partly overwritten.
    return !numbers.bad() && m->advances.size() == m->text.size();
}

std::string measuredTextsPath(const std::string& source) {
    return source + "/tests/metafile/measured_texts.txt";
}
