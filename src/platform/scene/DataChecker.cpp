/*
 * Runs the game's own loaders over the data files and gathers their errors into one list of texts,
 * printed at the end. Each load has its own try block, so a file with a DataError doesn't keep the
 * next from being checked. Scenes go first, then templates, then the kinds handed in by the
 * caller, and each adds its count to the closing line.
 */
#include "platform/scene/DataChecker.h"

#include "platform/core/World.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

namespace zk {
namespace fs = std::filesystem;

int checkData(const std::string& dataDir, std::ostream& out, const std::vector<DataCheck>& more) {
    std::vector<std::string> errors;
    auto add = [&](const DataError& e) {
        for (const DataIssue& i : e.issues()) {
            // Repeats are found by the full text, so the same message at another line or in
            // another file still counts as its own error.
            std::string t = i.text();
            // Templates shared by several scenes report their own mistakes once.
            if (std::find(errors.begin(), errors.end(), t) == errors.end()) errors.push_back(std::move(t));
        }
    };

    BuildList list;
    try {
        // If this throws, the list stays empty: no scene is loaded and the count says "0 scenes",
        // but the templates and other kinds are still checked.
        list = BuildList::read(dataDir);
    } catch (const DataError& e) {
        add(e);
    }

    World scratch;
    SceneLoader loader(dataDir);
    for (const std::string& name : list.names()) {
        try {
            loader.loadScene(scratch, BuildList::scenePath(name), SceneLoader::Mode::Inert);
        } catch (const DataError& e) {
            add(e);
        }
    }

    std::vector<std::string> templates;
    std::error_code ec;
    const fs::path dir = fs::path(dataDir) / "templates";
    // The error_code calls don't throw: without a templates directory the list simply stays empty.
    if (fs::is_directory(dir, ec)) {
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                templates.push_back((fs::path("templates") / it->path().lexically_relative(dir)).generic_string());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(templates.begin(), templates.end());
    for (const std::string& rel : templates) {
        try {
            loader.loadTemplate(scratch, rel);
        } catch (const DataError& e) {
            add(e);
        }
    }

    auto counted = [](std::size_t n, const std::string& one, const std::string& many) {
        return fmt::format("{} {}", n, n == 1 ? one : many);
    };
    std::vector<std::string> counts = {counted(static_cast<std::size_t>(list.size()), "scene", "scenes"),
                                       counted(templates.size(), "template", "templates")};
    for (const DataCheck& kind : more) {
        const std::vector<std::string> files = kind.files(dataDir);
        for (const std::string& file : files) {
            try {
                kind.check(dataDir, file);
            } catch (const DataError& e) {
                // DataError must be caught before std::exception, its base, or its separate issues
                // would be lost to a single what().
                add(e);
            } catch (const std::exception& e) {
                if (std::find(errors.begin(), errors.end(), e.what()) == errors.end()) errors.emplace_back(e.what());
            }
        }
        counts.push_back(counted(files.size(), kind.singular, kind.plural));
    }

    for (const std::string& e : errors) out << e << '\n';
    std::string checked = counts.front();
    // Joins as "3 scenes, 1 template and 2 animators". There are always at least two counts, so
    // front() above is valid.
    for (std::size_t i = 1; i < counts.size(); ++i) checked += (i + 1 == counts.size() ? " and " : ", ") + counts[i];
    if (errors.empty()) out << "checked " << checked << ": no errors\n";
    else out << "checked " << checked << ": " << errors.size() << (errors.size() == 1 ? " error\n" : " errors\n");
    return errors.empty() ? 0 : 2;
}

} // namespace zk
