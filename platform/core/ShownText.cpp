/*
 * Turns outside bytes into bounded text for messages. ShownText walks the input one UTF-8 sequence
 * at a time: Decode checks and measures it, Hidden picks code points to escape, and the rest is
 * copied through. A byte that does not decode is escaped alone and the walk resumes at the next
 * byte.
 */
#include "platform/core/ShownText.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// Length of the UTF-8 sequence starting at `at` and its code point; 0 when the bytes are not one.
std::size_t Decode(std::string_view text, std::size_t at, char32_t& c) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // Checked before the loop reads on, so a sequence cut off by the text's end is refused, not
    // read past.
    if (length == 0 || at + length > text.size()) return 0;
    c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F with length 2, below kLeast[2] = 0x80, so it is refused.
    if (c < kLeast[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return length;
}

// Characters a reader cannot see or that change how the rest of the line reads.
bool Hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        std::size_t length = Decode(text, at, c);
        // The limit counts input bytes, so escapes can make the output longer. With maxBytes 4, a
        // three-byte character at 2 stops the walk whole.
        if (at + std::max<std::size_t>(length, 1) > maxBytes) break;
        char escaped[12];
        if (length == 0) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
            out += escaped;
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (Hidden(c)) {
            // Hidden accepts nothing above 0xFEFF, so four digits are enough.
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(c));
            out += escaped;
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    // Only the break leaves input over; text of exactly maxBytes gets no dots.
    if (at < text.size()) out += "...";
    return out;
}

std::string QuotedText(std::string_view text, std::size_t maxBytes) {
    return "\"" + ShownText(text, maxBytes) + "\"";
}

}  // namespace platform
