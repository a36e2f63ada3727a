// A damaged or cut-short store, met by the real executable at start: the game moves the file
// aside untouched, says so, starts with a fresh store and plays on; the next start is clean.
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for the later comparison. A file that cannot be opened reads
// as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the game starts.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes; }

// status is the raw wait status from pclose, to be read with WIFEXITED and WEXITSTATUS; it is -1
// until the run has ended.
struct GameRun {
    int status = -1;
    std::string out; // the summary line
    std::string err; // the log
};

// A short headless run of the game with its store in `dir`.
GameRun play(const fs::path& dir) {
    // Beside the data directory and not in it, so the log does not mix with the files the game
    // keeps there.
    const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    // The quotes are needed because the directories are named after the cases, which contain
    // spaces.
    const std::string cmd = std::string(ZK_EXE) + " --headless --frames 5 --data-dir '" + dir.string() + "' 2>'" +
                            errFile.string() + "'";
    GameRun r;
    // The deleter closes the pipe if reading throws. On the normal path release() hands the pipe
    // over to an explicit pclose, which is the way to get the exit status without closing twice.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p.get())) r.out += buf.data();
    r.status = pclose(p.release());
    r.err = readFile(errFile);
    return r;
}

std::vector<fs::path> movedAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // A journal belonging to a moved store is not counted as a second one.
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-journal")) found.push_back(e.path());
    }
    return found;
}

// Returns "ok" for a sound database, otherwise the first problem reported or the error message.
// Opening read-only without the create flag makes a missing file fail instead of bringing an empty
// one into being.
std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        // Copied into a string here, because the column text dies with the statement on the next
        // line.
        result = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return result;
}

TEST(PrefsFaultTest, TheGameMovesADamagedStoreAsideAndStartsFresh) {
    // A writable array, as mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/zk-prefs-fault-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;

    // A store as the game leaves it after some wins, and one with enough keys to span pages.
    Prefs::open((root / "real").string());
    Prefs::setInts({{"1stlevelComplete", 1}, {"myCash", 12345}, {"LevelOpen", 9}});
    // Closed before the file is read, so that the bytes are those of a store at rest.
    Prefs::close();
    const std::string real = readFile(root / "real" / "prefs.sqlite");
    std::vector<std::pair<std::string, int>> many;
    for (int i = 0; i < 300; ++i) many.emplace_back("robot_" + std::to_string(i) + "_bought_in_the_garage", i);
    Prefs::open((root / "big").string());
    Prefs::setInts(many);
    Prefs::close();
    const std::string big = readFile(root / "big" / "prefs.sqlite");
    // The slices below depend on these sizes: zeroing bytes 4096 to 8191 needs two pages, and the
    // cuts and flips need several.
    ASSERT_GE(real.size(), 8192u);
    ASSERT_GT(big.size(), 4 * 4096u);

    std::string zeroedTable = real;
    std::fill(zeroedTable.begin() + 4096, zeroedTable.begin() + 8192, '\0');
    std::string garbage;
    while (garbage.size() < 3000) garbage += "this is not a store, only some bytes\n";
    std::string flipped = big;
    // Leaves the first page whole and inverts one byte in every 997 after it, so each later full
    // page of 4096 bytes takes at least four changes.
    for (std::size_t at = 4096 + 100; at < flipped.size(); at += 997) flipped[at] = static_cast<char>(~flipped[at]);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // 60 bytes end inside SQLite's 100-byte header. The cut at half the size plus 1000 cannot land
    // on a page boundary, as half of a whole number of 4096-byte pages is a multiple of 2048.
    const Case cases[] = {
        {"garbage", garbage},
        {"cut inside the header", real.substr(0, 60)},
        {"cut after the first page", real.substr(0, 4096)},
        {"cut in the middle of a page", big.substr(0, big.size() / 2 + 1000)},
        {"its table zeroed", zeroedTable},
        {"bytes flipped across it", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / c.name;
        fs::create_directories(dir);
        writeFile(dir / "prefs.sqlite", c.bytes);

        // The first start must exit normally with empty prefs and no errors, although the log
        // reports the damage.
        const GameRun first = play(dir);
        ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.status << "\n" << first.err;
        EXPECT_NE(first.out.find("\"prefs\":{}"), std::string::npos) << first.out;
        EXPECT_NE(first.out.find("\"errors\":0"), std::string::npos) << first.out;
        const auto moved = movedAside(dir);
        ASSERT_EQ(moved.size(), 1u) << first.err;
        EXPECT_EQ(readFile(moved[0]), c.bytes) << "the damaged file is kept as it was";
        EXPECT_NE(first.err.find((dir / "prefs.sqlite").string() + " is damaged"), std::string::npos) << first.err;
        EXPECT_NE(first.err.find("moved it to " + moved[0].string() + " and started a fresh store"), std::string::npos)
            << first.err;
        EXPECT_EQ(integrity(dir / "prefs.sqlite"), "ok");

        // A second start on the same directory must raise no warning and move nothing more, which
        // shows that the fresh store is accepted.
        const GameRun second = play(dir);
        EXPECT_EQ(WEXITSTATUS(second.status), 0);
        EXPECT_NE(second.out.find("\"warnings\":0"), std::string::npos) << second.out << second.err;
        EXPECT_EQ(movedAside(dir).size(), 1u);
    }
    // With an error code a failed clean-up is ignored instead of throwing out of the test.
    std::error_code ec;
    fs::remove_all(root, ec);
}

} // namespace
} // namespace zk
