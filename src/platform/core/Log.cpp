#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zk {
namespace {
LogLevel stderrLevel = LogLevel::Info;
std::FILE* logFile = nullptr;
std::string logFileError; // the first write that failed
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
        // fmt throws when the write fails (stderr on a full disk): a log line is never worth
        // the game, and there is nowhere left to say so.
        try {
            fmt::print(stderr, "[{}] {}\n", prefix(level), text);
        } catch (const std::exception&) {
        }
    }
    if (logFile) writeToFile(level, text);
}

// A line the file did not take is not retried: the first failure is kept for closeFile().
bool Log::writeToFile(LogLevel level, std::string_view text) {
    errno = 0;
    bool ok = false;
    try {
        fmt::print(logFile, "[{}] {}\n", prefix(level), text);
        ok = std::fflush(logFile) == 0 && !std::ferror(logFile);
    } catch (const std::exception&) { // fmt throws when fwrite fails
    }
    if (ok) return true;
    logFileError = errno ? std::strerror(errno) : "write failed";
    std::fclose(logFile);
    logFile = nullptr;
    return false;
}

void Log::setStderrLevel(LogLevel level) { stderrLevel = level; }

bool Log::openFile(const std::string& path, std::string* error) {
    closeFile();
    logFileError.clear();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno);
        return false;
    }
    // Blocking from here on: a pipe that is read slowly is waited for, not lost.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    logFile = ::fdopen(fd, "a");
    if (!logFile) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!writeToFile(LogLevel::Info, "log opened")) {
        if (error) *error = logFileError;
        logFileError.clear();
        return false;
    }
    return true;
}

bool Log::closeFile(std::string* error) {
    if (logFile && std::fclose(logFile) != 0 && logFileError.empty()) logFileError = std::strerror(errno);
    logFile = nullptr;
    const bool ok = logFileError.empty();
    if (!ok && error) *error = logFileError;
    logFileError.clear();
    return ok;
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
