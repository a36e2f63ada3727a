// zk_monkey: runs the game's random player (`zarnovik --monkey`) for a number of events and
// says whether the game held: no crash, no error in its log, always a way back to the main
// menu. When the game quits by itself (the exit confirmation's yes) it is started again, with
// the same saved progress, and the events go on from where they stopped, as a player who comes
// back would. Every failure names the seed and the event, and how to run it again.
//
//   zk_monkey [--seed N] [--events N] [--platform desktop|android] [--dt S] [--exe PATH]
//             [--require a,b,...] [--keep]
//
// --require lists the scenes and dialogs the run must have reached (the summary's "seen"), so
// that a monkey that no longer gets anywhere fails instead of passing. --keep leaves the saved
// progress and the logs in the run's directory and prints where.
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The command line's values, filled in by main; a field keeps its default here when its option is
// absent.
struct Args {
    unsigned long long seed = 1;
    long long events = 20000;
    std::string platform = "desktop";
    // Kept as text because it is only pasted into the game's command line and the "again" line, so
    // both carry the digits as they were typed.
    std::string dt = "0.05";
    std::string exe = ZK_EXE;
    // Empty means that no scene or dialog is demanded of the run.
    std::vector<std::string> require;
    bool keep = false;
};

// Gives main its exit status 2, so that a bad call can be told from a run that failed (1) and one
// that held (0).
int usage(const std::string& why) {
    std::cerr << "zk_monkey: " << why
              << "\nusage: zk_monkey [--seed N] [--events N] [--platform desktop|android] [--dt S] [--exe PATH]"
                 " [--require a,b,...] [--keep]\n";
    return 2;
}

// Within single quotes the shell takes every character literally except the quote itself, which
// has to close the string, stand escaped and open it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A file that cannot be opened gives an empty string, so a failure can still be reported when
// there is no standard error to show.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log's lines at error level, and the number of the last event it records.
struct LogFacts {
    // The first ten at most, in the log's order.
    std::vector<std::string> errors;
    // Stays -1 when the log is missing or names no event, which main words as "before the first
    // event".
    long long lastEvent = -1;
    std::string lastLine;
};

// Works from the log instead of the game's output because a game that dies prints no summary,
// while the lines it had already written still tell how far it came.
LogFacts readLog(const fs::path& p) {
    LogFacts f;
    std::ifstream in(p);
    static const std::regex event(R"(^\[debug\] monkey #(\d+) )");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, event)) f.lastEvent = std::stoll(m[1]), f.lastLine = line;
        // Only a line that starts with the tag counts; the same text further along a line does
        // not.
        if (line.rfind("[error] ", 0) == 0 && f.errors.size() < 10) f.errors.push_back(line);
    }
    return f;
}

// Walks back from the end until it has met one newline more than asked for, since the text's own
// last newline is the first one met. For "a\nb\n" and 1 it stops at the newline after a and
// returns "\nb\n"; that leading newline is whitespace to the JSON parser. A text with fewer lines
// comes back whole.
std::string tail(const std::string& text, std::size_t lines) {
    std::size_t at = text.size();
    for (std::size_t n = 0; at > 0 && n <= lines; --at)
        if (text[at - 1] == '\n') ++n;
    return text.substr(at);
}

