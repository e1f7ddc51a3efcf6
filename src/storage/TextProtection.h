#pragma once

// The scrambling of passwords and reset questions inside entry records, the protection of
// entry texts with a key derived from the password, and the masking of voice clips.
// The three masks are part of the file format: every diary and the version converter use them.

#include <cstdint>
#include <string>
#include <string_view>

class EntryRecord;

namespace quilla::storage {

inline constexpr std::uint8_t kPasswordMask = 0x9E;
inline constexpr std::uint8_t kQuestionMask = 0xB5;
inline constexpr std::uint8_t kAnswerMask = 0xC3;
static_assert(kPasswordMask != 0 && kQuestionMask != 0 && kAnswerMask != 0);
static_assert(kPasswordMask != kQuestionMask && kQuestionMask != kAnswerMask &&
              kPasswordMask != kAnswerMask);

// XORs the first `count` bytes with `mask`, leaving bytes equal to the mask alone. Its own inverse.
void ScrambleBytes(std::uint8_t* bytes, std::size_t count, std::uint8_t mask);

// Scrambles (or unscrambles: the same operation) the password and the three questions and
// answers of a record in place, over the lengths the record states (bounded by the fields).
void ScrambleRecord(EntryRecord& record);

// The key of a password: the sum of its (Windows-1252) bytes modulo 256.
std::uint8_t TextKey(std::string_view passwordCp1252);

// Protects or unprotects a text in place: every byte except those equal to the key is XORed
// with it. Its own inverse; a zero key leaves the text unchanged.
void ProtectText(std::uint8_t key, std::string& text);
inline void UnprotectText(std::uint8_t key, std::string& text)
{
    ProtectText(key, text);
}

// Voice clips: every byte XORed with the password mask, without exception.
void MaskVoiceBytes(std::uint8_t* bytes, std::size_t count);

} // namespace quilla::storage
