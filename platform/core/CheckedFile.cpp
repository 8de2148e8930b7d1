#include "platform/core/CheckedFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Both paths fully resolved.
bool ResolvedIsInside(const std::filesystem::path& base, const std::filesystem::path& target) {
    auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end() && targetAt != target.end();
}

// `relative` under `root`, fully resolved, the slow way: every component of both paths is resolved.
Result<std::filesystem::path> ResolveInsideFully(const std::filesystem::path& root,
                                                 const std::filesystem::path& relative) {
    std::string name = relative.generic_string();
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(root / relative, ec);
    if (ec) return Error{name + ": no such file"};
    // The target is resolved already: only the root is resolved again.
    std::filesystem::path base = std::filesystem::canonical(root, ec);
    if (ec || !ResolvedIsInside(base, target)) return Error{name + ": leads outside the content folder"};
    return target;
}

// `relative` under `root`, refused when it is absolute or leads outside the root. Content paths are
// nearly always plain names of real files and folders below the root, and for those a file cannot leave
// the root whatever the root itself resolves to, so only the part below the root is looked at, one
// lstat a component. Anything else on the way (a symlink, a ".." above the start, "." or an empty
// component) is resolved in full, as before.
Result<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                            const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute())
        return Error{relative.generic_string() + ": must be relative to the content folder"};
    std::string path = root.native();
    std::vector<std::size_t> ends;  // where each component taken below the root ends in `path`
    for (const std::filesystem::path& part : relative) {
        const std::string& piece = part.native();
        if (piece == "..") {
            if (ends.empty()) return ResolveInsideFully(root, relative);
            ends.pop_back();
            path.resize(ends.empty() ? root.native().size() : ends.back());
            continue;
        }
        if (piece.empty() || piece == ".") return ResolveInsideFully(root, relative);
        if (!path.empty() && path.back() != '/') path += '/';
        path += piece;
        ends.push_back(path.size());
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return ResolveInsideFully(root, relative);
        if (S_ISLNK(info.st_mode)) return ResolveInsideFully(root, relative);
    }
    // Only ".." back to the root itself, which is not a file inside it.
    if (ends.empty()) return ResolveInsideFully(root, relative);
    return std::filesystem::path(std::move(path));
}

std::string TooLarge(const std::string& name, std::size_t maxBytes) {
    return name + ": file is larger than " + std::to_string(maxBytes) + " bytes";
}

// A regular file open for reading: its descriptor, its size, and the name errors give it.
struct OpenFile {
    Descriptor file;
    std::size_t size = 0;
    std::string name;
};

// Opens `path` into `out` if it is a regular file of at most `maxBytes`; errors begin with `shown` (the
// path when empty).
Result<void> OpenChecked(const std::filesystem::path& path, std::size_t maxBytes, std::string_view shown,
                         OpenFile& out) {
    out.name = shown.empty() ? path.string() : std::string(shown);
    const std::string& name = out.name;
    Descriptor& file = out.file;
    // Non-blocking so that opening a pipe cannot hang; the type is checked on the open descriptor, so a
    // file swapped after a check is still caught.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return Error{name + ": no such file"};
        return Error{name + ": cannot be read (" + std::strerror(err) + ")"};
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return Error{name + ": cannot be read (" + std::strerror(errno) + ")"};
    if (!S_ISREG(info.st_mode)) {
        std::string kind = KindOf(info.st_mode);
        return Error{name + ": " + (kind.starts_with("not") ? kind : "is " + kind + ", not a file")};
    }
    if (info.st_size < 0 || std::uintmax_t(info.st_size) > maxBytes) return Error{TooLarge(name, maxBytes)};
    out.size = std::size_t(info.st_size);
    return {};
}

}  // namespace

Result<std::string> CheckedFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                      std::string_view shown) {
    OpenFile open;
    if (Result<void> opened = OpenChecked(path, maxBytes, shown, open); !opened)
        return Error{opened.ErrorMessage()};
    const std::string& name = open.name;
    const Descriptor& file = open.file;
    std::string tooLarge = TooLarge(name, maxBytes);
    // Reads to the end, not to the size seen: a file that grows past the cap meanwhile is refused too.
    std::string bytes(open.size, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= maxBytes) {
                char extra;
                ssize_t more = ::read(file.fd, &extra, 1);
                if (more > 0) return Error{tooLarge};
                if (more == 0) break;
                if (errno == EINTR) continue;
                return Error{name + ": cannot be read (" + std::strerror(errno) + ")"};
            }
            bytes.resize(std::min(maxBytes, std::max<std::size_t>(got * 2, 4096)));
        }
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Error{name + ": cannot be read (" + std::strerror(errno) + ")"};
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

