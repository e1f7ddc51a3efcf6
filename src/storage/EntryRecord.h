/*
 * Describes the 420-byte little-endian index entry as constants: each field is a typed Field,
 * TextField or ByteSpan at a fixed offset, which the FixedRecord accessors read and write. Indexed
 * values such as spins, combos, body regions, ratings and text spans are reached through base
 * offsets plus an index. The layout namespace lists every span of the record, reserved gaps
 * included, and static_asserts check at compile time that the spans cover it exactly and that the
 * computed offsets agree.
 */
#pragma once

// One diary entry in the index file: 420 bytes, little-endian.

#include "ByteLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Password-reset question and answer, 62 bytes, three of them inside each entry record.
struct RecoveryQuestion
{
    // 62 = 1 + 30 + 1 + 30. Three questions fill bytes 36..221 of the entry.
    static constexpr std::size_t kSize = 62;
    static constexpr std::size_t kQuestionLength = 0; // uint8
    static constexpr std::size_t kQuestion = 1;       // text, 30 bytes
    static constexpr std::size_t kAnswerLength = 31;  // uint8
    static constexpr std::size_t kAnswer = 32;        // text, 30 bytes
    static constexpr std::size_t kTextSize = 30;
};

class EntryRecord : public quilla::storage::FixedRecord<420>
{
public:
    using Field8 = quilla::storage::Field<std::int8_t>;
    using FieldU8 = quilla::storage::Field<std::uint8_t>;
    using FieldU32 = quilla::storage::Field<std::uint32_t>;
    using FieldI32 = quilla::storage::Field<std::int32_t>;
    using FieldF = quilla::storage::Field<float>;
    using TextField = quilla::storage::TextField;
    using ByteSpan = quilla::storage::ByteSpan;

    static constexpr std::uint8_t kFormatVersion = 1;
    // Each of the six texts has an 8-byte offset and length pair, so kTextSpans is 48 bytes long.
    static constexpr int kTextCount = 6;   // main text and five diary-type texts
    static constexpr int kQuestionCount = 3;
    static constexpr int kBodyRegions = 18;
    static constexpr int kRatingCount = 21;
    // This is one less than the 30 bytes of kPassword.
    static constexpr int kMaxPasswordChars = 29;

    static constexpr FieldU32 kPasswordLength{0};
    static constexpr TextField kPassword{4, 30};
    static constexpr FieldU8 kVersion{34};
    static constexpr ByteSpan kQuestions{36, 3 * RecoveryQuestion::kSize};
    // Bytes 222..223, between the questions and the date, are reserved.
    static constexpr quilla::storage::Field<std::int64_t> kDateTime{224};
    static constexpr TextField kDescription{232, 30};
    static constexpr Field8 kMood{262};       // -3..+3
    static constexpr Field8 kScale3{263};     // fatigue, -2..0
    static constexpr Field8 kScale4{264};     // shape, -3..0
    static constexpr FieldU8 kCheckMark1{265};
    static constexpr FieldU8 kCheckMark2{266};
    // Byte 267 before kFloat1 is reserved in kEntryLayout.
    static constexpr FieldF kFloat1{268};
    static constexpr FieldF kFloat2{272};
    static constexpr FieldI32 kInteger1{276};
    static constexpr FieldI32 kInteger2{280};
    static constexpr Field8 kScale5{284};     // dream, -2..+2
    static constexpr Field8 kWeather{285};    // 0..4
    // Spins and combos are three signed bytes each, indexed 0..2 by Spin and Combo.
    static constexpr ByteSpan kSpins{286, 3};
    static constexpr ByteSpan kCombos{289, 3};
    // The 18 body-region bytes fill 292..309; 310..311 are reserved.
    static constexpr ByteSpan kBodyMap{292, kBodyRegions};
    // The 21 ratings are split over kRatingsA, kRatingsB, kRatingsC and kEffect; RatingOffset maps
    // a rating index onto them.
    static constexpr ByteSpan kRatingsA{312, 8};
    static constexpr FieldF kBodyTemperature{320};
    static constexpr ByteSpan kRatingsB{324, 10};
    static constexpr FieldF kOutdoorTemperature{336};
    static constexpr FieldF kIndoorTemperature{340};
    static constexpr ByteSpan kRatingsC{344, 2};
    static constexpr FieldI32 kOutdoorHumidity{348};
    static constexpr FieldI32 kIndoorHumidity{352};
    static constexpr Field8 kEffect{356};
    // Text i has its uint32 offset at 360 + 8 * i and its uint32 length four bytes later; text 2,
    // for example, uses 376 and 380.
    static constexpr ByteSpan kTextSpans{360, 48}; // offset and length of the six texts
    static constexpr FieldU8 kVoiceFlag{408};
    // Bytes 409..411 between the voice flag and the voice offset are reserved.
    static constexpr FieldU32 kVoiceOffset{412};
    static constexpr FieldU32 kVoiceLength{416};

