/*
 * Starts a program with its output and error tied to two pipes and gathers what it writes. Both
 * waitForErrorLine and wait draw on readSome, which blocks until a pipe has something and appends
 * it to the matching buffer, so waiting for a line on one stream keeps the other drained too.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zk {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    if (pipe(err) != 0) {
        close(out[0]), close(out[1]);
        throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // posix_spawn takes pointers to writable characters and a null at the end, hence the copy,
    // which must outlive the call.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    started_ = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held these write ends open, its reads would not reach end of file.
    close(out[1]), close(err[1]);
    if (rc != 0) {
        close(out[0]), close(err[0]);
        throw std::runtime_error("cannot start " + args.at(0));
    }
    pid_ = pid;
    outFd_ = out[0];
    errFd_ = err[0];
}

ChildProcess::~ChildProcess() { wait(); }

bool ChildProcess::readSome() {
    pollfd fds[2];
    nfds_t n = 0;
    if (outFd_ >= 0) fds[n++] = {outFd_, POLLIN, 0};
    if (errFd_ >= 0) fds[n++] = {errFd_, POLLIN, 0};
    if (n == 0) return false;
    // An interrupted poll counts as progress: true means call again, not that data came.
    if (poll(fds, n, -1) < 0) return errno == EINTR;
    for (nfds_t i = 0; i < n; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        const ssize_t got = read(fds[i].fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        const bool isOut = fds[i].fd == outFd_;
        if (got <= 0) {
            close(fds[i].fd);
            (isOut ? outFd_ : errFd_) = -1;
            continue;
        }
        (isOut ? out_ : err_).append(buf, static_cast<std::size_t>(got));
    }
    return true;
}

std::optional<ChildProcess::Clock::time_point> ChildProcess::waitForErrorLine(std::string_view text) {
    for (;;) {
        // Whole lines only: what came after the last newline waits for the rest of its line.
        const std::size_t end = err_.rfind('\n');
        // With "ab\ncd" received, "ab" is searched and "cd" waits. Lines that arrived together
        // with a match are marked as scanned too, so a later call does not see them.
        if (end != std::string::npos && end + 1 > errScanned_) {
            const std::string_view lines = std::string_view(err_).substr(errScanned_, end + 1 - errScanned_);
            const bool found = lines.find(text) != std::string_view::npos;
            errScanned_ = end + 1;
            if (found) return Clock::now();
        }
        if (!readSome()) return std::nullopt;
    }
}

int ChildProcess::wait() {
    // Drains before waiting, since a child blocked on a full pipe would not exit.
    while (readSome()) {
    }
    // The status is kept, so the destructor's wait after an explicit one does not reap twice.
    if (!status_ && pid_ > 0) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Exit code 3 gives 3; death by signal 9 gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return status_.value_or(1);
}

} // namespace zk
