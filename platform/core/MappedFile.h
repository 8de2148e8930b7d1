// A whole file mapped read-only into memory, for large files of which a reader touches only a part (a
// font's few tables): nothing is copied, and only the pages used are ever read. Made by
// CheckedFile::Map. The file must not be cut short in place while it is mapped (installed files are
// replaced, not rewritten, so they are safe).
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// The file's bytes; empty for an empty file or a default-made mapping.
    std::string_view Bytes() const { return {static_cast<const char*>(data), size}; }

private:
    friend class CheckedFile;
    MappedFile(void* data, std::size_t size) : data(data), size(size) {}
    void Release();

    void* data = nullptr;
    std::size_t size = 0;
};

}  // namespace platform
