// Outside text (names from play scripts, content files, settings and the command line) as messages
// show it: cut to a bounded length at a character boundary, with every control character escaped, so a
// message stays short, stays one line and shows what the text holds (a NUL, a right-to-left override).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Bytes of outside text a message shows before cutting it.
inline constexpr std::size_t kShownTextBytes = 80;

/// `text` with `"` and `\` escaped, control and invisible direction characters written as \n, \t or
/// \uXXXX and bytes that are not UTF-8 as \xNN; at most `maxBytes` of it, "..." where cut.
std::string ShownText(std::string_view text, std::size_t maxBytes = kShownTextBytes);
/// ShownText in double quotes.
std::string QuotedText(std::string_view text, std::size_t maxBytes = kShownTextBytes);

}  // namespace platform
