#pragma once
// The game's log: levelled lines to stderr and, optionally, a file. Tests capture it with
// LogCapture, which records every line while it lives (captures nest; the innermost wins).
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void write(LogLevel level, std::string_view text);

    template <class... A> static void info(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void warn(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void error(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void debug(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }

    // Lines below this level are dropped from stderr (files and captures get everything).
    static void setStderrLevel(LogLevel level);
    // Appends the log to `path` too. Opened without blocking (a FIFO nobody reads is refused, not
    // waited on) and tried with a first line, so a file that takes no writes (a full disk,
    // /dev/full) is found out here: false, with the reason in `error`.
    static bool openFile(const std::string& path, std::string* error = nullptr);
    // Closes the file. False when a line could not be written to it since it was opened (the
    // file then stops taking lines), with the first reason in `error`.
    static bool closeFile(std::string* error = nullptr);
    static int errorCount();   // errors since start, for the headless summary
    static int warningCount();

private:
    static bool writeToFile(LogLevel level, std::string_view text);
};

// Records the log while it lives, and keeps it off stderr.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* outer_ = nullptr;
};

} // namespace zk
