// typed_paths.h: file names in messages as the user typed them. The Linux launchers hand the
// programs Windows names (Z:\home\...) for the Linux paths typed, and list each pair in
// KOVEC_TYPED_PATHS ("windows<TAB>typed", a line each); a message names the typed path again.
#ifndef KOVEC_TOOLS_TYPED_PATHS_H
#define KOVEC_TOOLS_TYPED_PATHS_H

#include <string>

// The text with every Windows name the launcher made replaced by the path typed: a name inside
// a typed folder keeps its rest, with '/' between its folders. Without the list, the text as it is.
std::string asTyped(const std::string& text);

#endif
