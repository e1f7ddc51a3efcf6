#pragma once

// Fixed-size little-endian records as they lie on disk. A record keeps its raw bytes, so
// reserved bytes and bytes after a text's terminator survive every read and write untouched;
// typed accessors read and write single fields at their offsets.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace quilla::storage {

template <typename T>
struct Field
{
    static_assert(std::is_arithmetic_v<T>);
    std::size_t offset;
    static constexpr std::size_t size = sizeof(T);
};

// A run of 8-bit characters, zero-terminated when shorter than the field.
struct TextField
{
    std::size_t offset;
    std::size_t size;
    // How many characters a writer may store; a reader always takes up to `size`.
    std::size_t maxChars;
    constexpr TextField(std::size_t off, std::size_t width) : offset(off), size(width), maxChars(width - 1) {}
    constexpr TextField(std::size_t off, std::size_t width, std::size_t limit)
        : offset(off), size(width), maxChars(limit)
    {
    }
};

// A span of bytes a layout declares without giving it a type (blocks, reserved bytes).
struct ByteSpan
{
    std::size_t offset;
    std::size_t size;
};

template <typename F>
constexpr ByteSpan SpanOf(const F& field)
{
    return ByteSpan{field.offset, field.size};
}

// True when the spans, taken in order, cover [0, total) exactly, without gaps or overlaps.
template <std::size_t K>
constexpr bool TilesExactly(const std::array<ByteSpan, K>& spans, std::size_t total)
{
    std::size_t next = 0;
    for (const ByteSpan& s : spans) {
        if (s.offset != next || s.size == 0) {
            return false;
        }
        next = s.offset + s.size;
    }
    return next == total;
}

template <std::size_t N>
class FixedRecord
{
public:
    static constexpr std::size_t kSize = N;
    std::array<std::uint8_t, N> bytes{};

    void Clear() { bytes.fill(0); }
    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }

    template <typename T>
    T Get(Field<T> f) const
    {
        return GetAt<T>(f.offset);
    }
    template <typename T>
    void Set(Field<T> f, T value)
    {
        SetAt<T>(f.offset, value);
    }

    template <typename T>
    T GetAt(std::size_t offset) const
    {
        using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                  std::conditional_t<sizeof(T) == 2, std::uint16_t,
                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        U u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            u |= static_cast<U>(static_cast<U>(bytes[offset + i]) << (8 * i));
        }
        return std::bit_cast<T>(u);
    }
    template <typename T>
    void SetAt(std::size_t offset, T value)
    {
        using U = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                  std::conditional_t<sizeof(T) == 2, std::uint16_t,
                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        const U u = std::bit_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
        }
    }

    // The stored characters of a text field (Windows-1252), up to the terminator or the width.
    std::string RawText(TextField f) const
    {
        const char* begin = reinterpret_cast<const char*>(bytes.data() + f.offset);
        std::size_t len = 0;
        while (len < f.size && begin[len] != 0) {
            ++len;
        }
        return std::string(begin, len);
    }
    // Stores Windows-1252 characters, cut to the field's limit; the rest of the field is zeroed.
    void SetRawText(TextField f, std::string_view cp1252)
    {
        const std::size_t n = std::min(cp1252.size(), f.maxChars);
        std::memset(bytes.data() + f.offset, 0, f.size);
        std::memcpy(bytes.data() + f.offset, cp1252.data(), n);
    }
    // The text as UTF-8.
    std::string Text(TextField f) const;
    // Stores UTF-8 text in Windows-1252; characters it cannot hold become '?'.
    void SetText(TextField f, std::string_view utf8);
};

} // namespace quilla::storage

#include "Cp1252.h"

namespace quilla::storage {

template <std::size_t N>
std::string FixedRecord<N>::Text(TextField f) const
{
    return Utf8FromCp1252(RawText(f));
}

template <std::size_t N>
void FixedRecord<N>::SetText(TextField f, std::string_view utf8)
{
    SetRawText(f, Cp1252FromUtf8(utf8));
}

} // namespace quilla::storage
