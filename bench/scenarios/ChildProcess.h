#pragma once
// A program run by a scenario, its standard output and error read through pipes as they come,
// so that a scenario can time when a line appears (the game's start-up) from the moment it
// asked for the process.
//
// Lifetime: the process starts in the constructor; the destructor waits for it to end.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // args[0] is the program's path. Throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Just before the process was asked for.
    Clock::time_point started() const { return started_; }
    // Reads until a line of its standard error contains `text`; when that line arrived, or
    // nothing when the process closed its output first.
    std::optional<Clock::time_point> waitForErrorLine(std::string_view text);
    // Reads everything, waits for the end; the exit status (128 + signal when killed).
    int wait();

    int pid() const { return pid_; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // One read from whichever pipe has something; false once both are closed.
    bool readSome();

    Clock::time_point started_;
    int pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    std::string out_, err_;
    std::size_t errScanned_ = 0;
    std::optional<int> status_;
};

} // namespace zk
