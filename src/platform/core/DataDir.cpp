/*
 * Settles once which directory the data is read from and keeps the answer in one function-local
 * static that the accessors share. Each accessor runs the search first, and the search returns at
 * once when a path is already stored. A directory given to set() therefore wins over the search,
 * and counts as found without being checked.
 */
#include "platform/core/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace zk {
namespace {

namespace fs = std::filesystem;

struct State {
    std::optional<std::string> path;
    bool found = false;
    std::vector<std::string> searched;
};

State& state() {
    static State s;
    return s;
}

void search() {
    State& s = state();
    if (s.path) return;
    s.searched = DataDir::candidates(DataDir::executablePath(), std::getenv("XDG_DATA_DIRS"));
    const std::string dir = DataDir::first(s.searched, DataDir::holdsData);
    s.found = !dir.empty();
    // Filled even on failure, so a failed search is not repeated and path() has a value to
    // dereference.
    s.path = s.found ? dir : std::string("data");
}

} // namespace

const std::string& DataDir::path() {
    search();
    return *state().path;
}

bool DataDir::found() {
    search();
    return state().found;
}

const std::vector<std::string>& DataDir::searched() {
    search();
    return state().searched;
}

void DataDir::set(std::string dir) {
    State& s = state();
    s.path = std::move(dir);
    s.found = true;
    // Read back from the stored path, since `dir` has been moved from.
    s.searched = {*s.path};
}

std::vector<std::string> DataDir::candidates(const std::string& exePath, const char* xdgDataDirs) {
    std::vector<std::string> places;
    if (!exePath.empty()) {
        const fs::path bin = fs::path(exePath).parent_path();
        // An executable at /opt/x/bin/game gives /opt/x/bin/data, then /opt/x/share/zarnovik/data.
        places.push_back((bin / "data").lexically_normal().string());
        places.push_back((bin.parent_path() / "share" / "zarnovik" / "data").lexically_normal().string());
    }
    // An unset or empty list means the two the XDG base directory rules name; relative entries
    // are not allowed by those rules and are skipped.
    std::string dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // With "/a:" the last turn starts at 3, the size, and yields an empty entry that is skipped;
    // start then becomes 4 and the loop ends.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string entry = dirs.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/')
            places.push_back((fs::path(entry) / "zarnovik" / "data").lexically_normal().string());
        start = end + 1;
    }
    return places;
}

std::string DataDir::first(const std::vector<std::string>& places,
                           const std::function<bool(const std::string&)>& holds) {
    for (const std::string& p : places)
        if (holds(p)) return p;
    return {};
}

bool DataDir::holdsData(const std::string& dir) {
    std::error_code ec;
    // With the error code, a place that cannot be examined gives false instead of throwing.
    return fs::is_regular_file(fs::path(dir) / "scenes" / "build.json", ec);
}

std::string DataDir::executablePath() {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

} // namespace zk
