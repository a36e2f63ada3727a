#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite";
constexpr int kSchemaVersion = 1;
// Another copy of the game holding the file must not freeze play: wait long enough for a commit
// in flight, then give up and keep the change in memory.
constexpr int kBusyTimeoutMs = 250;

// STRICT plus the CHECK keep anything but a 32-bit integer out of the file, whoever writes it.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)) STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

const char* codeName(int rc) {
    switch (rc & 0xff) {
    case SQLITE_ERROR: return "SQLITE_ERROR";
    case SQLITE_PERM: return "SQLITE_PERM";
    case SQLITE_BUSY: return "SQLITE_BUSY";
    case SQLITE_LOCKED: return "SQLITE_LOCKED";
    case SQLITE_NOMEM: return "SQLITE_NOMEM";
    case SQLITE_READONLY: return "SQLITE_READONLY";
    case SQLITE_IOERR: return "SQLITE_IOERR";
    case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
    case SQLITE_FULL: return "SQLITE_FULL";
    case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
    case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
    case SQLITE_NOTADB: return "SQLITE_NOTADB";
    default: return "SQLITE_?";
    }
}

// Read right after the failing call: a later call (ROLLBACK) replaces the connection's message.
std::string describe(sqlite3* db, int rc) {
    return fmt::format("{} [{}]", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), codeName(rc));
}

enum class Outcome { Ok, Damaged, Failed };

struct Opened {
    Outcome outcome = Outcome::Failed;
    std::string why;
    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    std::unordered_map<std::string, int> values;
    bool readOnly = false;
};

// Only what proves the bytes themselves are bad counts as damage. A lock, a permission or an I/O
// error says nothing about the file, and moving a good file aside would hide the player's progress.
Opened fail(Opened& r, int rc) {
    const int primary = rc & 0xff;
    r.outcome = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Outcome::Damaged
                                                                        : Outcome::Failed;
    r.why = describe(r.db.get(), rc);
    return std::move(r);
}

Opened damaged(Opened& r, std::string why) {
    r.outcome = Outcome::Damaged;
    r.why = std::move(why);
    return std::move(r);
}

