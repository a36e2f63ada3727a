// The executable with --input and --record: repeatable runs, replays, and scripts it refuses.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zk {
namespace {

// The status starts at -1, which no exit status can equal, as WEXITSTATUS yields 0 to 255.
struct RunResult {
    int status = -1;
    std::string out, err;
};

// Gives each test a temporary directory for its scripts, recordings, captured errors and the data
// directories of its runs, and removes it afterwards.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-script-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    // TearDown runs even when SetUp failed. The directory name is then still empty, and the quotes
    // turn it into an empty argument that removes nothing.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string file(const std::string& name, const std::string& text) const {
        const std::string path = dir + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // flushed and closed before its path reaches the executable.
        std::ofstream(path) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so a missing recording shows up as a
    // failed comparison in the test.
    std::string read(const std::string& name) const {
        std::ifstream in(dir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Each run gets a fresh data directory.
    RunResult run(const std::string& args) {
        // The counter gives data1, data2 and so on, so nothing one run saves there can influence
        // the next, which comparing two runs depends on.
        const std::string data = dir + "/data" + std::to_string(++runs);
        const std::string cmd =
            std::string(ZK_EXE) + " --headless --data-dir '" + data + "' " + args + " 2>'" + dir + "/err'";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
        RunResult r;
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), p.get())) r.out += buf.data();
        // pclose waits for the process to exit, so it has to come before the error file is read.
        // The next run overwrites that file, hence the copy into the result.
        r.status = WEXITSTATUS(pclose(p.release()));
        r.err = read("err");
        return r;
    }

    std::string dir;
    int runs = 0;
};

// Lines need not be in time order: the stick at 1.2 comes after the key release at 1.5. It is held
// for 0.6 seconds, until 1.8, and so overlaps the key held from 1.0 to 1.5.
const char* const kScript = R"(# presses, drags, keys and the stick over the menu
{"t": 0.1, "pointer": "down", "x": 640, "y": 360}
{"t": 0.3, "pointer": "move", "x": 700, "y": 300}
{"frame": 20, "pointer": "up", "x": 700, "y": 300}
{"t": 0.5, "click": "Canvas/Title"}
{"t": 1.0, "key": "w", "down": true}
{"t": 1.5, "key": "w", "down": false}
{"t": 1.2, "joystick": [0.5, -0.5], "for": 0.6}
{"t": 2.0, "gamepad": "a", "down": true}
{"t": 2.1, "gamepad": "a", "down": false}
)";

TEST_F(ScriptedRunTest, SameScriptAndSeedGiveTheSameSummary) {
    const std::string script = file("s.jsonl", kScript);
    // 150 frames of 0.02 seconds make 3 simulated seconds, which gives the three hashes expected
    // below and leaves room for the last event at 2.1.
    const RunResult a = run("--seed 9 --dt 0.02 --frames 150 --input '" + script + "'");
    const RunResult b = run("--seed 9 --dt 0.02 --frames 150 --input '" + script + "'");
    ASSERT_EQ(a.status, 0) << a.err;
    // The summaries are compared as text, so a field that varies between runs, such as elapsed
    // real time or the data directory, would break this.
    EXPECT_EQ(a.out, b.out);
    const auto j = nlohmann::json::parse(a.out);
    EXPECT_EQ(j["errors"], 0) << a.err;
    EXPECT_EQ(j["hashes"].size(), 3u) << "one a simulated second";
    EXPECT_EQ(j["stateHash"], j["hashes"][2]) << "the run ends on its third second";
    EXPECT_FALSE(j.contains("replayChecks")) << "a script without checks is no replay";
}

TEST_F(ScriptedRunTest, ARecordingReplaysToItsOutcome) {
    const std::string script = file("s.jsonl", kScript);
    const RunResult recorded = run("--seed 9 --frames 170 --input '" + script + "' --record '" + dir + "/rec.jsonl'");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string rec = read("rec.jsonl");
    // rfind with start position 0 can match only at the beginning, so this checks that the
    // recording starts with the header. The preferences are empty because the data directory is
    // new.
    EXPECT_EQ(rec.rfind("{\"recording\": 1, \"seed\": 9, \"platform\": \"desktop\", \"prefs\": {}}\n", 0), 0u) << rec;
    EXPECT_EQ(rec.find("\"click\""), std::string::npos) << "a click is recorded as what it did: a press, a release";

    // No --seed or --frames: the recording says them.
    const RunResult replayed = run("--input '" + dir + "/rec.jsonl'");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const auto a = nlohmann::json::parse(recorded.out);
    const auto b = nlohmann::json::parse(replayed.out);
    EXPECT_EQ(b["seed"], 9);
    EXPECT_EQ(b["frames"], 170);
    // The replay runs in its own data directory and must reach the same state from the recording
    // alone, both at the end and at each hash on the way.
    EXPECT_EQ(b["stateHash"], a["stateHash"]);
    EXPECT_EQ(b["hashes"], a["hashes"]);
    EXPECT_EQ(b["replayChecks"], 3);
    EXPECT_EQ(b["replayMismatch"], 0);
}

TEST_F(ScriptedRunTest, BadScriptsAndRecordingsStopTheRunAtStart) {
    // The first line is valid and the fault is on the second, so one bad line is enough to refuse
    // the whole script. The empty output below shows that no summary was printed.
    const std::string bad = file("bad.jsonl", "{\"t\": 1, \"key\": \"w\", \"down\": true}\n{\"t\": 1, \"joystick\": [0, 3]}\n");
    RunResult r = run("--input '" + bad + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(bad + ":2:22: joystick: expected [x, y] with each in -1..1"), std::string::npos) << r.err;

    r = run("--input '" + dir + "/missing.jsonl'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("missing.jsonl: cannot read the input script"), std::string::npos) << r.err;

    r = run("--frames 2 --record '" + dir + "/no/such/dir/rec.jsonl'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the recording"), std::string::npos) << r.err;
}

} // namespace
} // namespace zk
