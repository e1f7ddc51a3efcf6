/*
 * Converts between Windows-1252 bytes and UTF-8 and compares Windows-1252 text without regard to
 * case. Decoding maps each byte to one code point, through kHighControls for 0x80 to 0x9F and
 * unchanged otherwise, and writes it with AppendUtf8. Encoding walks the input with DecodeUtf8 and
 * maps each code point back through ByteOf, the reverse lookup of the same table. The two encoders
 * differ only in handling characters without a byte: one substitutes '?', the other fails with an
 * empty result.
 */
#include "storage/Cp1252.h"

#include <array>
#include <cstdint>

namespace quilla::storage {
namespace {

// Code points of bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        return kHighControls[b - 0x80];
    }
    return b;
}

// Three bytes at most suffice, since every code point CodePointOf yields is below 0x10000. For
// example, 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Code points in the table are found by a linear search over its 32 entries. Any other code point
// outside 0x00–0x7F and 0xA0–0xFF, such as U+4E00, gives -1.
int ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Decodes one UTF-8 sequence at `i`; returns false (and advances one byte) when malformed.
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // Every continuation byte must lie inside the view: a lone 0xC3 as the last byte makes i + 1
    // equal the size, so it is malformed.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Each failure consumes only the lead byte, so decoding restarts at the next byte; a
            // truncated E2 82 yields two failures, one per byte.
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms such as C0 80, which decodes to 0 but is below the minimum of
    // 0x80, as well as surrogates and values beyond U+10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

} // namespace

std::string Utf8FromCp1252(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 8);
    for (char c : cp1252) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Cp1252FromUtf8(std::string_view utf8)
{
    std::string out;
    // Each output byte consumes at least one input byte, so the input size is an upper bound.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, i, cp)) {
            out.push_back('?');
            continue;
        }
        if (cp == 0) {
            continue;
        }
        const int b = ByteOf(cp);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool Cp1252FromUtf8Exact(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, i, cp)) {
            out.clear();
            return false;
        }
        const int b = ByteOf(cp);
        if (cp == 0 || b < 0) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(b));
    }
    return true;
}

unsigned char Cp1252ToLower(unsigned char c)
{
    // 0xC9 becomes 0xE9. 0xD7 is skipped because it is the multiplication sign, not a letter, and
    // 0xDF lies outside the range.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
    case 0x8A:
        return 0x9A; // S caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z caron
    case 0x9F:
        return 0xFF; // Y diaeresis
    default:
        return c;
    }
}

// Bytes are ordered by their unsigned value after lowering. When one text is a prefix of the
// other, the shorter sorts first, so "abc" against "ABCD" gives -1.
int CompareNoCaseCp1252(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Cp1252ToLower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Cp1252ToLower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace quilla::storage
