/*
 * Applies the XOR transforms the header describes. Fixed masks cover the password, questions and
 * answers inside an entry record, a key derived from the password covers entry texts, and voice
 * clips get the password mask on every byte.
 */
#include "TextProtection.h"

#include "EntryRecord.h"

#include <algorithm>

namespace quilla::storage {

void ScrambleBytes(std::uint8_t* bytes, std::size_t count, std::uint8_t mask)
{
    for (std::size_t i = 0; i < count; ++i) {
        // A byte equal to the mask is left as it is, and any other byte XORed with a nonzero mask
        // stays nonzero, so this never writes a zero byte.
        if (bytes[i] != mask) {
            bytes[i] ^= mask;
        }
    }
}

void ScrambleRecord(EntryRecord& record)
{
    // Each length the record states is capped at its field's size, so a stated length larger than
    // the field never reaches past it.
    const std::size_t passwordCount =
        std::min<std::size_t>(record.PasswordLength(), EntryRecord::kPassword.size);
    ScrambleBytes(record.data() + EntryRecord::kPassword.offset, passwordCount, kPasswordMask);
    for (int i = 0; i < EntryRecord::kQuestionCount; ++i) {
        const std::size_t base =
            EntryRecord::kQuestions.offset + RecoveryQuestion::kSize * static_cast<std::size_t>(i);
        const std::size_t q = std::min<std::size_t>(record.QuestionLength(i), RecoveryQuestion::kTextSize);
        const std::size_t a = std::min<std::size_t>(record.AnswerLength(i), RecoveryQuestion::kTextSize);
        ScrambleBytes(record.data() + base + RecoveryQuestion::kQuestion, q, kQuestionMask);
        ScrambleBytes(record.data() + base + RecoveryQuestion::kAnswer, a, kAnswerMask);
    }
}

std::uint8_t TextKey(std::string_view passwordCp1252)
{
    std::uint8_t key = 0;
    for (char c : passwordCp1252) {
        // The sum wraps modulo 256 through the uint8 cast: bytes 200 and 100 give 44.
        key = static_cast<std::uint8_t>(key + static_cast<std::uint8_t>(c));
    }
    return key;
}

void ProtectText(std::uint8_t key, std::string& text)
{
    if (key == 0) {
        return;
    }
    const char k = static_cast<char>(key);
    for (char& c : text) {
        if (c != k) {
            c = static_cast<char>(c ^ k);
        }
    }
}

void MaskVoiceBytes(std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] ^= kPasswordMask;
    }
}

} // namespace quilla::storage
