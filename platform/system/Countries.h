// The system's ISO 3166 country list (Debian's iso-codes data): two-letter codes and English names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class Countries {
public:
    struct Country {
        std::string code;  // "GB"
        std::string name;  // the common English name where the data has one ("South Korea"), else the name
    };
    /// Where the system keeps the list.
    static constexpr const char* defaultPath = "/usr/share/iso-codes/json/iso_3166-1.json";

    /// Reads a list file; errors name the file and the entry.
    static Result<std::vector<Country>> Load(const std::string& path);
    /// The system's list, read once; empty (with one logged warning) when it cannot be read.
    static const std::vector<Country>& All();
    /// The English name of a two-letter code (any letter case); empty when the code is unknown.
    static std::string NameOf(std::string_view code);
};

}  // namespace platform
