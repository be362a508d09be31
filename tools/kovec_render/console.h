// console.h: the console the progress bar is drawn on, one source for each platform
// (console_win.cpp, console_posix.cpp).
#ifndef KOVEC_TOOLS_RENDER_CONSOLE_H
#define KOVEC_TOOLS_RENDER_CONSOLE_H

#include <cstdint>
#include <cstdio>
#include <string>

// True when the stream is a console (a terminal), where a bar can be drawn again in place.
bool isConsole(std::FILE* stream);

// The console's width in columns, or 0 when it does not say.
int32_t consoleColumns(std::FILE* stream);

// The text in one write: a console shows each write at once, so that a line given to it piece
// by piece costs a redraw for each piece.
void writeToConsole(std::FILE* stream, const std::string& text);

#endif
