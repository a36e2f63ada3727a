/*
 * Exercises the Prefs key-value store against real SQLite files: round trips, the default
 * location, and storage that is damaged, locked, full, read-only or unusable. Prefs is reached
 * through static calls and is one store for the whole process, so the fixture closes it after each
 * test and gives each test a directory of its own. Where a case needs a process to be killed or to
 * lose the ability to write, the test forks, and the parent then reopens the same directory to see
 * what reached the disk. LogCapture counts warnings, so the tests fix how often the store
 * complains as well as what it keeps.
 */
#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zk {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string and raises no failure here, so a caller
// has to compare the content or check its size.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are out of
    // its buffer before the caller opens the file through SQLite.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Files the store moved aside, without their journals.
std::vector<fs::path> damagedFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    // The iterator throws when dir does not exist, so this is for directories in which a store has
    // been opened or a file placed.
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-journal"))
            found.push_back(e.path());
    }
    return found;
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    // ASSERT_EQ needs a function returning void, and a failure leaves only this function: the
    // calling test is marked as failed but runs on.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
}

// Makes a genuine database at p with the given schema and returns its bytes. The connection is
// closed before reading, so SQLite has finished with the file.
std::string sqliteFile(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    exec(db, sql);
    sqlite3_close(db);
    return readFile(p);
}

// dir is named but not created here: Prefs::open has to create it, and the tests that open it
// straight away depend on that.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zk-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dir = root / "data";
        file = dir / "prefs.sqlite";
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again and not leave it set but empty.
            savedEnv.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        // Whatever falls through to the default location lands here, never in the real home.
        setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    }

    void TearDown() override {
        // The store is closed while its directory still exists; the files are removed only at the
        // end.
        Prefs::close();
        for (const auto& [name, value] : savedEnv) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ec;
        // A directory without write permission would keep remove_all from deleting what is in it,
        // and the read-only test can leave one behind if it stops early. The error code makes a
        // missing directory harmless, since not every test creates dir.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }

    fs::path root, dir, file;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
};

// The checks run twice: pass 0 reads the store that took the writes, then the close and open at
// the end of the loop body make pass 1 read what the file holds.
TEST_F(PrefsTest, ValuesRoundTripAndSurviveReopen) {
    ASSERT_TRUE(Prefs::open(dir));
    EXPECT_TRUE(Prefs::isPersistent());
    EXPECT_EQ(Prefs::dataDir(), dir.string());
    EXPECT_EQ(Prefs::getInt("cash"), 0);
    EXPECT_EQ(Prefs::getInt("cash", 17), 17);
    // Asking with a default must not create the key, so it is still absent after both reads above.
    EXPECT_FALSE(Prefs::hasKey("cash"));

    const std::vector<std::pair<std::string, int>> cases = {
        {"cash", 42},
        {"Cash", -1}, // keys are case-sensitive
        {"CASH", 0},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"", 3},
        {"x'); DROP TABLE prefs; --", 5}, // keys are bound, never spliced into SQL
        {"niveau_débloqué", 9},
        {std::string("a\0b", 3), 11},
    };
    for (const auto& [key, value] : cases) Prefs::setInt(key, value);
    Prefs::setInt("level", 1);
    Prefs::setInt("level", 2);
    Prefs::setInt("gone", 8);
    Prefs::deleteKey("gone");

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        for (const auto& [key, value] : cases) {
            EXPECT_TRUE(Prefs::hasKey(key)) << key;
            // 99 is not among the stored values, so a lost key that falls back to the default
            // cannot pass for a match.
            EXPECT_EQ(Prefs::getInt(key, 99), value) << key;
        }
        // The last key has three bytes with a NUL in the middle. Cut at the NUL it would have been
        // stored as "a" and be found here.
        EXPECT_FALSE(Prefs::hasKey("a"));
        EXPECT_EQ(Prefs::getInt("level"), 2);
        EXPECT_FALSE(Prefs::hasKey("gone"));
        EXPECT_EQ(Prefs::getInt("gone", -5), -5);
        // The nine cases plus level make ten: gone was deleted, and setting level twice leaves one
        // entry.
        EXPECT_EQ(Prefs::all().size(), cases.size() + 1);
        Prefs::close();
        ASSERT_TRUE(Prefs::open(dir));
    }
}

TEST_F(PrefsTest, InMemoryStoreIsForgottenAtClose) {
    Prefs::openInMemory();
    EXPECT_FALSE(Prefs::isPersistent());
    EXPECT_EQ(Prefs::dataDir(), "");
    Prefs::setInts({{"cash", 7}, {"level", 3}});
    EXPECT_FALSE(Prefs::isSaved()) << "nothing in memory is on disk";
    EXPECT_EQ(Prefs::getInt("cash"), 7);
    EXPECT_EQ(Prefs::getInt("level"), 3);
    Prefs::close();
    Prefs::openInMemory();
    EXPECT_FALSE(Prefs::hasKey("cash"));
    // SetUp pointed the default location at this directory, so its absence shows that an in-memory
    // store did not touch the disk even when written to.
    EXPECT_FALSE(fs::exists(root / "xdg"));
}

