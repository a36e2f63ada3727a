#pragma once
// Where the game's data is read from (scenes, templates, animators, materials, sounds, the
// deployment settings). It is found relative to the running executable, never at a path
// compiled in, so that a build tree and an installed copy both run, and an installed copy still
// runs after the source tree has gone. The places, in this order:
//   1. <the executable's directory>/data          a build tree (the build links data/ there)
//   2. <the executable's directory>/../share/zarnovik/data    an install under a prefix
//   3. <each directory of $XDG_DATA_DIRS>/zarnovik/data        (unset or empty: /usr/local/share
//      then /usr/share), a copy installed elsewhere on the system
// The first that holds scenes/build.json is the game's. Found once, on first use; main thread.
#include <functional>
#include <string>
#include <vector>

namespace zk {

class DataDir {
public:
    // The directory found, or "data" (under the working directory) when none was: found() says
    // which, and the program refuses to start without one.
    static const std::string& path();
    static bool found();
    // The places looked at, in order, for the message that says none held the data.
    static const std::vector<std::string>& searched();
    // Uses `dir` from now on, whatever the search would find (tests, tools).
    static void set(std::string dir);

    // The search itself, for tests: the places for an executable at `exePath` and a value of
    // $XDG_DATA_DIRS (nullptr: unset), and the first of them that `holdsData` accepts.
    static std::vector<std::string> candidates(const std::string& exePath, const char* xdgDataDirs);
    static std::string first(const std::vector<std::string>& places,
                             const std::function<bool(const std::string&)>& holdsData);
    // Whether `dir` holds scenes/build.json.
    static bool holdsData(const std::string& dir);
    // The running program's own file (/proc/self/exe), empty when it cannot be read.
    static std::string executablePath();
};

} // namespace zk
