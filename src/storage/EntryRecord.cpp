/*
 * Implements the password and recovery-question accessors of the entry record. Question i occupies
 * the 62 bytes from 36 + 62 * i: a length byte, 30 bytes of text, another length byte and 30 more
 * bytes of text. Setters take UTF-8, and the getters named Bytes return the stored bytes
 * unconverted.
 */
#include "EntryRecord.h"

#include "Cp1252.h"

#include <algorithm>
#include <cstring>

using quilla::storage::Cp1252FromUtf8;
using quilla::storage::TextField;
using quilla::storage::Utf8FromCp1252;

namespace {

std::size_t QuestionBase(int i)
{
    return EntryRecord::kQuestions.offset + RecoveryQuestion::kSize * static_cast<std::size_t>(i);
}

TextField QuestionField(int i)
{
    return TextField{QuestionBase(i) + RecoveryQuestion::kQuestion, RecoveryQuestion::kTextSize};
}

TextField AnswerField(int i)
{
    return TextField{QuestionBase(i) + RecoveryQuestion::kAnswer, RecoveryQuestion::kTextSize};
}

} // namespace

void EntryRecord::SetPassword(std::string_view utf8)
{
    // The password is stored as Windows-1252 bytes. Its length counts those bytes, capped at 29,
    // so a 35-byte password records 29.
    const std::string cp = Cp1252FromUtf8(utf8);
    SetRawText(kPassword, cp);
    Set(kPasswordLength, static_cast<std::uint32_t>(std::min<std::size_t>(cp.size(), kMaxPasswordChars)));
}

std::string EntryRecord::QuestionBytes(int i) const
{
    return RawText(QuestionField(i));
}

std::string EntryRecord::AnswerBytes(int i) const
{
    return RawText(AnswerField(i));
}

std::string EntryRecord::Question(int i) const
{
    return Utf8FromCp1252(QuestionBytes(i));
}

std::string EntryRecord::Answer(int i) const
{
    return Utf8FromCp1252(AnswerBytes(i));
}

void EntryRecord::SetQuestion(int i, std::string_view questionUtf8, std::string_view answerUtf8)
{
    const TextField q = QuestionField(i);
    const TextField a = AnswerField(i);
    SetText(q, questionUtf8);
    SetText(a, answerUtf8);
    // Both length bytes are read back from what the fields actually hold after SetText, not taken
    // from the UTF-8 input length.
    bytes[QuestionBase(i) + RecoveryQuestion::kQuestionLength] =
        static_cast<std::uint8_t>(RawText(q).size());
    bytes[QuestionBase(i) + RecoveryQuestion::kAnswerLength] =
        static_cast<std::uint8_t>(RawText(a).size());
}

std::uint8_t EntryRecord::QuestionLength(int i) const
{
    return bytes[QuestionBase(i) + RecoveryQuestion::kQuestionLength];
}

std::uint8_t EntryRecord::AnswerLength(int i) const
{
    return bytes[QuestionBase(i) + RecoveryQuestion::kAnswerLength];
}