    // The 21 fibromyalgia ratings in their order; -1 when no button is chosen, else 0..9.
    static constexpr std::array<std::string_view, kRatingCount> kRatingNames = {
        "OPL Morning", "OPL Afternoon", "OPL Evening", "Sleep", "Fatigue", "Weakness",
        "Dizziness", "Eyesight", "Motion", "Urination", "Hearing", "IBS", "Thinking", "Anxiety",
        "Depression", "Angriness", "Irritation", "Happiness", "Pollens", "Mold", "Effect"};
    static constexpr std::size_t RatingOffset(int i)
    {
        // Indexes 0..7 map to 312..319, 8..17 to 324..333 and 18..19 to 344..345; 20 and above
        // give 356, kEffect. Example: i = 10 gives 324 + 2 = 326.
        return i < 8 ? 312 + static_cast<std::size_t>(i)
             : i < 18 ? 324 + static_cast<std::size_t>(i - 8)
             : i < 20 ? 344 + static_cast<std::size_t>(i - 18)
                      : 356;
    }

    std::int64_t DateTime() const { return Get(kDateTime); }
    void SetDateTime(std::int64_t t) { Set(kDateTime, t); }
    std::uint8_t Version() const { return Get(kVersion); }

    // Password and questions as stored in the buffer (clear or scrambled, whichever it holds).
    std::string PasswordBytes() const { return RawText(kPassword); }
    // This is clear text only when the buffer holds the password in clear; PasswordBytes returns
    // whatever is stored.
    std::string Password() const { return Text(kPassword); }
    // Sets the clear password (cut to 29 characters) and its length.
    void SetPassword(std::string_view utf8);
    // This returns the stored value unchecked; DescribeEntryDamage reports a length above 29.
    std::uint32_t PasswordLength() const { return Get(kPasswordLength); }

    // Question and Answer decode the stored Windows-1252 bytes to UTF-8; the Bytes variants return
    // them raw.
    std::string Question(int i) const;
    std::string Answer(int i) const;
    std::string QuestionBytes(int i) const;
    std::string AnswerBytes(int i) const;
    void SetQuestion(int i, std::string_view questionUtf8, std::string_view answerUtf8);
    std::uint8_t QuestionLength(int i) const;
    std::uint8_t AnswerLength(int i) const;

    std::string Description() const { return Text(kDescription); }
    void SetDescription(std::string_view utf8) { SetText(kDescription, utf8); }

    // i must be 0..2 for spins and combos, as each span is three bytes long.
    std::int8_t Spin(int i) const { return GetAt<std::int8_t>(kSpins.offset + static_cast<std::size_t>(i)); }
    void SetSpin(int i, std::int8_t v) { SetAt<std::int8_t>(kSpins.offset + static_cast<std::size_t>(i), v); }
    std::int8_t Combo(int i) const { return GetAt<std::int8_t>(kCombos.offset + static_cast<std::size_t>(i)); }
    void SetCombo(int i, std::int8_t v) { SetAt<std::int8_t>(kCombos.offset + static_cast<std::size_t>(i), v); }
    // i must be 0..17, one byte per body region.
    std::uint8_t BodyRegion(int i) const { return bytes[kBodyMap.offset + static_cast<std::size_t>(i)]; }
    void SetBodyRegion(int i, std::uint8_t kind) { bytes[kBodyMap.offset + static_cast<std::size_t>(i)] = kind; }
    std::int8_t Rating(int i) const { return GetAt<std::int8_t>(RatingOffset(i)); }
    void SetRating(int i, std::int8_t v) { SetAt<std::int8_t>(RatingOffset(i), v); }

