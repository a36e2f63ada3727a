// A win writes the player's progress ("1stlevelComplete", "myCash", "LevelOpen", the level's
// won flag and best result) in one commit.
// When the disk refuses that commit, wherever in it that happens, the game must go on to its
// success dialog as usual, say so in the log, and leave on disk either the progress from before
// the win or the whole win, never a mix and never a file the next start takes for damaged.
//
// Each run is a forked child, so that it can die with the fault still on, as a game killed
// right after a failed save would, and so that a full-disk limit or a mount stays in it.
#include "mission/CustomContoller.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "support/FaultyVfs.h"
#include "support/MissionFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zk {
namespace {

namespace fs = std::filesystem;
using test::FaultyVfs;
using test::MissionFixture;
using Values = std::map<std::string, int>;

const Values kBefore = {{"LevelOpen", 7}, {"myCash", 100}};
// Level 7 pays 250 and opens level 8; the level select is to show it won, with no kills.
const Values kWon = {
    {"1stlevelComplete", 1}, {"LevelBest.robot.7", 0}, {"LevelOpen", 8}, {"LevelWon.robot.7", 1}, {"myCash", 350}};

std::string show(const Values& v) {
    std::string s;
    for (const auto& [k, n] : v) s += k + "=" + std::to_string(n) + " ";
    return s;
}

// What a child found wrong, sent to the parent through a pipe. "SKIP " starts a reason to skip.
struct Report {
    std::string text;
    void check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

// Runs `body` in a child process; returns its report, or how it died.
std::string inChild(const std::function<void(Report&)>& body) {
    Prefs::close(); // an SQLite connection must not cross fork()
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        Report r;
        try {
            body(r);
        } catch (const std::exception& e) {
            r.text += std::string("exception: ") + e.what() + "\n";
        }
        const char* p = r.text.data();
        for (std::size_t left = r.text.size(); left > 0;) {
            const ssize_t w = write(fds[1], p, left);
            if (w <= 0) break;
            p += w;
            left -= static_cast<std::size_t>(w);
        }
        _exit(0); // no destructors: the store's connection is dropped as by a crash
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out += "the child died: status " + std::to_string(status) + "\n";
    return out;
}

// Plays level 7 to its success dialog with the store in `dir`; `fault` runs right before the
// mission completes and returns a reason to skip, if it cannot make its fault here. The mission
// stays open after it, as the game does on its success dialog.
void winWithFault(Report& r, MissionFixture& m, const fs::path& dir, const std::function<std::string()>& fault,
                  LogCapture& log) {
    Prefs::close();
    Prefs::open(dir.string());
    m.level.CoinsOnComplete = 250;
    m.level.completeDialogArivalTime = 0.5f;
    m.open(7, 1);
    m.frame();
    m.controller->Play();
    m.frames(5);
    if (const std::string skip = fault(); !skip.empty()) {
        r.text += "SKIP " + skip;
        return;
    }
    m.frames(30);
    r.check(m.controller->winDialog->activeSelf(), "the success dialog did not open");
    r.check(Time::timeScale() == 0, "the time scale did not freeze: " + std::to_string(Time::timeScale()));
    r.check(CustomContoller::isGamePaused, "the game is not paused");
    r.check(Prefs::all() == kWon, "the game does not show the win: " + show(Prefs::all()));
    for (const LogLine& l : log.lines()) r.check(l.level != LogLevel::Error, "an error was logged: " + l.text);
}

// What the next start of the game finds on disk.
void expectOnDisk(const fs::path& dir, const Values& expected) {
    LogCapture log;
    EXPECT_TRUE(Prefs::open(dir.string()));
    EXPECT_EQ(show(Prefs::all()), show(expected));
    EXPECT_EQ(log.count(LogLevel::Warning), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    Prefs::close();
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

class WinSaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zk-winfault-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Whatever falls through to the default location lands here, never in the real home.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg) savedXdg = xdg;
        setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    }
    void TearDown() override {
        Prefs::close();
        if (savedXdg) setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A data directory holding the progress from before the win.
    fs::path freshStore(const std::string& name) {
        const fs::path dir = root / name;
        Prefs::open(dir.string());
        Prefs::setInts(std::vector<std::pair<std::string, int>>(kBefore.begin(), kBefore.end()));
        Prefs::close();
        return dir;
    }
    fs::path root;
    std::optional<std::string> savedXdg;
};

// A read-only directory as root: a read-only bind mount in a mount namespace of the child's
// own. Without the rights for that, taking the write permission away does it for other users.
std::string makeReadOnly(const fs::path& dir, std::function<void()>& undo) {
    if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
            undo = [dir] { umount2(dir.c_str(), MNT_DETACH); };
            return {};
        }
        umount2(dir.c_str(), MNT_DETACH);
    }
    chmod(dir.c_str(), 0500);
    undo = [dir] { chmod(dir.c_str(), 0700); };
    const fs::path probe = dir / "probe";
    if (FILE* f = std::fopen(probe.c_str(), "w")) {
        std::fclose(f);
        fs::remove(probe);
        undo();
        return "neither a read-only mount nor the permissions stop this user";
    }
    return {};
}

