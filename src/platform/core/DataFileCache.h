#pragma once
// Data files of one kind, found by name in one directory and kept for the rest of the process
// (scene loads included): the first ask loads, every later one is a lookup. Misses are kept too,
// as nullptr, so that a missing or bad file is read and reported once, not once a frame. Names
// come from scene files and must not reach outside the directory: one that names a path is
// refused, and logged, without a look at the disk. Changing the directory forgets what was kept.
// The animation system keeps its controllers in one, the sound library its clips.
#include "platform/core/Log.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zk {

template <class T> class DataFileCache {
public:
    // `what` names the kind of file in the log ("sound", "animator controller").
    DataFileCache(std::string what, std::string dir) : what_(std::move(what)), dir_(std::move(dir)) {}

    const std::string& dir() const { return dir_; }
    void setDir(std::string dir) {
        dir_ = std::move(dir);
        entries_.clear();
    }

    // What `name` gave; on the first ask `load(dir, name)` makes it (nullptr when there is none,
    // having said why).
    template <class Load> std::shared_ptr<const T> get(std::string_view name, Load&& load) {
        if (auto it = entries_.find(name); it != entries_.end()) return it->second;
        std::shared_ptr<const T> made;
        if (name.find_first_of("/\\") != std::string_view::npos)
            Log::error("{} \"{}\": names a path; give the file name without directories", what_, name);
        else
            made = load(std::as_const(dir_), name);
        entries_.emplace(std::string(name), made);
        return made;
    }

    // Kept under `name` ahead of any file (tools, tests).
    void add(std::string name, std::shared_ptr<const T> entry) { entries_[std::move(name)] = std::move(entry); }
    void clear() { entries_.clear(); }

private:
    std::string what_;
    std::string dir_;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> entries_;
};

} // namespace zk
