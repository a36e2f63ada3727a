#pragma once
// The one way the game reads a whole file it did not write itself this run: scenes, templates,
// settings, promotions, animators, materials, sounds, fonts, input scripts and the navigation
// cache. A path is opened without blocking and looked at before a byte is read, so a FIFO, a
// device (/dev/zero), a socket or a directory is refused at once instead of hanging the game or
// growing without end; a regular file larger than its kind allows is refused before it is read,
// and one that grows while it is read stops at the cap.
#include <cstddef>
#include <string>
#include <vector>

namespace zk {

struct DataFile {
    struct Result {
        std::string bytes;
        // Empty when the file was read; otherwise what went wrong, short enough to follow
        // "<path>: " in a message ("cannot open file", "not a regular file", "file too large
        // (over 4 MiB)", "cannot read file").
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result read(const std::string& path, std::size_t maxBytes);
    // The same into a byte buffer, for binary files: returns "" or what went wrong.
    static std::string read(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes);
    // Writes a whole file (a screenshot): made or emptied, then written, every failure found
    // (a full disk, a FIFO, a device). Returns "" or what went wrong.
    static std::string write(const std::string& path, const void* data, std::size_t size);
    // "" when `path` could be written by write(): its directory is there and it is not something
    // other than a regular file. Checked before a run, so that its end is not the first to know.
    static std::string canWrite(const std::string& path);

    // "64 MiB", "512 KiB", "100 bytes": for messages about a cap.
    static std::string sizeText(std::size_t bytes);
};

} // namespace zk
