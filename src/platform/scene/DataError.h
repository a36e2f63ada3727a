#pragma once
// Errors in the game's data files (scenes, templates, the build list). Each issue names the file,
// the line and column of the offending value and its JSON path, so a designer can go straight to
// it: "data/scenes/Gameplay.json:12:7: objects[3].components[0].fields.speed: expected float,
// got string". Loaders collect every issue they can find before throwing one DataError.
#include <stdexcept>
#include <string>
#include <vector>

namespace zk {

struct DataIssue {
    std::string file;
    int line = 0;   // 1-based; 0 when the issue is about the whole file
    int column = 0; // 1-based, in characters
    std::string path; // JSON path of the value, empty for the document itself
    std::string message;

    // "file:line:column: path: message", leaving out the parts that are not known.
    std::string text() const;
};

class DataError : public std::runtime_error {
public:
    explicit DataError(std::vector<DataIssue> issues);
    explicit DataError(DataIssue issue);

    // Never empty; in the order they were found, without repeats.
    const std::vector<DataIssue>& issues() const { return issues_; }

private:
    DataError(std::vector<DataIssue> uniqueIssues, int);
    std::vector<DataIssue> issues_;
};

} // namespace zk
