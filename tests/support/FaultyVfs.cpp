/*
 * Sits between SQLite and the default VFS and lets a test fail a chosen disk change. vfsOpen puts
 * our File and the real file into one block of memory; after that, SQLite's calls arrive through
 * kMethods and are forwarded to the real file. Calls that change the disk first ask next(), which
 * logs them and decides their fate, while reads, locks and the rest go straight through. SQLite
 * calls plain functions, so they all share the one static State, which arm() resets.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace zk::test {
namespace {

// SQLite keeps a pointer to `vfs` while it is registered, so this has static storage. A non-null
// `real` also marks that a FaultyVfs exists.
struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // Operations are numbered from 1, so 0 matches none.
    int armedAt = 0;
    FaultyVfs::When when = FaultyVfs::When::Before;
    bool sticky = false;
    bool fired = false;
    // Also the counter: the next operation's number is its size plus one.
    std::vector<std::string> ops;
};

State& state() {
    static State s;
    return s;
}

// Our part of an open file; the machine's VFS keeps its own part right behind it.
struct File {
    // Must stay first, because SQLite passes a pointer to this member and the callbacks cast it
    // back to File.
    sqlite3_file base;
    sqlite3_file* real;
    std::string name;
};

// Rounds up to a multiple of 8 so the real file's part starts aligned: a size of 52 would give 56,
// and 48 would stay 48.
constexpr std::size_t kRealOffset = (sizeof(File) + 7) & ~std::size_t(7);

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

std::string shortName(const char* path) { return path ? std::filesystem::path(path).filename().string() : "(temp)"; }

enum class Verdict { Do, FailBefore, FailAfter };

// Counts one operation and says what becomes of it.
Verdict next(std::string what) {
    // After arm(3, After, true), the third call finds two entries, so n is 3: it sets `fired` and
    // returns FailAfter. The fourth takes the sticky branch and returns FailBefore, whatever
    // `when` says. Without sticky, the fourth and later ones are done normally.
    State& s = state();
    const int n = static_cast<int>(s.ops.size()) + 1;
    Verdict v = Verdict::Do;
    if (s.fired && s.sticky) v = Verdict::FailBefore;
    else if (!s.fired && s.armedAt == n) {
        s.fired = true;
        v = s.when == FaultyVfs::When::Before ? Verdict::FailBefore : Verdict::FailAfter;
    }
    if (v != Verdict::Do) what += v == Verdict::FailBefore ? "  <- failed, not done" : "  <- done, reported failed";
    s.ops.push_back(std::move(what));
    return v;
}

// SQLite frees the block without running destructors, so the string built in vfsOpen is destroyed
// by hand here.
int xClose(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    file->name.~basic_string();
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), p, n, at); }
// The verdict comes before the real write, so a failed write is counted too. With FailAfter the
// data is written and the real result is replaced by the error.
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    const Verdict v = next("write " + reinterpret_cast<File*>(f)->name + " @" + std::to_string(at) + " +" + std::to_string(n));
    if (v == Verdict::FailBefore) return SQLITE_FULL;
    const int rc = realOf(f)->pMethods->xWrite(realOf(f), p, n, at);
    return v == Verdict::FailAfter ? SQLITE_FULL : rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const Verdict v = next("truncate " + reinterpret_cast<File*>(f)->name + " to " + std::to_string(size));
    if (v == Verdict::FailBefore) return SQLITE_IOERR_TRUNCATE;
    const int rc = realOf(f)->pMethods->xTruncate(realOf(f), size);
    return v == Verdict::FailAfter ? SQLITE_IOERR_TRUNCATE : rc;
}
int xSync(sqlite3_file* f, int flags) {
    const Verdict v = next("sync " + reinterpret_cast<File*>(f)->name);
    if (v == Verdict::FailBefore) return SQLITE_IOERR_FSYNC;
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    return v == Verdict::FailAfter ? SQLITE_IOERR_FSYNC : rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int xLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return realOf(f)->pMethods->xFetch(realOf(f), at, n, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), at, p); }

// Version 3 tells SQLite that the shared memory and the xFetch entries are filled in.
const sqlite3_io_methods kMethods = {
    3,          xClose,        xRead,        xWrite,
    xTruncate,  xSync,         xFileSize,    xLock,
    xUnlock,    xCheckReservedLock, xFileControl, xSectorSize,
    xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
    xShmUnmap,  xFetch,        xUnfetch,
};

int vfsOpen(sqlite3_vfs*, const char* path, sqlite3_file* f, int flags, int* outFlags) {
    State& s = state();
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose only when pMethods is set, so it stays null until the open has fully
    // succeeded.
    file->base.pMethods = nullptr;
    // Only opens of a rollback journal count, even when the file already exists; other files open
    // without a log entry.
    const bool journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    const Verdict v = journal ? next("create " + shortName(path)) : Verdict::Do;
    if (v == Verdict::FailBefore) return SQLITE_CANTOPEN;
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
    const int rc = s.real->xOpen(s.real, path, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // The journal now exists on disk, but SQLite will not close a file whose open failed, so the
    // real handle is closed here.
    if (v == Verdict::FailAfter) {
        file->real->pMethods->xClose(file->real);
        return SQLITE_CANTOPEN;
    }
    // The memory from SQLite is raw, so the string is constructed in place, after the last failing
    // return, and xClose is its only matching end.
    new (&file->name) std::string(shortName(path));
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// Every deletion is counted, not just a journal's, and also when the real VFS then reports an
// error.
int vfsDelete(sqlite3_vfs*, const char* path, int syncDir) {
    State& s = state();
    const Verdict v = next("delete " + shortName(path));
    if (v == Verdict::FailBefore) return SQLITE_IOERR_DELETE;
    const int rc = s.real->xDelete(s.real, path, syncDir);
    // Done, then the sync of the directory failed: the journal is gone, which is the commit.
    return v == Verdict::FailAfter ? SQLITE_IOERR_DIR_FSYNC : rc;
}

// This and the forwarders below pass the real VFS as the first argument, not ours, since its
// functions may look up their own data through that pointer.
int vfsAccess(sqlite3_vfs*, const char* path, int flags, int* out) { return state().real->xAccess(state().real, path, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* path, int n, char* out) {
    return state().real->xFullPathname(state().real, path, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* path) { return state().real->xDlOpen(state().real, path); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { state().real->xDlError(state().real, n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return state().real->xDlSym(state().real, lib, sym); }
void vfsDlClose(sqlite3_vfs*, void* lib) { state().real->xDlClose(state().real, lib); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return state().real->xRandomness(state().real, n, out); }
int vfsSleep(sqlite3_vfs*, int us) { return state().real->xSleep(state().real, us); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return state().real->xCurrentTime(state().real, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out) { return state().real->xGetLastError(state().real, n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return state().real->xCurrentTimeInt64(state().real, out); }

} // namespace

FaultyVfs::FaultyVfs() {
    State& s = state();
    if (s.real) throw std::logic_error("one FaultyVfs at a time");
    // Initialization registers the machine's VFS, so it comes before the lookup; a null name then
    // finds the default.
    sqlite3_initialize();
    s.real = sqlite3_vfs_find(nullptr);
    if (!s.real) throw std::runtime_error("no SQLite VFS");
    sqlite3_vfs& v = s.vfs;
    v = sqlite3_vfs{};
    v.iVersion = 2;
    // SQLite allocates this many bytes per open file, which must hold our part, the padding and
    // the real file's part.
    v.szOsFile = static_cast<int>(kRealOffset) + s.real->szOsFile;
    v.mxPathname = s.real->mxPathname;
    v.zName = "zk-faulty";
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xDlOpen = vfsDlOpen;
    v.xDlError = vfsDlError;
    v.xDlSym = vfsDlSym;
    v.xDlClose = vfsDlClose;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsGetLastError;
    v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The state outlives each instance, so an earlier one's fault and log are cleared before
    // SQLite can call in.
    disarm();
    if (sqlite3_vfs_register(&v, 1) != SQLITE_OK) throw std::runtime_error("cannot register the faulty VFS");
}

// Connections opened through this VFS must be closed first, since the callbacks reach the disk
// through `real`, which becomes null here. That null also lets another instance be built.
FaultyVfs::~FaultyVfs() {
    State& s = state();
    sqlite3_vfs_unregister(&s.vfs);
    sqlite3_vfs_register(s.real, 1);
    s.real = nullptr;
}

void FaultyVfs::arm(int nth, When when, bool sticky) {
    State& s = state();
    s.armedAt = nth;
    s.when = when;
    s.sticky = sticky;
    s.fired = false;
    s.ops.clear();
}

// Clears `fired` and the log as well, so read both before calling it.
void FaultyVfs::disarm() { arm(0, When::Before, false); }

bool FaultyVfs::fired() const { return state().fired; }

// Refers to the live list, which the next arm() or disarm() empties; copy it to keep it longer.
const std::vector<std::string>& FaultyVfs::operations() const { return state().ops; }

} // namespace zk::test
