#pragma once

// Whether an entry's text, read back with the key of its record's password, is one a diary
// holds: rich text, or plain text as older diaries and imports hold it. A text whose bytes are
// damaged, or that was read with the key of a damaged password, fails here, so that nothing
// rewrites it under a new password and no window takes it for the user's text. The words are
// those `quillactl check` prints.

#include "storage/EntryRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDiaryDatabase;

namespace quilla::storage {

struct TextDamage
{
    enum class Kind {
        ZeroBytes,
        OtherKey,     // rich text read with the key of another password than its own
        DamagedStart, // rich text whose first bytes are damaged
        NotText,      // bytes no text holds
    };
    Kind kind = Kind::NotText;
    std::string what;   // "does not read as text (...)", to follow the text's name
    std::size_t at = 0; // byte of the text where the damage begins
};

// "main text", "diary-type text 3".
std::string EntryTextName(int i);

// For a text of the kind OtherKey: the value its bytes were XORed with on top of their own
// key, 0 when it is no such text. XORing again gives back the text, but for the few bytes the
// protection left alone.
std::uint8_t OtherKeyDifference(std::string_view clear);

// Looks at the Windows-1252 bytes of a text after unprotecting: nothing when it is sound.
// Only the bytes are judged here; the rich-text reader looks deeper.
std::optional<TextDamage> FindTextDamage(std::string_view clear);

// The first thing wrong with the entry at `position`: a password length no password has, a
// zero byte in a stored text, or a text that does not read back with the key of the record's
// password, in quillactl check's words with its file and offset ("entry 1
// (Travel/Travel.qld, offset 96): main text does not read as text (...)"). `clearRecord` has
// its password in clear; `storedTexts` are as the text file holds them. Empty when nothing is
// found.
std::string
DescribeEntryDamage(const CDiaryDatabase& db, std::int32_t position, const EntryRecord& clearRecord,
                    const std::array<std::string, EntryRecord::kTextCount>& storedTexts);

} // namespace quilla::storage
