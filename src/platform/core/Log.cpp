/*
 * Log::write is the single way in: it counts warnings and errors, then sends the line to the
 * innermost capture or else to stderr, and also to the log file if one is open. The counters, the
 * level, the file and the current capture are shared by the whole program, without locking.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace zk {
namespace {
LogLevel stderrLevel = LogLevel::Info;
std::FILE* logFile = nullptr;
LogCapture* capture = nullptr;
int errors = 0;
int warnings = 0;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "";
}
} // namespace

void Log::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++errors;
    if (level == LogLevel::Warning) ++warnings;
    if (capture) {
        capture->lines_.push_back({level, std::string(text)});
    } else if (level >= stderrLevel) {
        fmt::print(stderr, "[{}] {}\n", prefix(level), text);
    }
    if (logFile) {
        fmt::print(logFile, "[{}] {}\n", prefix(level), text);
        // Flushed after each line, so that lines already logged survive a crash.
        std::fflush(logFile);
    }
}

void Log::setStderrLevel(LogLevel level) { stderrLevel = level; }

bool Log::openFile(const std::string& path) {
    // The earlier file is closed first, so a failed open leaves no log file at all.
    closeFile();
    logFile = std::fopen(path.c_str(), "a");
    return logFile != nullptr;
}

void Log::closeFile() {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

int Log::errorCount() { return errors; }
int Log::warningCount() { return warnings; }

// Each capture remembers the one it replaces, so nested captures must end in reverse order of
// creation.
LogCapture::LogCapture() : outer_(capture) { capture = this; }
LogCapture::~LogCapture() { capture = outer_; }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

} // namespace zk
