#pragma once
// An SQLite VFS over the machine's own that makes one chosen write operation fail, for tests of
// what the saved preferences do when the disk gives out in the middle of a commit. The
// operations it counts are the ones that change the disk: creating a rollback journal, a write,
// a truncation, a sync and a deletion.
//
// Lifetime: while it lives it is SQLite's default VFS, so a store opened in that time uses it
// without knowing; the destructor puts the machine's VFS back. One at a time per process, and
// only connections opened while it lives go through it.
//
//   FaultyVfs vfs;
//   vfs.arm(3, FaultyVfs::When::Before, true);   // the third operation from now, and every one after
//   ... commit ...
//   vfs.fired(); vfs.disarm();
#include <string>
#include <vector>

namespace zk::test {

class FaultyVfs {
public:
    enum class When {
        Before, // the operation is not done (a full disk, a read-only directory)
        After,  // the operation is done, then reported failed (a sync of the directory that failed)
    };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Counting starts again from here; `nth` is 1-based. Sticky: every operation after it fails
    // too, before being done, until disarm(). arm(0, ...) only counts.
    void arm(int nth, When when, bool sticky);
    void disarm();
    bool fired() const;
    // The operations since the last arm(), as "write prefs.sqlite-journal @512 +4096", and whether
    // each one was failed.
    const std::vector<std::string>& operations() const;
    int count() const { return static_cast<int>(operations().size()); }
};

} // namespace zk::test