Result<MappedFile> CheckedFile::Map(const std::filesystem::path& path, std::size_t maxBytes,
                                    std::string_view shown) {
    OpenFile open;
    if (Result<void> opened = OpenChecked(path, maxBytes, shown, open); !opened)
        return Error{opened.ErrorMessage()};
    if (open.size == 0) return MappedFile();
    // The mapping outlives the descriptor.
    void* data = ::mmap(nullptr, open.size, PROT_READ, MAP_PRIVATE, open.file.fd, 0);
    if (data == MAP_FAILED) return Error{open.name + ": cannot be read (" + std::strerror(errno) + ")"};
    return MappedFile(data, open.size);
}

void CheckedFile::IgnoreFileSizeSignal() {
    static const bool ignored = [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        return ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
    }();
    (void)ignored;
}

Result<void> CheckedFile::AppendLine(const std::filesystem::path& path, std::string_view line,
                                     std::string_view shown) {
    IgnoreFileSizeSignal();
    std::string name = shown.empty() ? path.string() : std::string(shown);
    auto failed = [&](std::string why) {
        return Result<void>{Error{name + ": cannot append (" + why + ")"}};
    };
    // Non-blocking, as for reading: a pipe put where the file should be must not hang the writer.
    Descriptor file;
    file.fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (file.fd < 0) {
        int err = errno;
        if (err == ENXIO) return Error{name + ": is a pipe, not a file"};  // a pipe nobody reads
        if (err == EISDIR) return Error{name + ": is a directory, not a file"};
        return failed(std::strerror(err));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return failed(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) {
        std::string kind = KindOf(info.st_mode);
        return Error{name + ": " + (kind.starts_with("not") ? kind : "is " + kind + ", not a file")};
    }
    std::string text;
    text.reserve(line.size() + 2);
    char last = '\n';
    if (info.st_size > 0 && ::pread(file.fd, &last, 1, info.st_size - 1) == 1 && last != '\n') text += '\n';
    text += line;
    if (text.empty() || text.back() != '\n') text += '\n';
    ssize_t wrote;
    do wrote = ::write(file.fd, text.data(), text.size());
    while (wrote < 0 && errno == EINTR);
    if (wrote == ssize_t(text.size())) return {};
    std::string why = wrote < 0 ? std::strerror(errno)
                                : "only " + std::to_string(wrote) + " of " + std::to_string(text.size()) +
                                      " bytes fit: the disk or the file-size limit is full";
    // Take the fragment back; should that fail too, the next append ends it with a newline.
    if (wrote > 0 && ::ftruncate(file.fd, info.st_size) != 0) why += "; the cut line is left in";
    return failed(why);
}

bool CheckedFile::IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::canonical(root, ec);
    if (ec) return false;
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec) return false;
    return ResolvedIsInside(base, target);
}

Result<std::string> CheckedFile::ReadInside(const std::filesystem::path& root,
                                            const std::filesystem::path& relative, std::size_t maxBytes) {
    Result<std::filesystem::path> target = ResolveInside(root, relative);
    if (!target) return Error{target.ErrorMessage()};
    // The resolved path is the one opened: the file read is the file checked.
    return Read(target.Value(), maxBytes, relative.generic_string());
}

Result<std::string> CheckedFile::ReadHeadInside(const std::filesystem::path& root,
                                                const std::filesystem::path& relative, std::size_t maxBytes,
                                                std::size_t headBytes, std::size_t& fileBytes) {
    Result<std::filesystem::path> target = ResolveInside(root, relative);
    if (!target) return Error{target.ErrorMessage()};
    OpenFile open;
    if (Result<void> opened = OpenChecked(target.Value(), maxBytes, relative.generic_string(), open); !opened)
        return Error{opened.ErrorMessage()};
    fileBytes = open.size;
    std::string head(std::min(headBytes, fileBytes), '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        ssize_t n = ::read(open.file.fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{open.name + ": cannot be read (" + std::strerror(errno) + ")"};
        if (n == 0) break;
        got += std::size_t(n);
    }
    head.resize(got);
    return head;
}

}  // namespace platform
