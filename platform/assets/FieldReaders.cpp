/*
 * Keeps one table from kind name to reader function, where registering a kind again replaces its
 * reader.
 */
#include "platform/assets/FieldReaders.h"

#include <map>

namespace platform {

namespace {

std::map<std::string, FieldReaders::Reader, std::less<>>& Readers() {
    // Built on first use, so static initialisers in other files can register.
    static std::map<std::string, FieldReaders::Reader, std::less<>> readers;
    return readers;
}

}  // namespace

void FieldReaders::Set(std::string_view kind, Reader reader) {
    Readers()[std::string(kind)] = std::move(reader);
}

const FieldReaders::Reader* FieldReaders::Find(std::string_view kind) {
    auto it = Readers().find(kind);
    return it == Readers().end() ? nullptr : &it->second;
}

}  // namespace platform