// There is no explicit open here. After the close, the first setInt has to open the store by
// itself, in a directory worked out from the environment as it is at that moment.
TEST_F(PrefsTest, FirstUseOpensTheDefaultLocation) {
    struct Case {
        const char* xdg; // nullptr: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG", root / "xdg" / "zarnovik"},
        {nullptr, root / "home" / ".local" / "share" / "zarnovik"},
        {"relative/dir", root / "home" / ".local" / "share" / "zarnovik"}, // invalid, ignored
    };
    setenv("HOME", (root / "home").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        Prefs::close();
        // "XDG" is a marker for the absolute path under root, which is known only at run time.
        // Other text is passed on as it stands, so the relative path reaches the store unchanged.
        if (!c.xdg) unsetenv("XDG_DATA_HOME");
        else if (std::string(c.xdg) == "XDG") setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        else setenv("XDG_DATA_HOME", c.xdg, 1);

        Prefs::setInt("cash", 5);
        EXPECT_EQ(Prefs::dataDir(), c.expected.string());
        EXPECT_TRUE(Prefs::isPersistent());
        EXPECT_TRUE(fs::exists(c.expected / "prefs.sqlite"));
    }
}

// Another process writes and is killed -9 at a random moment, over and over: every batch it
// reported committed is on disk, whole, and the file is never found damaged. The batch spans
// several pages, so a kill can land between the writes of one commit.
TEST_F(PrefsTest, CommittedBatchesSurviveKillNineInAnotherProcess) {
    std::vector<std::string> keys;
    for (int k = 0; k < 150; ++k) keys.push_back("mission_" + std::to_string(k) + "_best_score_on_hard");
    // A fixed seed gives the same waits in each run; only the scheduling of the two processes
    // differs.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Prefs::close(); // never carry an SQLite connection across fork()
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Prefs::open(dir);
            // The writer goes on from the number in the file, so numbers rise from round to round
            // and an old batch cannot be taken for a new one. In round 0 the key is missing, reads
            // as 0, and the first batch is 1.
            for (int i = Prefs::getInt(keys[0]) + 1;; ++i) {
                std::vector<std::pair<std::string, int>> batch;
                for (const auto& key : keys) batch.emplace_back(key, i);
                Prefs::setInts(batch);
                // The number is sent only after setInts has returned, so a value in the pipe
                // stands for a finished save. A write this small to a pipe is atomic, so the
                // parent never gets half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        ::close(fds[1]);
        const int wanted = 1 + static_cast<int>(rng() % 25);
        int reported = 0, last = 0, v = 0;
        while (reported < wanted && read(fds[0], &v, sizeof v) == sizeof v) last = v, ++reported;
        // After 1 to 25 reports, a further wait of 0 to 3999 microseconds moves the kill to
        // different points of the batch then being written.
        usleep(static_cast<useconds_t>(rng() % 4000));
        kill(pid, SIGKILL);
        int status = 0;
        // With the child gone and the parent's own write end closed above, the loop below can
        // drain the late reports and then meet end of file. With a write end still open it would
        // block.
        waitpid(pid, &status, 0);
        while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        ASSERT_EQ(reported, wanted);

        LogCapture cap;
        ASSERT_TRUE(Prefs::open(dir));
        const int first = Prefs::getInt(keys[0]);
        // One batch gives the same number to every key, so a single key that differs means that a
        // batch was applied in part.
        for (const auto& key : keys) ASSERT_EQ(Prefs::getInt(key), first) << key;
        // The save comes before its report, so a kill between the two leaves the file one ahead:
        // if the last report was 12, the file may hold 12 or 13, but not 11.
        EXPECT_GE(first, last);
        EXPECT_LE(first, last + 1); // the batch in flight may or may not have committed
        // Recovering from an interrupted commit is ordinary work for the store and must not be
        // logged as a problem.
        EXPECT_EQ(cap.count(LogLevel::Warning), 0);
        EXPECT_TRUE(damagedFiles(dir).empty());
    }
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store, large enough to span many pages, cut in half.
    std::vector<std::pair<std::string, int>> many;
    for (int i = 0; i < 400; ++i) many.emplace_back("enemy_" + std::to_string(i) + "_kills_on_the_coast_road", i);
    fs::create_directories(root / "real");
    Prefs::open(root / "real");
    Prefs::setInts(many);
    Prefs::close();
    const std::string real = readFile(root / "real" / "prefs.sqlite");
    // Half of a file larger than 16384 bytes is still more than 8192, so the truncated case keeps
    // its header and loses later pages; it is not just a stub.
    ASSERT_GT(real.size(), 4u * 4096u);

    std::string garbage;
    while (garbage.size() < 5000) garbage += "not a database, just some bytes\n";

    struct Case {
        const char* name;
        std::string bytes;
    };
    fs::create_directories(root / "make");
    // The last two are sound SQLite databases with the wrong schema: one has no prefs table, the
    // other has a column called amount where the store uses value. Opening must therefore look at
    // the schema and not only at whether SQLite can read the file.
    const Case cases[] = {
        {"garbage", garbage},
        {"truncated", real.substr(0, real.size() / 2)},
        {"foreign", sqliteFile(root / "make" / "foreign", "CREATE TABLE scores(name, points)")},
        {"wrong-columns",
         sqliteFile(root / "make" / "columns",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, amount TEXT); PRAGMA user_version=1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = root / c.name;
        fs::create_directories(d);
        writeFile(d / "prefs.sqlite", c.bytes);

        // The capture lives for one case, so the single warning expected below belongs to this
        // file alone.
        LogCapture cap;
        EXPECT_TRUE(Prefs::open(d));
        EXPECT_TRUE(Prefs::all().empty());
        const auto moved = damagedFiles(d);
        ASSERT_EQ(moved.size(), 1u);
        // The file is set aside byte for byte, so whatever could still be recovered from it is
        // kept.
        EXPECT_EQ(readFile(moved[0]), c.bytes);
        EXPECT_EQ(cap.count(LogLevel::Warning), 1);
        EXPECT_TRUE(cap.contains((d / "prefs.sqlite").string() + " is damaged"));
        // The one warning has to name both the damaged file and the place it went to.
        EXPECT_TRUE(cap.contains(moved[0].string()));

        Prefs::setInt("cash", 5);
        Prefs::close();
        EXPECT_TRUE(Prefs::open(d));
        EXPECT_EQ(Prefs::getInt("cash"), 5);
        // Still one file: the store that was started afresh is accepted at the next open and not
        // moved aside in its turn.
        EXPECT_EQ(damagedFiles(d).size(), 1u);
        Prefs::close();
    }
}

// Another connection holds the file exclusively, as a second copy of the game might.
TEST_F(PrefsTest, LockedFileKeepsTheGameGoingAndCatchesUpWhenFree) {
    ASSERT_TRUE(Prefs::open(dir));
    Prefs::setInt("cash", 100);
    EXPECT_TRUE(Prefs::isSaved());
    sqlite3* other = nullptr;
    // SQLite's locks also hold between two connections of one process, so no fork is needed to
    // shut the store out.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Reads through the connection that holds the lock, so it can see the committed value while
    // the store cannot. It gives -1 when there is no row or the read fails.
    auto diskCash = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'cash'", -1, &st, nullptr);
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };

    LogCapture cap;
    exec(other, "BEGIN EXCLUSIVE");
    Prefs::setInt("cash", 250);
    Prefs::setInts({{"cash", 300}, {"level", 2}});
    EXPECT_EQ(Prefs::getInt("cash"), 300);
    EXPECT_EQ(Prefs::getInt("level"), 2);
    // Two saves were refused, yet there is one warning: a repeat of the same failure stays quiet,
    // so a long lock does not fill the log.
    EXPECT_EQ(cap.count(LogLevel::Warning), 1);
    EXPECT_TRUE(cap.contains(file.string() + ": database is locked [SQLITE_BUSY]"));
    EXPECT_EQ(diskCash(), 100);
    EXPECT_FALSE(Prefs::isSaved());
    exec(other, "ROLLBACK");

    // The next save carries the changes that were refused.
    Prefs::setInt("music", 1);
    EXPECT_EQ(diskCash(), 300);
    EXPECT_TRUE(Prefs::isSaved());
    Prefs::close();
    Prefs::open(dir);
    // level was set only while the file was locked, so finding it after a reopen shows that the
    // whole refused batch was written, not just cash.
    EXPECT_EQ(Prefs::getInt("level"), 2);
    EXPECT_EQ(Prefs::getInt("music"), 1);

    // Still locked at close, and at the next open: the change is lost, the committed values are
    // not, and a file that is merely busy is not taken for a damaged one.
    exec(other, "BEGIN EXCLUSIVE");
    Prefs::setInt("cash", 999);
    Prefs::close();
    // The count is one because the save of music had already cleared the earlier pending changes;
    // only 999 is left.
    EXPECT_TRUE(cap.contains("1 unsaved change(s)"));
    EXPECT_FALSE(Prefs::open(dir));
    EXPECT_TRUE(cap.contains("cannot open " + file.string()));
    // A locked file cannot be read either, so this session starts without the 300 on disk. Closing
    // it must leave the file as it was, which the last read below confirms.
    EXPECT_FALSE(Prefs::hasKey("cash"));
    Prefs::close();
    exec(other, "ROLLBACK");
    sqlite3_close(other);
    Prefs::open(dir);
    EXPECT_EQ(Prefs::getInt("cash"), 300);
    EXPECT_TRUE(damagedFiles(dir).empty());
}

