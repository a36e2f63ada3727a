#pragma once
// Saved preferences: the player's progress and settings as named 32-bit integers, kept in an
// SQLite file `prefs.sqlite` in the data directory.
//
// Lifetime: one store for the whole process, surviving scene loads. It opens lazily at the
// default location on first use unless open()/openInMemory() chose another one first; close()
// ends it and the next use opens the default location again. Reads come from memory. A write
// is committed to disk before it returns; if the disk refuses it (read-only, full, locked) the
// value still changes in memory so the game goes on, a warning is logged once per kind of
// failure, and the change is retried with the next write and on close(). A damaged file is
// renamed to `prefs.sqlite.damaged-<UTC time>` and a fresh store is started.
// Every function may be called from any thread. Close the store before fork() if the child
// uses it: an SQLite connection must not cross into another process.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zk {

class Prefs {
public:
    // Opens `dir`/prefs.sqlite, creating the directory when missing. Returns isPersistent():
    // when the store cannot be opened, it warns and keeps preferences in memory instead.
    static bool open(const std::string& dir);
    // $XDG_DATA_HOME/zarnovik, else $HOME/.local/share/zarnovik.
    static bool openDefault();
    static std::string defaultDataDir();
    // SQLite's in-memory database: the real store, forgotten at close().
    static void openInMemory();
    // Retries unsaved changes, then closes. Harmless when nothing is open.
    static void close();

    static bool isOpen();
    // True while changes are being saved to a file (false in memory or for a read-only file).
    static bool isPersistent();
    // True when every change so far is committed to the file: false in memory, for a read-only
    // file, and while a refused write waits for its retry.
    static bool isSaved();
    // The directory asked for, even when it could not be used; empty for openInMemory().
    static std::string dataDir();

    static int getInt(const std::string& key) { return getInt(key, 0); }
    static int getInt(const std::string& key, int defaultValue);
    static void setInt(const std::string& key, int value);
    // All of them in one transaction: on disk, either every value changes or none does.
    static void setInts(std::initializer_list<std::pair<std::string, int>> values);
    static void setInts(const std::vector<std::pair<std::string, int>>& values);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    // Every key and value, sorted by key.
    static std::map<std::string, int> all();
};

} // namespace zk
