#include "storage/EntryTextCheck.h"

#include "storage/CDiaryDatabase.h"
#include "storage/TextProtection.h"

#include <algorithm>

namespace quilla::storage {

namespace {

// Plain texts are what an edit control lets a user type: no control characters but tab and
// line ends, none of the five bytes Windows-1252 leaves undefined.
bool NoTextHasIt(unsigned char c)
{
    const bool control = (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
    const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    return control || undefined;
}

bool StartsAsRtf(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text.substr(start).starts_with("{\\rtf");
}

// Control words that rich text writers put at the start of a document, close to the start
// of a text that does not begin as rich text: its first bytes were damaged.
bool LooksLikeRtfHeader(std::string_view text)
{
    const std::string_view head = text.substr(0, 512);
    for (const std::string_view word :
         {"\\rtf", "\\ansi", "\\deff", "\\fonttbl", "\\colortbl", "\\viewkind", "\\pard"}) {
        if (head.find(word) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

constexpr const char* kNotText =
    "does not read as text (damaged text, or a damaged password in the entry's record)";

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string EntryTextName(int i)
{
    return i == 0 ? "main text" : "diary-type text " + std::to_string(i);
}

// Each of the first bytes is the start "{\\rtf" XORed with one and the same value. Protection
// leaves a byte equal to the key alone, so one of the five may differ in the two ways that rule
// allows.
std::uint8_t OtherKeyDifference(std::string_view clear)
{
    static constexpr std::string_view kStart = "{\\rtf";
    if (clear.size() < kStart.size()) {
        return 0;
    }
    for (int d = 1; d < 256; ++d) {
        int exceptions = 0;
        bool fits = true;
        for (std::size_t i = 0; fits && i < kStart.size(); ++i) {
            const auto c = static_cast<unsigned char>(clear[i]);
            const auto s = static_cast<unsigned char>(kStart[i]);
            if (c == (s ^ d)) {
                continue;
            }
            fits = (c == d || s == d) && ++exceptions <= 1;
        }
        if (fits) {
            return static_cast<std::uint8_t>(d);
        }
    }
    return 0;
}

std::optional<TextDamage> FindTextDamage(std::string_view clear)
{
    if (clear.empty()) {
        return std::nullopt;
    }
    // Stored texts never hold a zero byte, protected or not: zeros mean lost bytes.
    if (const std::size_t zero = clear.find('\0'); zero != std::string_view::npos) {
        const auto zeros = std::count(clear.begin(), clear.end(), '\0');
        return TextDamage{TextDamage::Kind::ZeroBytes,
                          "holds " + std::to_string(zeros) + " zero bytes (damaged text)", zero};
    }
    if (StartsAsRtf(clear)) {
        return std::nullopt;
    }
    if (OtherKeyDifference(clear) != 0) {
        return TextDamage{TextDamage::Kind::OtherKey,
                          "does not read with the password stored in its entry (that password "
                          "is damaged)",
                          0};
    }
    if (LooksLikeRtfHeader(clear)) {
        return TextDamage{TextDamage::Kind::DamagedStart,
                          "does not start as rich text (its first bytes are damaged)", 0};
    }
    const auto stray = std::find_if(clear.begin(), clear.end(), [](char c) {
        return NoTextHasIt(static_cast<unsigned char>(c));
    });
    if (stray != clear.end()) {
        return TextDamage{TextDamage::Kind::NotText, kNotText,
                          static_cast<std::size_t>(stray - clear.begin())};
    }
    // Diary texts are Western European: mostly ASCII. A text mostly of other bytes is one read
    // with another key than it was written with.
    const auto high = std::count_if(clear.begin(), clear.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (clear.size() >= 16 && static_cast<std::size_t>(high) * 2 > clear.size()) {
        return TextDamage{TextDamage::Kind::NotText, kNotText, 0};
    }
    return std::nullopt;
}

std::string DescribeEntryDamage(const CDiaryDatabase& db, std::int32_t position,
                                const EntryRecord& clearRecord,
                                const std::array<std::string, EntryRecord::kTextCount>& storedTexts)
{
    const std::string place = "entry " + std::to_string(position + 1);
    const std::uint64_t recordAt = static_cast<std::uint64_t>(position) * EntryRecord::kSize;
    if (clearRecord.PasswordLength() > static_cast<std::uint32_t>(EntryRecord::kMaxPasswordChars)) {
        return place + " (" + FileName(db.IndexPath()) + ", offset " +
               std::to_string(recordAt + EntryRecord::kPasswordLength.offset) +
               "): password length is " + std::to_string(clearRecord.PasswordLength()) +
               ", more than " + std::to_string(EntryRecord::kMaxPasswordChars);
    }
    const std::uint8_t key = TextKey(clearRecord.PasswordBytes());
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const std::string& stored = storedTexts[static_cast<std::size_t>(i)];
        // Zeros are looked for as stored: unprotecting turns them into the key's byte.
        std::optional<TextDamage> damage;
        if (stored.find('\0') != std::string::npos) {
            damage = FindTextDamage(stored);
        } else {
            std::string clear = stored;
            UnprotectText(key, clear);
            damage = FindTextDamage(clear);
        }
        if (damage) {
            return place + " (" + FileName(db.DiaryFolder()) + "/" + db.CompanionShortName('d') +
                   ", offset " + std::to_string(clearRecord.TextOffset(i) + damage->at) +
                   "): " + EntryTextName(i) + " " + damage->what;
        }
    }
    return {};
}

} // namespace quilla::storage