// The file size limit fails every write the way a full disk does, and works as root.
TEST_F(PrefsTest, FullDiskKeepsTheGameGoingAndTheFileIntact) {
    ASSERT_TRUE(Prefs::open(dir));
    Prefs::setInt("cash", 100);
    Prefs::close();
    const std::string before = readFile(file);

    // The size limit and the ignored signal apply to a whole process, so they are set in a child,
    // which hands its findings back as an exit status.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal kills a process that writes beyond its limit. Ignored, the write
        // fails with an error that SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        // Each check has its own bit: 1 for the open, 2 for the values in memory, 4 for the log.
        // An exit status of 6 would mean that the open worked and the other two failed.
        int failed = 0;
        LogCapture cap;
        if (!Prefs::open(dir)) failed |= 1;
        Prefs::setInt("cash", 250);
        Prefs::setInts({{"cash", 300}, {"level", 2}});
        if (Prefs::getInt("cash") != 300 || Prefs::getInt("level") != 2) failed |= 2;
        if (cap.count(LogLevel::Warning) != 1 || !cap.contains("cannot save to " + file.string()) ||
            !cap.contains("[SQLITE_"))
            failed |= 4;
        Prefs::close();
        for (const auto& line : cap.lines()) fprintf(stderr, "child: %s\n", line.text.c_str());
        // Returning instead would run TearDown in the child and delete the directory that the
        // parent has yet to inspect.
        _exit(failed);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Tells a child that ended by itself from one that a signal killed, for which the exit status
    // would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(readFile(file), before);
    LogCapture cap;
    ASSERT_TRUE(Prefs::open(dir));
    EXPECT_EQ(Prefs::getInt("cash"), 100);
    EXPECT_FALSE(Prefs::hasKey("level"));
    EXPECT_EQ(cap.count(LogLevel::Warning), 0);
}

