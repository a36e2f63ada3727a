#pragma once
// The data validator behind `zarnovik --check-data [DIR]`.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zk {

// One more kind of data file for the check, read by the reader the game reads it with: the
// settings, animators, materials and sounds are read above the scene layer, so the app hands
// them in.
struct DataCheck {
    std::string singular, plural; // "animator", "animators": for the closing line
    // The files of this kind under the data directory, as paths the check can open.
    std::function<std::vector<std::string>(const std::string& dataDir)> files;
    // Throws DataError, or another std::exception whose message names the file.
    std::function<void(const std::string& dataDir, const std::string& file)> check;
};

// Loads every scene of DIR's build list and every template under DIR/templates/ into a scratch
// World as inert objects (no callback runs, no frame), prints every error found, one a line, then
// a closing line with the counts. Returns 2 if there was any error, 0 otherwise.
// The scratch World is the current one while it lives, so run this without a game World.
// Then each file of each kind in `more`.
int checkData(const std::string& dataDir, std::ostream& out, const std::vector<DataCheck>& more = {});

} // namespace zk
