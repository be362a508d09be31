// corpus_files.cpp: finding the corpus and reading baselines (corpus_files.h).
#include "metafile/support/corpus_files.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Gives bare file names, without the directory and without subdirectories. A directory that is
// missing or can't be searched gives an empty list, which findCorpus takes as "not here".
std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // The search returns names in the file system's order; sorting makes runs comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string platformPath(const std::string& path) {
    return !path.empty() && path[0] == '/' ? "Z:" + path : path;
}

std::string sourceDirectory() {
    const char* dir = std::getenv("KOVEC_SOURCE_DIR");
    if (dir == nullptr || *dir == '\0') return {};
    return platformPath(dir);
}

Corpus findCorpus(const std::string& source) {
    Corpus corpus;
    // `up` grows by three characters a step, so sizes 3, 6 and 9 try three levels above the
    // source, nearest first. The first directory holding a file ends the search.
    for (std::string up = "\\.."; corpus.names.empty() && up.size() <= 9; up += "\\..") {
        corpus.directory = source + up + "\\shared\\corpus\\dev";
        corpus.names = filesIn(corpus.directory);
    }
    return corpus;
}

bool endsWith(std::string name, const char* suffix) {
    // Only the name is lowered, so the suffix must come in lower case.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t n = std::strlen(suffix);
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

std::map<std::string, std::string> readBaseline(const std::string& path) {
    std::map<std::string, std::string> results;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // Splits at the first tab only: "a.emf<TAB>0.912<TAB>platform: x" keeps
        // "0.912<TAB>platform: x" as its value. A repeated name keeps its last line.
        results[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return results;
}
