/*
 * Turns a list of data issues into one exception: repeats are dropped first, and what remains
 * supplies both the message text and the stored list.
 */
#include "platform/scene/DataError.h"

#include <algorithm>
#include <fmt/format.h>

namespace zk {
namespace {
std::vector<DataIssue> unique(std::vector<DataIssue> in) {
    // A template used twice reports its own mistakes twice; once is enough.
    std::vector<DataIssue> out;
    std::vector<std::string> seen;
    for (auto& i : in) {
        std::string t = i.text();
        if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        seen.push_back(std::move(t));
        out.push_back(std::move(i));
    }
    // The placeholder keeps issues() from being empty even when the caller passes an empty list.
    if (out.empty()) out.push_back({"", 0, 0, "", "unknown data error"});
    return out;
}

std::string joined(const std::vector<DataIssue>& issues) {
    std::string s;
    for (const auto& i : issues) {
        if (!s.empty()) s += '\n';
        s += i.text();
    }
    return s;
}
} // namespace

std::string DataIssue::text() const {
    std::string s = file.empty() ? std::string("<data>") : file;
    if (line > 0) s += fmt::format(":{}:{}", line, column);
    s += ": ";
    if (!path.empty()) s += path + ": ";
    s += message;
    return s;
}

DataError::DataError(std::vector<DataIssue> issues) : DataError(unique(std::move(issues)), 0) {}

// The unused int only tells this overload from the public one. The base is initialised before
// issues_, so joined() reads the list before it is moved away.
DataError::DataError(std::vector<DataIssue> uniqueIssues, int)
    : std::runtime_error(joined(uniqueIssues)), issues_(std::move(uniqueIssues)) {}

DataError::DataError(DataIssue issue) : DataError(std::vector<DataIssue>{std::move(issue)}) {}

} // namespace zk
