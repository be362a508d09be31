// tool_run.h: running the tools as a user would, and reading what they wrote.
#ifndef KOVEC_TESTS_TOOL_RUN_H
#define KOVEC_TESTS_TOOL_RUN_H

#include <windows.h>

#include <string>
#include <vector>

struct RunResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;
};

// Runs a program from the test program's own directory with the given arguments and waits.
RunResult runTool(const char* program, const std::string& arguments);

// A PNG file's pixels as RGB, or an empty image when it cannot be read.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    COLORREF pixel(int x, int y) const;
    // Pixels within [left, right) x [top, bottom) whose colour is within `tolerance` of `color`.
    int count(int left, int top, int right, int bottom, COLORREF color, int tolerance = 40) const;
};
Png readPng(const std::string& path);

bool fileExists(const std::string& path);

// The whole file, or nothing when it cannot be read.
std::string fileBytes(const std::string& path);

// A Windows metafile whose header is sound and whose one polygon claims more points than its
// record holds: the specified import refuses it, the faithful import passes the record over.
std::string malformedMetafile();

// A Windows metafile whose header is sound and whose one record runs past the end of the file:
// both imports refuse it.
std::string truncatedMetafile();

// The pixel rectangle --info lists for the object with this tag: left, top, right, bottom.
bool objectRect(const std::string& infoOutput, int tag, RECT* rect);

#endif
