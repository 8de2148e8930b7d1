/*
 * Replaces a file by way of a fully written and flushed temporary, going on to the rename only if
 * all before it succeeded.
 */
#include "game/editor/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace game {

namespace fs = std::filesystem;

platform::Result<void> WriteFileAtomically(const fs::path& path, std::string_view text) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return platform::MakeError(path.string() + ": is a folder");
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // The same folder keeps both names on one file system, which rename needs to swap the file in
    // one step.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return platform::MakeError(path.string() + ": cannot write beside it: " + std::strerror(errno));
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // An interrupted write is tried again, and a short one goes on from `written`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += std::size_t(n);
    }
    struct stat old {};
    // mkstemp gives the new file owner-only access, so the mode has to be set explicitly.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = written == text.size() && ::fchmod(fd, mode) == 0 && ::fdatasync(fd) == 0;
    // Saved now, because the close and unlink below may overwrite errno.
    std::string why = ok ? "" : std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return platform::MakeError(path.string() + ": not written: " + why);
    }
    return {};
}

}  // namespace game
