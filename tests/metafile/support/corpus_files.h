// corpus_files.h: the development corpus of real metafiles written by other programs, found in
// shared/corpus/dev beside the source tree (KOVEC_SOURCE_DIR, which the test run sets), and the
// tab-separated baselines that the corpus tests compare their results with.
#ifndef KOVEC_TESTS_METAFILE_SUPPORT_CORPUS_FILES_H
#define KOVEC_TESTS_METAFILE_SUPPORT_CORPUS_FILES_H

#include <map>
#include <string>
#include <vector>

// The source tree as this platform names it (a POSIX path is on drive Z), or empty when the
// test run did not say.
std::string sourceDirectory();

// A POSIX path as this platform names it.
std::string platformPath(const std::string& path);

struct Corpus {
    std::string directory;
    std::vector<std::string> names;  // in order; empty when there is no corpus
};
// The corpus beside the source tree; a working tree checked out deeper finds it further up.
Corpus findCorpus(const std::string& source);

// Whether the name ends with the suffix, letter case ignored.
bool endsWith(std::string name, const char* suffix);

// A baseline's lines "name<TAB>value" (lines starting with # are comments) by name.
std::map<std::string, std::string> readBaseline(const std::string& path);

#endif