TEST_F(PrefsTest, ReadOnlyDirectoryKeepsTheGameGoing) {
    ASSERT_TRUE(Prefs::open(dir));
    Prefs::setInt("cash", 100);
    Prefs::close();
    fs::permissions(file, fs::perms::owner_read);
    // Reading and entering the directory stay allowed, so the stored values can be read, but no
    // journal can be created beside the file.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not held back by permission bits. If creating a file works here, the setup proves
    // nothing, so the permissions are put back and the test is skipped.
    const int probe = ::open((dir / "probe").c_str(), O_CREAT | O_WRONLY, 0600);
    if (probe >= 0) {
        ::close(probe);
        fs::permissions(dir, fs::perms::owner_all);
        GTEST_SKIP() << "permissions do not stop this user; the locked and full-disk tests cover it";
    }

    LogCapture cap;
    EXPECT_FALSE(Prefs::open(dir));
    EXPECT_EQ(Prefs::getInt("cash"), 100); // progress still shows
    Prefs::setInt("cash", 250);
    EXPECT_EQ(Prefs::getInt("cash"), 250);
    EXPECT_TRUE(cap.contains(file.string() + " is read-only"));
    Prefs::close();

    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    Prefs::open(dir);
    // The 250 lived only in memory; the file still has the value from before it became read-only.
    EXPECT_EQ(Prefs::getInt("cash"), 100);
    EXPECT_TRUE(damagedFiles(dir).empty());
}

TEST_F(PrefsTest, UnusableDirectoryFallsBackToMemory) {
    // A plain file stands where a parent directory is needed, so creating the directory fails for
    // every user, root included.
    writeFile(root / "plain-file", "x");
    const fs::path bad = root / "plain-file" / "zarnovik";
    LogCapture cap;
    EXPECT_FALSE(Prefs::open(bad));
    EXPECT_TRUE(Prefs::isOpen());
    EXPECT_FALSE(Prefs::isPersistent());
    // The requested directory is still reported, unlike after openInMemory, which gives an empty
    // string.
    EXPECT_EQ(Prefs::dataDir(), bad.string());
    EXPECT_TRUE(cap.contains(bad.string()));
    Prefs::setInt("cash", 12);
    EXPECT_EQ(Prefs::getInt("cash"), 12);
    // The warning from the failed open is the only one; the setInt afterwards adds none.
    EXPECT_EQ(cap.count(LogLevel::Warning), 1);
}

} // namespace
} // namespace zk
