#include "platform/cache/CacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/CheckedFile.h"
#include "platform/system/Application.h"

namespace platform {
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

bool SafeNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// FNV-1a: a short, stable tag of the whole address (names must not change from one run to the next).
std::uint32_t AddressHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return std::uint32_t(h ^ (h >> 32));
}

}  // namespace

Result<void> CacheFile::WriteAtomic(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::string name = target.filename().string();
    if (name.empty()) return MakeError(path + ": not a file path");
    // The temporary file sits beside the target so the rename stays inside one file system; its leading
    // dot keeps it out of SafeName's names, so it can never be mistaken for a cache file.
    std::string temp = (folder / ("." + name + ".part-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return MakeError(path + ": cannot write (" + Reason(errno) + ")");
    ::fchmod(fd, 0644);
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (written) error = errno;
        ::unlink(temp.c_str());
        return MakeError(path + ": cannot write (" + Reason(error) + ")");
    }
    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

Result<std::string> CacheFile::Read(const std::string& path, std::size_t maxBytes) {
    return CheckedFile::Read(path, maxBytes);
}

bool CacheFile::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Result<void> CacheFile::CreateFolderFor(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    std::string folder = path.substr(0, slash + 1);
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return {};
    std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder))
        return MakeError(folder + ": cannot create (" + ec.message() + ")");
    return {};
}

std::string CacheFile::SafeName(std::string_view url) {
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    std::string_view segment = path;
    if (std::size_t slash = segment.rfind('/'); slash != std::string_view::npos)
        segment.remove_prefix(slash + 1);

    std::string name;
    name.reserve(segment.size());
    for (unsigned char c : segment) name += SafeNameByte(c) ? char(c) : '_';
    std::size_t dots = name.find_first_not_of('.');
    name.erase(0, dots == std::string::npos ? name.size() : dots);
    // Dropping the folders is the name's job; anything else dropped or replaced gets the tag.
    bool changed = path.size() != url.size() || name != segment || name.empty();
    if (!changed && name.size() <= kMaxNameLength) return name;

    char tag[10];
    std::snprintf(tag, sizeof tag, "-%08x", AddressHash(url));
    // The hash goes before the extension, so the file keeps its type; a long extension is cut with the
    // rest.
    std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    std::string stem = name.substr(0, name.size() - extension.size());
    if (extension.size() > 16) {
        stem = name;
        extension.clear();
    }
    std::size_t room = kMaxNameLength - extension.size() - (sizeof tag - 1);
    if (stem.size() > room) stem.resize(room);
    if (stem.empty()) stem = "file";
    return stem + tag + extension;
}

std::string CacheFile::PathInCache(std::string_view name) {
    std::string folder = Application::TemporaryCachePath();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(name);
}

}  // namespace platform