// Sums counters key by key, a key not yet in the total starting from 0: {x: 2} plus {x: 3, y: 1}
// gives {x: 5, y: 1}.
template <class M> void add(json& total, const M& part) {
    for (const auto& [k, v] : part.items()) total[k] = total.value(k, 0LL) + v.template get<long long>();
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        // Steps i past the value it takes. With nothing left it returns an empty string, which
        // makes the number conversions throw and so ends in the usage message.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        try {
            if (k == "--seed") a.seed = std::stoull(value());
            else if (k == "--events") a.events = std::stoll(value());
            else if (k == "--platform") a.platform = value();
            else if (k == "--dt") a.dt = value();
            else if (k == "--exe") a.exe = value();
            else if (k == "--keep") a.keep = true;
            else if (k == "--require") {
                std::stringstream list(value());
                for (std::string item; std::getline(list, item, ',');)
                    if (!item.empty()) a.require.push_back(item);
            } else return usage("unknown option '" + k + "'");
        } catch (const std::exception&) {
            return usage(k + " needs a number");
        }
    }
    if (a.events < 1) return usage("--events needs a count of 1 or more");
    if (a.platform != "desktop" && a.platform != "android") return usage("--platform is desktop or android");

    // mkdtemp writes the directory's real name over the six X's, so the string must be writable
    // and is read as a path only afterwards.
    std::string pattern = (fs::temp_directory_path() / "zk-monkey-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return usage("no temporary directory");
    const fs::path dir = pattern;
    const std::string again = "zk_monkey --seed " + std::to_string(a.seed) + " --events " + std::to_string(a.events) +
                              " --platform " + a.platform + " --dt " + a.dt;
    const auto started = std::chrono::steady_clock::now();

    // The first event not yet played, counted over all the runs together and not within one.
    long long from = 0;
    int runs = 0;
    // Objects from the start, because value() throws on a null json.
    json seen = json::object(), frames = json::object();
    long long bursts = 0, homes = 0, missions = 0;
    std::string failure;
    while (from < a.events && failure.empty()) {
        // Each run has its own log and standard error, while the progress directory is shared, so
        // a restarted game finds what it had saved.
        const fs::path log = dir / ("run" + std::to_string(runs) + ".log");
        const fs::path err = dir / ("run" + std::to_string(runs) + ".stderr");
        // Only the remaining events are asked for: when a game of 20000 quits with next at 7500,
        // the following run gets --monkey 12500 and --monkey-from 7500.
        std::string cmd = shellQuoted(a.exe) + " --headless --dt " + a.dt + " --seed " + std::to_string(a.seed) +
                          " --platform " + a.platform + " --monkey " + std::to_string(a.events - from) +
                          " --data-dir " + shellQuoted((dir / "progress").string()) + " --log-file " + shellQuoted(log.string());
        if (from > 0) cmd += " --monkey-from " + std::to_string(from);
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen((cmd + " 2>" + shellQuoted(err.string())).c_str(), "r"), pclose);
        if (!p) return usage("cannot run " + a.exe);
        // The output is read to its end before pclose, so that the game never blocks on a full
        // pipe or loses its reader while it still writes.
        std::string out;
        std::array<char, 8192> buf{};
        while (fgets(buf.data(), static_cast<int>(buf.size()), p.get())) out += buf.data();
        // release() takes the pipe from the unique_ptr, whose deleter would otherwise close it a
        // second time; the status is needed here.
        const int status = pclose(p.release());
        ++runs;

        const LogFacts facts = readLog(log);
        const std::string where = facts.lastEvent < 0 ? "before the first event"
                                                      : "at event #" + std::to_string(facts.lastEvent);
        // The summary is the last line of standard output. With false as the third argument, text
        // that is not JSON gives a discarded value instead of an exception.
        const json summary = json::parse(tail(out, 1), nullptr, false);
        const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!exited || summary.is_discarded() || !summary.contains("monkey")) {
            std::ostringstream s;
            s << "the game died " << where << " (";
            // popen goes through a shell, which may itself report a game killed by signal N as
            // exit status 128 + N.
            if (WIFSIGNALED(status)) s << "signal " << WTERMSIG(status);
            else s << "exit status " << WEXITSTATUS(status);
            s << ")\n  its last event: " << facts.lastLine << "\n  its standard error ends:\n"
              << tail(readFile(err), 30);
            failure = s.str();
            break;
        }
        const json& m = summary["monkey"];
        add(seen, m.value("seen", json::object()));
        add(frames, m.value("frames", json::object()));
        bursts += m.value("bursts", 0LL);
        homes += m.value("waysHome", 0LL);
        missions += m.value("missionsStarted", 0LL);
        if (m.contains("fault")) {
            // Taken over before leaving the loop, so that the closing line counts this run's
            // events too.
            from = m.value("next", from);
            const json& f = m["fault"];
            const long long e = f.value("event", -1LL);
            std::ostringstream s;
            s << f.value("kind", "") << " " << (e < 0 ? "before the first event" : "at event #" + std::to_string(e))
              << " in " << f.value("scene", "") << ": " << f.value("what", "");
            for (const std::string& line : facts.errors) s << "\n  " << line;
            failure = s.str();
            break;
        }
        if (summary.value("errors", 0) > 0) {
            failure = "the game logged an error outside the monkey's watch (before its first event or after its last), " + where;
            for (const std::string& line : facts.errors) failure += "\n  " + line;
            break;
        }
        const long long next = m.value("next", from);
        // A run that neither advanced nor quit by itself would be started again from the same
        // event, so it ends the loop as a failure.
        if (next <= from && !m.value("gameQuit", false)) {
            failure = "the run stopped at event #" + std::to_string(next) + " without a fault and without the game quitting";
            break;
        }
        from = next;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("zk_monkey: seed %llu, %s: %lld events in %d run%s, %lld bursts, %lld ways home, %lld missions opened, %.1f s\n",
                a.seed, a.platform.c_str(), from, runs, runs == 1 ? "" : "s", bursts, homes, missions, seconds);
    std::printf("  frames: %s\n  seen: %s\n", frames.dump().c_str(), seen.dump().c_str());
    // Checked only after a run that held, so that a missing scene never hides an earlier failure.
    // A name absent from "seen" counts as 0.
    if (failure.empty())
        for (const std::string& r : a.require)
            if (seen.value(r, 0LL) == 0)
                failure = "the monkey never reached \"" + r + "\" in " + std::to_string(a.events) +
                          " events: it no longer gets around the game";
    if (!failure.empty()) {
        std::printf("FAILED, seed %llu (%s): %s\n  again: %s --keep\n", a.seed, a.platform.c_str(), failure.c_str(),
                    again.c_str());
    }
    // A failure keeps the directory even without --keep, as its logs are the evidence.
    if (a.keep || !failure.empty()) {
        std::printf("  saved progress and logs: %s\n", dir.c_str());
    } else {
        fs::remove_all(dir);
    }
    std::fflush(stdout);
    return failure.empty() ? 0 : 1;
}
