// Percent-encoding of a text for a URL query: letters, digits and "-_.~" stay, a space becomes "+", every
// other byte (UTF-8 bytes included) becomes "%XX" with upper-case hex digits.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string EscapeURL(std::string_view text);

}  // namespace platform
