/*
 * Reads the ordered list of scene names and answers lookups between a name and its index. Parsing
 * collects every problem it meets with its position, then throws them together, so a caller gets
 * either a complete list or a DataError.
 */
#include "platform/scene/BuildList.h"

#include "platform/scene/DataError.h"
#include "platform/scene/SceneFile.h"

#include <algorithm>
#include <fmt/format.h>

namespace zk {

BuildList BuildList::read(const std::string& dataDir) { return parse(*SceneFile::read(dataDir, kRelPath)); }

BuildList BuildList::parse(const SceneFile& f) {
    std::vector<DataIssue> issues;
    auto issue = [&](JsonPos p, std::string path, std::string msg) {
        issues.push_back({f.file, p.line, p.column, std::move(path), std::move(msg)});
    };
    BuildList list;
    const JsonValue& doc = f.root;
    const JsonValue* scenes = doc.get("scenes");
    // Each structural fault hides the ones after it; unknown keys and single entries are examined
    // only once "scenes" is known to be an array.
    if (!doc.isObject()) {
        issue(doc.pos, "", fmt::format("expected {{\"scenes\": [...]}}, got {}", doc.typeName()));
    } else if (!scenes) {
        issue(doc.pos, "", "\"scenes\" is missing");
    } else if (!scenes->isArray()) {
        issue(scenes->pos, "scenes", fmt::format("expected an array of scene names, got {}", scenes->typeName()));
    } else {
        for (const auto& m : doc.members)
            if (m.key != "scenes") issue(m.keyPos, m.key, fmt::format("unknown key \"{}\"", m.key));
        for (std::size_t i = 0; i < scenes->items.size(); ++i) {
            const JsonValue& s = scenes->items[i];
            const std::string path = fmt::format("scenes[{}]", i);
            if (!s.isString()) issue(s.pos, path, fmt::format("expected a scene name, got {}", s.typeName()));
            else if (s.string.empty() || s.string.find_first_of("/\\") != std::string::npos || s.string[0] == '.')
                issue(s.pos, path, fmt::format("\"{}\" is not a scene name", s.string));
            else if (list.indexOf(s.string) >= 0) issue(s.pos, path, fmt::format("\"{}\" is listed twice", s.string));
            else list.names_.push_back(s.string);
        }
    }
    if (!issues.empty()) throw DataError(std::move(issues));
    return list;
}

int BuildList::indexOf(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string* BuildList::nameAt(int index) const {
    // The returned pointer refers into the list itself, so it must not outlive the list or a
    // change to it.
    if (index < 0 || index >= size()) return nullptr;
    return &names_[static_cast<std::size_t>(index)];
}

} // namespace zk
