// rsvg_picture_posix.cpp: running rsvg-convert, found on the path (rsvg_picture.h).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "kovec_render/rsvg_picture.h"

// Turns an SVG into a PNG by running rsvg-convert as a child process. The search over PATH yields
// a full program path, which is spawned directly with an argument vector, so no shell splits or
// expands the file names. The caller blocks until the child ends.
extern char** environ;

namespace {

std::string converter() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin";
    size_t at = 0;
    while (at <= folders.size()) {
        // An empty entry means the current folder: "/a::/b" tries /a, then ".", then /b. The `<=`
        // in the loop condition lets a trailing colon count as such an entry too.
        size_t end = folders.find(':', at);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate =
            (end > at ? folders.substr(at, end - at) : std::string(".")) + "/rsvg-convert";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "";
}

}  // namespace

bool rsvgPicture(const std::string& svgPath, const std::string& pngPath, int32_t size,
                 std::string* why) {
    const std::string program = converter();
    if (program.empty()) {
        *why = "rsvg-convert is not installed";
        return false;
    }
    // Removes an earlier picture, so that a PNG found after the run is one this run wrote.
    unlink(pngPath.c_str());
    const std::string side = std::to_string(size);
    std::vector<std::string> words = {program, "-b", "white", "-w",    side,
                                      "-h",    side, "-o",    pngPath, svgPath};
    // These pointers aim into the strings of `words`, which must stay unchanged until the spawn;
    // the null ends the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Its messages would land among the gallery's own lines: the reason says enough.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool started =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) {
        *why = "rsvg-convert cannot be started";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || access(pngPath.c_str(), F_OK) != 0) {
        *why = "librsvg cannot show it";
        unlink(pngPath.c_str());
        return false;
    }
    return true;
}