    // Text i: 0 is the main text, 1..5 the diary-type texts.
    std::uint32_t TextOffset(int i) const { return GetAt<std::uint32_t>(360 + 8 * static_cast<std::size_t>(i)); }
    std::uint32_t TextLength(int i) const { return GetAt<std::uint32_t>(364 + 8 * static_cast<std::size_t>(i)); }
    void SetTextOffset(int i, std::uint32_t v) { SetAt<std::uint32_t>(360 + 8 * static_cast<std::size_t>(i), v); }
    void SetTextLength(int i, std::uint32_t v) { SetAt<std::uint32_t>(364 + 8 * static_cast<std::size_t>(i), v); }

    // Any nonzero flag byte counts as voice present; SetHasVoice writes 1 or 0.
    bool HasVoice() const { return Get(kVoiceFlag) != 0; }
    void SetHasVoice(bool on) { Set(kVoiceFlag, static_cast<std::uint8_t>(on ? 1 : 0)); }
    std::uint32_t VoiceOffset() const { return Get(kVoiceOffset); }
    std::uint32_t VoiceLength() const { return Get(kVoiceLength); }
    void SetVoice(std::uint32_t offset, std::uint32_t length)
    {
        Set(kVoiceOffset, offset);
        Set(kVoiceLength, length);
    }
};

namespace quilla::storage::layout {
using E = EntryRecord;
// Every byte of the record is declared exactly once, reserved bytes included.
constexpr std::array<ByteSpan, 40> kEntryLayout = {{
    SpanOf(E::kPasswordLength), SpanOf(E::kPassword), SpanOf(E::kVersion), {35, 1}, E::kQuestions,
    {222, 2}, SpanOf(E::kDateTime), SpanOf(E::kDescription), SpanOf(E::kMood), SpanOf(E::kScale3),
    SpanOf(E::kScale4), SpanOf(E::kCheckMark1), SpanOf(E::kCheckMark2), {267, 1},
    SpanOf(E::kFloat1), SpanOf(E::kFloat2), SpanOf(E::kInteger1), SpanOf(E::kInteger2),
    SpanOf(E::kScale5), SpanOf(E::kWeather), E::kSpins, E::kCombos, E::kBodyMap, {310, 2},
    E::kRatingsA, SpanOf(E::kBodyTemperature), E::kRatingsB, {334, 2},
    SpanOf(E::kOutdoorTemperature), SpanOf(E::kIndoorTemperature), E::kRatingsC, {346, 2},
    SpanOf(E::kOutdoorHumidity), SpanOf(E::kIndoorHumidity), SpanOf(E::kEffect), {357, 3},
    E::kTextSpans, SpanOf(E::kVoiceFlag), {409, 3}, {412, 8},
}};
// This holds kEntryLayout to the rule stated above it, so a field added or moved without updating
// the list stops the build.
static_assert(TilesExactly(kEntryLayout, EntryRecord::kSize));
// The layout list names 412..419 as one raw span, so the two voice fields are pinned here
// separately.
static_assert(E::kVoiceOffset.offset == 412 && E::kVoiceLength.offset == 416);
// The three questions end exactly where the reserved pair at 222 begins.
static_assert(36 + 3 * RecoveryQuestion::kSize == 222);
// This keeps RatingOffset's last branches in step with kEffect and the second byte of kRatingsC.
static_assert(E::RatingOffset(20) == E::kEffect.offset && E::RatingOffset(19) == 345);
} // namespace quilla::storage::layout