TEST_F(WinSaveFaultTest, TheDiskRefusingTheWinKeepsTheGameAndThePreviousProgress) {
    struct Case {
        const char* name;
        const char* warning;
        // Makes the fault (in the child, right before the win) and how to lift it.
        std::function<std::string(const fs::path&, std::function<void()>&)> make;
    };
    const Case cases[] = {
        {"a full disk", "prefs: cannot save to",
         [](const fs::path&, std::function<void()>& undo) {
             // The file size limit fails every write the way a full disk does, and works as root.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit old{};
             getrlimit(RLIMIT_FSIZE, &old);
             const rlimit none{0, old.rlim_max};
             setrlimit(RLIMIT_FSIZE, &none);
             undo = [old] { setrlimit(RLIMIT_FSIZE, &old); };
             return std::string();
         }},
        {"a read-only directory", "prefs: cannot save to", makeReadOnly},
        {"a locked file", "database is locked",
         [](const fs::path& dir, std::function<void()>& undo) {
             // Another copy of the game in the middle of its own commit.
             sqlite3* other = nullptr;
             sqlite3_open((dir / "prefs.sqlite").c_str(), &other);
             if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                 return std::string("cannot lock the file: ") + sqlite3_errmsg(other);
             undo = [other] {
                 sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(other);
             };
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        for (const bool lifted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lifted ? ", then lifted" : ", then the game is killed"));
            const fs::path dir = freshStore(std::string(c.name) + (lifted ? "-lifted" : "-killed"));
            const std::string report = inChild([&](Report& r) {
                LogCapture log;
                MissionFixture m;
                std::function<void()> undo;
                winWithFault(r, m, dir, [&] { return c.make(dir, undo); }, log);
                if (r.text.starts_with("SKIP")) return;
                r.check(log.count(c.warning) == 1, std::string("no single warning \"") + c.warning + "\"");
                r.check(log.contains("mission: level 7 won, progress not saved: myCash 350, LevelOpen 8"),
                        "the win's log line does not say that its progress was not saved");
                if (!lifted) return;
                undo();
                Prefs::setInt("music", 1); // the next save carries the win
                r.check(log.contains("works again"), "the store did not say it saves again");
                Prefs::close();
            });
            if (report.starts_with("SKIP")) {
                std::cout << "[  SKIPPED ] " << c.name << ": " << report.substr(5) << "\n";
                continue;
            }
            EXPECT_EQ(report, "");
            Values expected = lifted ? kWon : kBefore;
            if (lifted) expected["music"] = 1;
            expectOnDisk(dir, expected);
        }
    }
}

// The disk fails one operation of the win's commit at a time (creating the journal, each write,
// sync and deletion): whatever fails, the game goes on the same way, and the disk holds the
// progress from before the win, or, once the fault is over, the whole win.
TEST_F(WinSaveFaultTest, AFailureAtEachWritePointOfTheWinLeavesAWholeStore) {
    // How many operations a win's commit takes, and which.
    std::string operations;
    const fs::path counted = freshStore("count");
    const std::string report = inChild([&](Report& r) {
        FaultyVfs vfs;
        LogCapture log;
        MissionFixture m;
        winWithFault(r, m, counted, [&] { vfs.arm(0, FaultyVfs::When::Before, false); return std::string(); }, log);
        for (const std::string& op : vfs.operations()) r.text += "OP " + op + "\n";
    });
    int count = 0;
    for (std::size_t at = 0; (at = report.find("OP ", at)) != std::string::npos; at += 3) ++count;
    ASSERT_GE(count, 5) << "a commit creates, writes and syncs a journal, writes the file, deletes the journal:\n" << report;
    SCOPED_TRACE(report);

    struct Mode {
        const char* name;
        FaultyVfs::When when;
        bool sticky;
        bool killed; // the game dies with the fault still on; else the fault ends and the game saves again
    };
    const Mode modes[] = {
        {"the disk stays full until the game is killed", FaultyVfs::When::Before, true, true},
        {"the disk fills, then has room again", FaultyVfs::When::Before, true, false},
        {"one operation is done but reported failed", FaultyVfs::When::After, false, false},
    };
    for (const Mode& mode : modes) {
        for (int nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE(std::string(mode.name) + ", at operation " + std::to_string(nth));
            const fs::path dir = freshStore("op" + std::to_string(nth) + "-" + std::to_string(&mode - modes));
            const std::string failures = inChild([&](Report& r) {
                FaultyVfs vfs;
                LogCapture log;
                MissionFixture m;
                winWithFault(r, m, dir, [&] { vfs.arm(nth, mode.when, mode.sticky); return std::string(); }, log);
                r.check(vfs.fired(), "the fault never came");
                r.check(log.count("prefs: cannot save to") == 1, "no single warning about the save");
                if (mode.killed) return;
                vfs.disarm();
                Prefs::setInt("music", 1);
                r.check(log.contains("works again"), "the store did not say it saves again");
                Prefs::close();
            });
            EXPECT_EQ(failures, "");
            Values expected = mode.killed ? kBefore : kWon;
            if (!mode.killed) expected["music"] = 1;
            expectOnDisk(dir, expected);
        }
    }
}

} // namespace
} // namespace zk
