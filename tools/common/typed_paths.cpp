// typed_paths.cpp: the launcher's list of typed paths, read once.
#include "common/typed_paths.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;  // Windows name, typed path

const Pairs& typedPaths() {
    static const Pairs pairs = [] {
        Pairs all;
        const char* list = std::getenv("KOVEC_TYPED_PATHS");
        std::string text = list != nullptr ? list : "";
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            const size_t tab = line.find('\t');
            if (tab != std::string::npos && tab > 0)
                all.emplace_back(line.substr(0, tab), line.substr(tab + 1));
            start = end + 1;
        }
        // The longest name first, so that a folder inside another typed one keeps its own name.
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return all;
    }();
    return pairs;
}

bool endsName(char c) {
    return c == '\'' || c == ' ' || c == '\n' || c == ')' || c == ':' || c == ',';
}

}  // namespace

std::string asTyped(const std::string& text) {
    const Pairs& pairs = typedPaths();
    if (pairs.empty()) return text;
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        for (const auto& [windows, typed] : pairs) {
            if (text.compare(at, windows.size(), windows) != 0) continue;
            const size_t after = at + windows.size();
            // Only a whole name or a folder of one: not the start of a longer name.
            if (after < text.size() && text[after] != '\\' && !endsName(text[after])) continue;
            out += typed;
            at = after;
            if (at < text.size() && text[at] == '\\' && !typed.empty() && typed.back() == '/') ++at;
            for (; at < text.size() && !endsName(text[at]); ++at)
                out += text[at] == '\\' ? '/' : text[at];
            replaced = true;
            break;
        }
        if (!replaced) out += text[at++];
    }
    return out;
}