int prepare(sqlite3* db, const char* sql, StmtPtr& out) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    out.reset(st);
    return rc;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// One-row, one-column query. Returns the SQLite result code; SQLITE_OK when a row was read.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    StmtPtr st;
    int rc = prepare(db, sql, st);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        out = columnText(st.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

int checkColumns(sqlite3* db, bool& matches) {
    StmtPtr st;
    int rc = prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", st);
    if (rc != SQLITE_OK) return rc;
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    static constexpr Column expected[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    size_t n = 0;
    matches = true;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (n >= std::size(expected) || columnText(st.get(), 0) != expected[n].name ||
            columnText(st.get(), 1) != expected[n].type ||
            sqlite3_column_int(st.get(), 2) != expected[n].pk)
            matches = false;
        ++n;
    }
    if (n != std::size(expected)) matches = false;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Opened openDatabase(const std::string& path) {
    Opened r;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                                 SQLITE_OPEN_EXRESCODE,
                             nullptr);
    r.db.reset(raw);
    if (rc != SQLITE_OK) return fail(r, rc);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // The first read rolls back a journal left by a crash mid-commit, so the check sees the last
    // committed state and such a crash is never taken for damage.
    {
        StmtPtr st;
        rc = prepare(raw, "PRAGMA quick_check", st);
        if (rc != SQLITE_OK) return fail(r, rc);
        std::string first;
        int rows = 0;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            if (rows++ == 0) first = columnText(st.get(), 0);
        if (rc != SQLITE_DONE) return fail(r, rc);
        if (rows != 1 || first != "ok") return damaged(r, "integrity check: " + first);
    }

    // Rollback journal rather than WAL: a single file at rest that a read-only directory can still
    // be read from and that moves aside whole. The commit point of DELETE mode is the journal's
    // unlink; EXTRA (FULL plus a sync of the directory after that unlink) makes it survive power
    // loss as well as a killed process. Writes are rare, so the extra syncs cost nothing that
    // matters.
    std::string mode;
    rc = queryText(raw, "PRAGMA journal_mode=DELETE", mode);
    if (rc != SQLITE_OK) return fail(r, rc);
    rc = sqlite3_exec(raw, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(r, rc);

    std::string version, objects;
    if ((rc = queryText(raw, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = queryText(raw, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return fail(r, rc);
    if (objects == "0" && version == "0") {
        rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Opened failed = fail(r, rc);
            if (!sqlite3_get_autocommit(raw)) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    } else if (version != std::to_string(kSchemaVersion)) {
        return damaged(r, "unknown schema version " + version);
    } else {
        bool matches = false;
        if ((rc = checkColumns(raw, matches)) != SQLITE_OK) return fail(r, rc);
        if (!matches) return damaged(r, "wrong schema");
    }

    {
        StmtPtr st;
        rc = prepare(raw, "SELECT key, value FROM prefs", st);
        if (rc != SQLITE_OK) return fail(r, rc);
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            r.values[columnText(st.get(), 0)] = sqlite3_column_int(st.get(), 1);
        if (rc != SQLITE_DONE) return fail(r, rc);
    }

    if ((rc = prepare(raw,
                      "INSERT INTO prefs(key, value) VALUES (?1, ?2)"
                      " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                      r.upsert)) != SQLITE_OK ||
        (rc = prepare(raw, "DELETE FROM prefs WHERE key = ?1", r.remove)) != SQLITE_OK)
        return fail(r, rc);

    r.readOnly = sqlite3_db_readonly(raw, "main") == 1;
    r.outcome = Outcome::Ok;
    return r;
}

// Keeps the bytes for whoever wants to recover them; a name that is taken gets a counter so an
// earlier damaged file is never overwritten.
std::string moveAside(const std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".damaged-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A journal or WAL left beside the old file belongs to it; left behind, SQLite would try to
    // replay it into the fresh store.
    for (const char* side : {"-journal", "-wal", "-shm"})
        if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
    return target;
}

struct Store {
    std::mutex mutex;
    bool open = false;
    bool persistent = false;
    std::string dir;
    std::string path;
    DbPtr db;
    StmtPtr upsert;
    StmtPtr remove;
    std::unordered_map<std::string, int> values;
    // Changes not yet on disk (nullopt: deleted). Every write transaction carries all of them,
    // so a batch that failed once still reaches the disk whole or not at all.
    std::map<std::string, std::optional<int>> pending;
    std::set<int> warned;
    bool failing = false;

    ~Store() { closeLocked(); }

    void adopt(Opened& r) {
        db = std::move(r.db);
        upsert = std::move(r.upsert);
        remove = std::move(r.remove);
        values = std::move(r.values);
    }

    void useMemory() {
        Opened r = openDatabase(":memory:");
        if (r.outcome == Outcome::Ok) adopt(r);
        persistent = false;
    }

    void closeLocked() {
        if (!open) return;
        if (!flush() && !pending.empty())
            Log::warn("prefs: {} unsaved change(s) to {} are lost", pending.size(), path);
        upsert.reset();
        remove.reset();
        db.reset();
        values.clear();
        pending.clear();
        warned.clear();
        failing = false;
        open = persistent = false;
        dir.clear();
        path.clear();
    }

    bool openDir(const std::string& where) {
        closeLocked();
        open = true;
        dir = where;
        std::error_code ec;
        fs::create_directories(where, ec);
        if (ec) {
            Log::warn("prefs: cannot create the data directory {}: {}; preferences are kept in "
                      "memory this session",
                      where, ec.message());
            useMemory();
            return false;
        }
        path = (fs::path(where) / kFileName).string();
        Opened r = openDatabase(path);
        if (r.outcome == Outcome::Damaged) {
            r.db.reset();
            std::string error;
            const std::string moved = moveAside(path, error);
            if (moved.empty()) {
                Log::warn("prefs: {} is damaged ({}) and could not be moved aside ({}); "
                          "preferences are kept in memory this session",
                          path, r.why, error);
                useMemory();
                return false;
            }
            Log::warn("prefs: {} is damaged ({}); moved it to {} and started a fresh store", path,
                      r.why, moved);
            r = openDatabase(path);
        }
        if (r.outcome != Outcome::Ok) {
            Log::warn("prefs: cannot open {}: {}; preferences are kept in memory this session",
                      path, r.why);
            useMemory();
            return false;
        }
        if (r.readOnly) {
            Log::warn("prefs: {} is read-only; changes are kept in memory this session", path);
            warned.insert(SQLITE_READONLY);
        }
        persistent = !r.readOnly;
        adopt(r);
        return persistent;
    }

    bool openDefault() {
        const std::string where = Prefs::defaultDataDir();
        if (!where.empty()) return openDir(where);
        closeLocked();
        open = true;
        Log::warn("prefs: neither XDG_DATA_HOME nor HOME is set; preferences are kept in memory "
                  "this session");
        useMemory();
        return false;
    }

    void ensureOpen() {
        if (!open) openDefault();
    }

    bool flush() {
        if (!db || pending.empty()) return true;
        sqlite3* raw = db.get();
        int rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : pending) {
            if (rc != SQLITE_OK) break;
            sqlite3_stmt* st = value ? upsert.get() : remove.get();
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) sqlite3_bind_int(st, 2, *value);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = describe(raw, rc);
            if (!sqlite3_get_autocommit(raw)) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            if (warned.insert(rc & 0xff).second)
                Log::warn("prefs: cannot save to {}: {}; changes are kept in memory and retried "
                          "with the next save",
                          path, why);
            failing = true;
            return false;
        }
        pending.clear();
        if (failing) Log::info("prefs: saving to {} works again", path);
        failing = false;
        return true;
    }

    void set(const std::string& key, int value) {
        auto it = values.find(key);
        // Unchanged and already on disk: no commit, so a value set every frame costs no sync.
        if (it != values.end() && it->second == value && !pending.count(key)) return;
        values[key] = value;
        pending[key] = value;
    }
};

Store& store() {
    static Store s;
    return s;
}

template <class Range> void setAll(const Range& values) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.ensureOpen();
    for (const auto& [key, value] : values) s.set(key, value);
    s.flush();
}

} // namespace

bool Prefs::open(const std::string& dir) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.openDir(dir);
}

bool Prefs::openDefault() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.openDefault();
}

std::string Prefs::defaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "zarnovik").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "zarnovik").string();
    return {};
}

void Prefs::openInMemory() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.closeLocked();
    s.open = true;
    s.path = ":memory:";
    s.useMemory();
}

void Prefs::close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.closeLocked();
}

bool Prefs::isOpen() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.open;
}

bool Prefs::isPersistent() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.persistent;
}

bool Prefs::isSaved() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.persistent && s.pending.empty();
}

std::string Prefs::dataDir() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.dir;
}

int Prefs::getInt(const std::string& key, int defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.ensureOpen();
    auto it = s.values.find(key);
    return it == s.values.end() ? defaultValue : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.ensureOpen();
    s.set(key, value);
    s.flush();
}

void Prefs::setInts(std::initializer_list<std::pair<std::string, int>> values) { setAll(values); }

void Prefs::setInts(const std::vector<std::pair<std::string, int>>& values) { setAll(values); }

bool Prefs::hasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.ensureOpen();
    return s.values.count(key) != 0;
}

void Prefs::deleteKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.ensureOpen();
    if (s.values.erase(key) == 0 && !s.pending.count(key)) return;
    s.pending[key] = std::nullopt;
    s.flush();
}

std::map<std::string, int> Prefs::all() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.ensureOpen();
    return {s.values.begin(), s.values.end()};
}

} // namespace zk
