#pragma once
// The data validator behind `zarnovik --check-data [DIR]`.
#include <ostream>
#include <string>

namespace zk {

// Loads every scene of DIR's build list and every template under DIR/templates/ into a scratch
// World as inert objects (no callback runs, no frame), prints every error found, one a line, then
// a closing line with the counts. Returns 2 if there was any error, 0 otherwise.
// The scratch World is the current one while it lives, so run this without a game World.
int checkData(const std::string& dataDir, std::ostream& out);

} // namespace zk
