#include "platform/core/DataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {

std::string DataFile::sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return fmt::format("{} KiB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

namespace {

// Fills `out` (a std::string or a byte vector) and returns "" or what went wrong.
template <class Bytes> std::string readInto(const std::string& path, std::size_t maxBytes, Bytes& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever, before
    // any check on what the path is could run. O_NOCTTY: a terminal named here must not become
    // the game's controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "cannot open file";
    std::string error;
    struct stat st {};
    if (::fstat(fd, &st) != 0) error = "cannot open file";
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? "not a regular file (a directory)" : "not a regular file";
    else if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        error = "file too large (over " + DataFile::sizeText(maxBytes) + ")";
    if (!error.empty()) {
        ::close(fd);
        return error;
    }
    // One byte more than fstat said: a file that grew since is found out at the cap, not read on.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (got > maxBytes) break;
            out.resize(std::min(maxBytes + 1, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read file";
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error.empty() && got > maxBytes) error = "file too large (over " + DataFile::sizeText(maxBytes) + ")";
    if (!error.empty()) {
        out.clear();
        out.shrink_to_fit();
        return error;
    }
    out.resize(got);
    return error;
}

} // namespace

DataFile::Result DataFile::read(const std::string& path, std::size_t maxBytes) {
    Result r;
    r.error = readInto(path, maxBytes, r.bytes);
    return r;
}

std::string DataFile::read(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    return readInto(path, maxBytes, bytes);
}

std::string DataFile::canWrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return "not a regular file";
        return ::access(path.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "its directory does not exist";
    return ::access(dir.c_str(), W_OK) == 0 ? "" : std::strerror(errno);
}

std::string DataFile::write(const std::string& path, const void* data, std::size_t size) {
    // O_NONBLOCK: a FIFO nobody reads is refused (ENXIO) instead of waited on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    const auto* p = static_cast<const unsigned char*>(data);
    std::string error;
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "short write";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

} // namespace zk
