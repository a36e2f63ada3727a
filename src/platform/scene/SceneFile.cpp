/*
 * Turns a path in the data directory into a parsed SceneFile: the path is normalised, the bytes
 * are read up to the size cap and the text is parsed, a failure at any step being thrown as a
 * DataError.
 */
#include "platform/scene/SceneFile.h"

#include "platform/core/DataFile.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonReader.h"

#include <filesystem>

namespace zk {
namespace fs = std::filesystem;

std::string SceneFile::normalise(std::string_view relPath) {
    if (relPath.empty()) return {};
    const fs::path p = fs::path(std::string(relPath)).lexically_normal();
    if (p.is_absolute() || p.empty()) return {};
    const std::string s = p.generic_string();
    // Inner ".." parts are already folded away ("a/../b.json" is "b.json" by now), so one still in
    // front means the path climbs out.
    if (s == "." || s == ".." || s.rfind("../", 0) == 0 || s.back() == '/') return {};
    return s;
}

std::shared_ptr<const SceneFile> SceneFile::read(const std::string& dataDir, const std::string& relPath) {
    const std::string norm = normalise(relPath);
    const std::string shown = (fs::path(dataDir) / (norm.empty() ? relPath : norm)).generic_string();
    if (norm.empty()) throw DataError(DataIssue{shown, 0, 0, "", "the path must lie inside the data directory"});
    DataFile::Result r = DataFile::read(shown, kMaxBytes);
    if (!r.ok()) throw DataError(DataIssue{shown, 0, 0, "", r.error});
    return fromString(r.bytes, shown, norm);
}

std::shared_ptr<const SceneFile> SceneFile::fromString(std::string_view text, std::string file, std::string relPath) {
    auto f = std::make_shared<SceneFile>();
    // Parsed before `file` is moved from, because the parser names it in errors.
    f->root = JsonReader::parse(text, file);
    f->file = std::move(file);
    f->relPath = std::move(relPath);
    return f;
}

} // namespace zk
