// The executable's doors tried as a hostile tester would (tests/reliability/README.md lists them):
// every bad option, recording, data file, log or screenshot file must end the run with a message
// naming the problem and a non-zero status, at once, within bounded memory; never hang, crash or
// pass for a success.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zk {
namespace {
namespace fs = std::filesystem;

struct Outcome {
    int status = -1; // the exit status; 128 + N for signal N
    std::string out, err;
    long peakKiB = 0; // the child's peak resident set
};

struct Limits {
    long fileBytes = -1; // RLIMIT_FSIZE for the child (writes past it fail with EFBIG)
};

// Runs the game with `args`, stdout and stderr read through pipes (so a file-size limit bounds
// only the files the game opens).
Outcome game(const std::vector<std::string>& args, Limits limits = {}) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        if (limits.fileBytes >= 0) {
            const rlimit r{static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes)};
            setrlimit(RLIMIT_FSIZE, &r);
            signal(SIGXFSZ, SIG_IGN);
        }
        std::vector<char*> argv{const_cast<char*>(ZK_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZK_EXE, argv.data());
        _exit(127);
    }
    close(out[1]), close(err[1]);
    Outcome r;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&r.out, &r.err};
    for (int open = 2; open > 0;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                into[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.peakKiB = usage.ru_maxrss;
    return r;
}

class DoorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-doors-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string file(const std::string& name, const std::string& text) const {
        const fs::path path = fs::path(dir) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string fifo(const std::string& name) const {
        const std::string path = dir + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    // A headless run on its own saved progress.
    Outcome headless(std::vector<std::string> args, Limits limits = {}) {
        args.insert(args.begin(), {"--headless", "--data-dir", dir + "/progress" + std::to_string(++runs)});
        return game(args, limits);
    }
    // A copy of the shipped data, to break one file of.
    std::string shippedCopy() const {
        const std::string copy = dir + "/data";
        fs::copy(ZK_DATA_DIR, copy, fs::copy_options::recursive);
        return copy;
    }

    std::string dir;
    int runs = 0;
};

#define EXPECT_REFUSED(run, code, text)                                                                                \
    do {                                                                                                               \
        const Outcome& r_ = (run);                                                                                     \
        EXPECT_EQ(r_.status, code) << r_.err;                                                                          \
        EXPECT_NE(r_.err.find(text), std::string::npos) << r_.err;                                                     \
        EXPECT_EQ(r_.out.find("\"frames\""), std::string::npos) << "no summary for a run refused: " << r_.out;         \
    } while (0)

TEST_F(DoorsTest, AStartSceneThatIsNotThereEndsTheRunAtOnce) {
    // These ran 600 frames of an empty world and exited 0.
    EXPECT_REFUSED(headless({"--scene", "nosuchscene"}), 2,
                   "there is no scene \"nosuchscene\" (the build list has MainMenu, Garage, LevelSelect, level1,");
    EXPECT_REFUSED(headless({"--scene", "999"}), 2,
                   "there is no scene with build index 999 (the build list has 26: 0 to 25)");
    EXPECT_REFUSED(headless({"--scene", "-1"}), 2, "there is no scene with build index -1");
    EXPECT_REFUSED(headless({"--scene", "99999999999999999999"}), 2,
                   "there is no scene with build index 99999999999999999999");
    const std::string recording = file("r.jsonl", "{\"recording\": 1, \"seed\": 4, \"scene\": \"Nowhere\"}\n"
                                                  "{\"frame\": 1, \"dt\": 0.05}\n");
    EXPECT_REFUSED(headless({"--input", recording}), 2, "there is no scene \"Nowhere\"");
    const Outcome good = headless({"--scene", "1", "--frames", "2"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(nlohmann::json::parse(good.out)["scene"], "Garage");
}

TEST_F(DoorsTest, OptionsOutOfRangeAreRefused) {
    // The first event's number overflowed in the release build, silently.
    EXPECT_REFUSED(headless({"--monkey", "5", "--monkey-from", "9223372036854775807"}), 2,
                   "--monkey-from needs an event number from 0 to 1000000000000000");
    EXPECT_REFUSED(headless({"--screenshot", dir + "/a.png"}), 2, "--screenshot needs a window");
    // An empty --data-dir used to mean the player's own saved progress.
    EXPECT_REFUSED(game({"--headless", "--data-dir", ""}), 2, "--data-dir needs a directory");
    EXPECT_REFUSED(headless({"--record", ""}), 2, "--record needs a file");
    EXPECT_REFUSED(headless({"--input", ""}), 2, "--input needs a file");
}

TEST_F(DoorsTest, TheSeedIsPrintedAsItWasGiven) {
    const Outcome r = headless({"--seed", "18446744073709551615", "--frames", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"seed\":18446744073709551615"), std::string::npos) << r.out; // was -1
}

TEST_F(DoorsTest, InputThatIsNoFileIsRefusedAtOnce) {
    // /dev/zero was read for a minute before the error; a FIFO hung the game.
    EXPECT_REFUSED(headless({"--input", "/dev/zero"}), 2,
                   "/dev/zero: cannot read the input script (not a regular file)");
    EXPECT_REFUSED(headless({"--input", fifo("in")}), 2, "cannot read the input script (not a regular file)");
    EXPECT_REFUSED(headless({"--input", dir}), 2, "cannot read the input script (not a regular file (a directory))");
}

TEST_F(DoorsTest, ALogFileThatTakesNoLinesIsAFailure) {
    // A full disk took the log and said nothing; a FIFO nobody read hung the game.
    EXPECT_REFUSED(headless({"--log-file", "/dev/full"}), 2,
                   "cannot write the log file '/dev/full': No space left on device");
    EXPECT_REFUSED(headless({"--log-file", fifo("log")}), 2, "a FIFO that nobody reads");
    EXPECT_REFUSED(headless({"--log-file", dir + "/no/such/dir/log"}), 2, "cannot write the log file");
    // The disk fills in the middle of the run: the run goes on, and its end says so. (A mission
    // with the gun drawn logs a line a frame; random input may quit the game from the menu.)
    const std::string log = dir + "/full.log";
    const Outcome r = headless({"--dt", "0.05", "--autoplay", "--level", "4", "--robot", "3", "--log-file", log},
                               {.fileBytes = 4096});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("the log file '" + log + "' stopped taking lines: File too large"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\"autopilot\""), std::string::npos) << "the run itself went on to its end";
}

TEST_F(DoorsTest, ARecordingThatIsNotWrittenIsAFailure) {
    // An ofstream on a FIFO nobody read hung the game; a recording cut short by a full disk
    // warned and exited 0.
    EXPECT_REFUSED(headless({"--record", fifo("rec")}), 2, "cannot write the recording");
    EXPECT_REFUSED(headless({"--record", "/dev/full"}), 2,
                   "cannot write the recording '/dev/full': not a regular file");
    const std::string rec = dir + "/cut.jsonl";
    const Outcome r = headless({"--dt", "0.05", "--monkey", "60", "--record", rec}, {.fileBytes = 4096});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("the recording '" + rec + "' could not be written in full"), std::string::npos) << r.err;
}

TEST_F(DoorsTest, TheNavigationCacheIsNotWaitedOn) {
    // A FIFO where the cached mesh lies hung the first scene with navigation for ever.
    const std::string progress = dir + "/progress";
    const std::vector<std::string> mission = {"--headless", "--data-dir", progress,   "--level", "1",
                                              "--robot",    "1",          "--frames", "200"};
    const Outcome first = game(mission);
    ASSERT_EQ(first.status, 0) << first.err;
    int replaced = 0;
    for (const auto& e : fs::directory_iterator(progress + "/navcache")) {
        fs::remove(e.path());
        ASSERT_EQ(mkfifo(e.path().c_str(), 0600), 0);
        ++replaced;
    }
    ASSERT_GT(replaced, 0) << "the mission made no navigation cache";
    const Outcome again = game(mission);
    EXPECT_EQ(again.status, 0) << again.err;
    for (const auto& e : fs::directory_iterator(progress + "/navcache"))
        EXPECT_TRUE(e.is_regular_file()) << e.path() << ": the mesh is built again and cached in its place";
}

TEST_F(DoorsTest, CheckDataReadsEveryFileTheGameReads) {
    const std::string data = shippedCopy();
    const Outcome good = game({"--check-data", data});
    ASSERT_EQ(good.status, 0) << good.out << good.err;
    // As many scenes as the build list names, and templates and animators as the data holds.
    const std::size_t scenes = nlohmann::json::parse(std::ifstream(data + "/scenes/build.json"))["scenes"].size();
    auto files = [&](const char* kind) {
        std::size_t n = 0;
        for (const auto& e : fs::recursive_directory_iterator(data + "/" + kind))
            n += e.is_regular_file() && e.path().extension() == ".json";
        return n;
    };
    const std::size_t templates = files("templates"), animators = files("animators");
    const std::string counts = fmt::format("checked {} scenes, {} templates, 1 settings file, ", scenes, templates);
    EXPECT_NE(good.out.find(fmt::format("{}{} animators, 1 materials file and 0 sounds: no errors", counts, animators)),
              std::string::npos)
        << good.out;

    // Each passed before.
    std::ofstream(data + "/animators/robot.json", std::ios::trunc) << "{\"states\": {\"idle\": {\"length\": 1";
    std::ofstream(data + "/animators/deep.json") << std::string(300, '[') << std::string(300, ']');
    fs::remove(data + "/materials.json");
    fs::create_directories(data + "/sounds");
    std::ofstream(data + "/sounds/boom.wav") << "RIFF";
    std::string settings;
    {
        std::ifstream in(data + "/settings.json");
        std::stringstream s;
        s << in.rdbuf();
        settings = s.str();
    }
    auto replace = [&](const std::string& from, const std::string& to) {
        settings.replace(settings.find(from), from.size(), to);
    };
    replace("\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"", "\"" + data + "/settings.json\"");
    std::ofstream(data + "/settings.json", std::ios::trunc) << settings;

    const Outcome bad = game({"--check-data", data});
    EXPECT_EQ(bad.status, 2);
    for (const std::string& want :
         std::vector<std::string>{data + "/animators/robot.json: not valid JSON",
                                  data + "/animators/deep.json: nesting deeper than 128 levels",
                                  data + "/materials.json: cannot open file", data + "/sounds/boom.wav: ",
                                  data + "/settings.json:11:15: fontPath: the font '" + data +
                                      "/settings.json' is not usable: not a TrueType font",
                                  fmt::format("{}{} animators, 1 materials file and 1 sound: 5 errors", counts,
                                              animators + 1)})
        EXPECT_NE(bad.out.find(want), std::string::npos) << want << "\n" << bad.out;

    // The same reading of the Android bridge's switch as a window's and a headless run's.
    replace("\"" + data + "/settings.json\"", "\"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"");
    replace("\"openExternally\": true", "\"openExternally\": \"yes\"");
    std::ofstream(data + "/settings.json", std::ios::trunc) << settings;
    const Outcome yes = game({"--check-data", data});
    EXPECT_NE(yes.out.find("androidBridge.openExternally: expected true or false, got string"), std::string::npos)
        << yes.out;
}

TEST_F(DoorsTest, AFileWithinItsByteCapStillCannotTakeGigabytes) {
    // 64 MiB of "0," made 3.5 GB of values under --check-data.
    const std::string data = shippedCopy();
    {
        std::ofstream scene(data + "/scenes/MainMenu.json", std::ios::trunc);
        scene << '[';
        const std::string zeros = [] {
            std::string z;
            for (int i = 0; i < 4096; ++i) z += "0,";
            return z;
        }();
        for (std::size_t written = 0; written + zeros.size() < (64u << 20) - 8; written += zeros.size()) scene << zeros;
        scene << "0]";
    }
    const Outcome r = game({"--check-data", data});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("MainMenu.json:1:"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("malformed JSON: more than 524288 values in one document"), std::string::npos)
        << r.out.substr(0, 2000);
    // The sanitizers' shadow memory and quarantine come on top of what the game itself holds, and
    // --check-data now reads the story scenes too: twice the room there, still far from gigabytes.
#if defined(ZK_SANITIZED)
    constexpr long long kPeakKiB = 1024 * 1024;
#else
    constexpr long long kPeakKiB = 512 * 1024;
#endif
    EXPECT_LT(r.peakKiB, kPeakKiB) << "peak resident set in KiB";
}

TEST_F(DoorsTest, TheSummaryTakesARecordingWithHundredsOfThousandsOfSavedKeys) {
    // The summary was quadratic in the saved keys: 200,000 took 50 s (bench: Summary).
    std::string header = "{\"recording\": 1, \"scene\": \"MainMenu\", \"prefs\": {";
    for (int i = 0; i < 200000; ++i)
        header += (i ? ", " : "") + ("\"key" + std::to_string(i) + "\": " + std::to_string(i));
    const std::string recording = file("many.jsonl", header + "}}\n{\"frame\": 2, \"dt\": 0.05}\n");
    const Outcome r = headless({"--input", recording});
    ASSERT_EQ(r.status, 0) << r.err.substr(0, 2000);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["prefs"].size(), 200000u);
    EXPECT_EQ(j["prefs"]["key199999"], 199999);
}

} // namespace
} // namespace zk
