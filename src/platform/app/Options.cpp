/*
 * Turns the command line into an Options value or a single message naming the first problem met,
 * and holds the help text. The loop in parse() walks the arguments once, each branch setting its
 * own fields and, where the option takes a value, consuming the next argument too. Rules that
 * involve several options wait until the loop is done, so the order in which options are given
 * does not matter to them. Numbers go through parseNumber(), which accepts a string only as a
 * whole.
 */
#include "platform/app/Options.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace zk {
namespace {

// The p == end test makes trailing text an error: "12x" stops at the x and is refused. On such a
// failure `out` may already hold the 12, so callers must not use it after false. from_chars skips
// no spaces and takes no leading plus, and a number too large for T comes back as an error code.
template <class T> bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for doubles is in libstdc++ 11+, which we have
        auto [p, ec] = std::from_chars(s.data(), end, out);
        // from_chars reads "inf" and "nan" as valid doubles; isfinite keeps them out of the range
        // checks in parse(), where a NaN would slip past a test such as s < 0.
        return ec == std::errc() && p == end && std::isfinite(out);
    } else {
        auto [p, ec] = std::from_chars(s.data(), end, out);
        return ec == std::errc() && p == end;
    }
}

} // namespace

Options::Result Options::parse(const std::vector<std::string>& args, int levels) {
    Result r;
    Options& o = r.options;
    bool levelGiven = false, robotGiven = false;
    // Returns a copy of r with the message set. The options parsed so far are still in it, so a
    // caller has to look at ok() before using them.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    // --help does not end the loop: a later bad argument still turns the whole result into an
    // error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty value is refused like a missing one: `--record ""` must not quietly mean
        // no recording, nor `--data-dir ""` the player's own saved progress.
        auto value = [&](std::string& out) {
            // Only two dashes mark the next argument as an option, so "-5" counts as a value and
            // reaches the range checks below. `i` moves on only when a value is taken.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each argument, so a missing value shows up as '' in the messages instead of an
        // earlier option's text.
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-rounds") o.autoplay = o.autoplayRounds = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--check-data") {
            o.checkData = true;
            if (i + 1 < args.size() && args[i + 1].empty()) return fail("--check-data DIR needs a directory, got ''");
            // The directory is optional: in `--check-data --headless` the second argument is left
            // for the next turn of the loop and checkDataDir stays empty.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkDataDir = args[++i];
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a scene name or build index");
        } else if (a == "--level" || a == "--robot") {
            // The range is checked after the loop; here any int passes, and the flags remember
            // that the option was given, since 0 is also the fields' default.
            int n = 0;
            if (!value(v) || !parseNumber(v, n)) return fail(a + " needs a whole number, got '" + v + "'");
            (a == "--level" ? o.level : o.robot) = n;
            (a == "--level" ? levelGiven : robotGiven) = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0) return fail("--frames needs a count of frames, got '" + v + "'");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !parseNumber(v, s) || s < 0) return fail("--seconds needs a number of seconds, got '" + v + "'");
            o.seconds = s;
        } else if (a == "--dt") {
            if (!value(v) || !parseNumber(v, o.dt) || o.dt <= 0 || o.dt > 1)
                return fail("--dt needs a frame time in seconds between 0 and 1, got '" + v + "'");
        } else if (a == "--seed") {
            // The seed is unsigned, and from_chars takes no minus sign for unsigned types, so "-1"
            // is refused rather than wrapped.
            if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number, got '" + v + "'");
        } else if (a == "--monkey" || a == "--monkey-from") {
            // Events are numbered first + i: both bounded, their sum stays far from overflow.
            long long n = 0;
            if (!value(v) || !parseNumber(v, n) || n < 0 || n > kMaxMonkeyEvents)
                return fail(fmt::format("{} needs {} from 0 to {}, got '{}'", a,
                                        a == "--monkey" ? "a count of input events" : "an event number",
                                        kMaxMonkeyEvents, v));
            if (a == "--monkey") o.monkey = n;
            else o.monkeyFrom = n;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return fail("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.recordFile)) return fail("--record needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return fail("--screenshot needs a file");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a directory");
        } else if (a == "--write-icons") {
            if (!value(o.writeIcons)) return fail("--write-icons needs a directory");
        } else if (a == "--log-file") {
            if (!value(o.logFile)) return fail("--log-file needs a file");
        } else if (a == "--platform") {
            if (!value(o.platform) || (o.platform != "desktop" && o.platform != "android"))
                return fail("--platform is 'desktop' or 'android', got '" + o.platform + "'");
        } else if (a == "--size") {
            const auto x = value(v) ? v.find('x') : std::string::npos;
            // "1920x1080" splits at index 4 into "1920" and "1080". A second x, as in "800x600x2",
            // leaves "600x2", which parseNumber() refuses. The npos test must come first, because
            // the substr calls rely on a found x.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 ||
                o.height > 16384)
                return fail("--size needs WIDTHxHEIGHT in pixels (at least 64x64), got '" + v + "'");
            o.sizeGiven = true;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (o.headless && !o.screenshot.empty())
        return fail("--screenshot needs a window: a headless run draws nothing (leave out --headless)");
    // This asks whether --monkey was given, not how many events: `--monkey 0` conflicts as well.
    // --autoplay-rounds is covered because it sets autoplay too.
    if (o.monkey && (o.autoplay || !o.inputFile.empty()))
        return fail("--monkey plays by itself: not with --autoplay or --input");
    if (o.monkeyFrom != 0 && !o.monkey) return fail("--monkey-from goes with --monkey");
    // Past this check levelGiven stands for both options, which the next line relies on.
    if (levelGiven != robotGiven) return fail("--level and --robot go together");
    if (o.autoplayRounds && levelGiven) return fail("--autoplay-rounds plays from the main menu; it takes no --level");
    // With levels 0 only the lower bound applies; with levels 20, 21 is refused.
    if (levelGiven && (o.level < 1 || (levels > 0 && o.level > levels)))
        return fail(levels > 0 ? "--level is 1 to " + std::to_string(levels) + ", got " + std::to_string(o.level)
                               : "--level is 1 or more, got " + std::to_string(o.level));
    if (robotGiven && (o.robot < 1 || o.robot > 6)) return fail("--robot is 1 to 6, got " + std::to_string(o.robot));
    return r;
}

