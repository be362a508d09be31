// measured_texts.h: a table of fonts and strings whose sizes the platform measured once with
// the fonts this machine's set gives (tests/metafile/measured_texts.txt): the Windows tests keep
// it true to the platform, the host tests hold the import's own measure of fonts against it.
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_MEASURED_TEXTS_H
#define KOVEC_TESTS_METAFILE_SUPPORT_MEASURED_TEXTS_H

#include <string>
#include <vector>

#include "kovec.h"

struct MeasuredText {
    LOGFONTA font;
    std::string text;
    // As measured: the cell's ascent and height, the whole width and each character's advance.
    int ascent = 0;
    int height = 0;
    int width = 0;
    std::vector<int> advances;
};

// The fonts and strings of the table, unmeasured: named faces, stand-ins and unknown names of
// each family, at character and cell heights, regular, bold and italic, in two character sets.
std::vector<MeasuredText> measuredTextCases();

// One line of the table ("face|height|width|weight|italic|pitch and family|character set|text
// in hex|ascent height width advances...") and back; false for a line that is not one.
std::string measuredTextLine(const MeasuredText& m);
bool parseMeasuredText(const std::string& line, MeasuredText* m);

// The committed table's path under the source tree.
std::string measuredTextsPath(const std::string& source);

#endif
