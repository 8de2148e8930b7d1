/*
 * Owns one mapping at a time: a move hands over address and size and leaves the source empty, so
 * no mapping is released twice.
 */
#include "platform/core/MappedFile.h"

#include <sys/mman.h>

#include <utility>

namespace platform {

MappedFile::~MappedFile() {
    Release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test, self-assignment would unmap the bytes it should keep.
    if (this != &other) {
        Release();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

void MappedFile::Release() {
    if (data) ::munmap(data, size);
    data = nullptr;
    size = 0;
}

}  // namespace platform
