/*
 * Checks a proposed diary name, first by its length in bytes and then by decoding it one UTF-8
 * character at a time. It rejects the name at the first character that is a slash, a line break or
 * a C0/C1 control. NextCharacter does the decoding and refuses malformed, cut-short, overlong and
 * surrogate sequences.
 */
#include "backup/DiaryName.h"

#include <cstdint>

namespace quilla::backup {

namespace {

constexpr std::size_t kLongestName = 200;

// The next UTF-8 character at `i`; false for a byte sequence that is not UTF-8.
bool NextCharacter(const std::string& s, std::size_t& i, std::uint32_t& c)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // extra counts the continuation bytes: a lead byte of 0xC3 gives 1, 0xE2 gives 2 and 0xF0
    // gives 3. A stray continuation byte (0x80-0xBF) or 0xF8-0xFF as a lead is refused.
    std::size_t extra = 0;
    if (b < 0x80) {
        c = b;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The last continuation byte sits at i + extra, so that index must still be below s.size().
    if (i + extra >= s.size()) {
        return false; // cut short
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return false;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Example: C0 AF decodes to 0x2F, which is below kSmallest[1] = 0x80, so this overlong "/" is
    // refused here and never reaches the slash test.
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false; // overlong forms and surrogates
    }
    i += extra + 1;
    return true;
}

} // namespace

bool AcceptableDiaryName(const std::string& name, std::string& why)
{
    if (name.empty() || name == "." || name == "..") {
        why = "is empty or a folder's own name";
        return false;
    }
    // The limit counts bytes, not characters, so 200 bytes can hold fewer than 200 characters.
    if (name.size() > kLongestName) {
        why = "is longer than " + std::to_string(kLongestName) + " bytes";
        return false;
    }
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t c = 0;
        if (!NextCharacter(name, i, c)) {
            why = "holds bytes that are not UTF-8 text";
            return false;
        }
        if (c == '/') {
            why = "holds a \"/\"";
            return false;
        }
        if (c == '\n' || c == '\r') {
            why = "holds a line break";
            return false;
        }
        // C0 and C1 controls: a terminal takes them for commands.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            why = "holds a control character";
            return false;
        }
    }
    return true;
}

} // namespace quilla::backup