// The defaults in this text are typed in, not read from Options, so a changed default in the
// struct has to be changed here as well.
std::string Options::usage() {
    return R"(usage: zarnovik [options]

  --headless             run without a window (fixed frame time, prints a JSON summary)
  --scene NAME|INDEX     start in this scene instead of the main menu
  --level N --robot R    start mission N with robot R (the level select's rules skipped)
  --frames N             stop after N frames
  --seconds S            stop after S seconds of game time (headless) or real time
  --dt S                 frame time of headless runs (default 0.0166667)
  --seed N               seed of the game's random numbers (default 1)
  --input FILE           play a scripted input file (JSON lines)
  --record FILE          write what the player did as a script
  --autoplay             let the autopilot play
  --autoplay-rounds      let the autopilot play rounds (menu, garage, level select, a mission,
                         home) until the run ends
  --monkey N             random input: N events, seeded by --seed; checks the way back to the
                         main menu after every burst and ends the run
  --monkey-from K        number the monkey's first event K (go on after a run that quit)
  --screenshot FILE      write a PNG of the last frame (in a window; not with --headless)
  --data-dir DIR         where saved progress lives (default $XDG_DATA_HOME/zarnovik)
  --platform P           desktop or android (android: back key and exit dialog)
  --fullscreen           start full screen (F11 toggles)
  --size WxH             window size (default 1280x720)
  --check-data [DIR]     check every data file (scenes, templates, settings and their font and
                         promotions, animators, materials, sounds), print every error, exit 2 on any
  --log-file FILE        also write the log to FILE
  --write-icons DIR      draw the desktop icons into DIR (DIR/<N>x<N>/apps/) and exit
  --help                 this text
)";
}

} // namespace zk
