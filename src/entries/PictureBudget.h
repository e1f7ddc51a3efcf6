#pragma once

// Whether one more picture fits in an entry. The diary's text file addresses its texts with
// 32-bit offsets, and saving an entry appends all six of its texts to that file (the old ones
// stay until the diary is compacted); the storage also refuses to read any one text over
// CDiaryDatabase::kMaxTableBytes, so an entry saved past that could never be opened again.
// A picture is stored in the RTF as hexadecimal digits, twice its bytes. Both limits are kept
// with a safe margin, as estimates that err on the large side.

#include <QString>
#include <cstdint>

class QTextDocument;

namespace quilla::richtext {
struct EmbeddedPicture;
}

class PictureBudget
{
public:
    // A safe share of the text file's 4 GB.
    static constexpr std::uint64_t kSafeTextFile = std::uint64_t{3584} << 20;
    // A safe share of what the storage reads of one text.
    static constexpr std::uint64_t kSafeText = std::uint64_t{200} << 20;

    // What a picture adds to the RTF of its text.
    static std::uint64_t StoredSize(const quilla::richtext::EmbeddedPicture& picture);
    // The RTF the document will be saved as, estimated from above without writing it.
    static std::uint64_t EstimatedRtfSize(const QTextDocument& document);

    // Empty when the picture may be added; otherwise what the user is told.
    // textFile: the text file's size now; otherTexts: the entry's other five texts;
    // thisText: the text the picture goes into, before it.
    static QString Refusal(std::uint64_t textFile, std::uint64_t otherTexts, std::uint64_t thisText,
                           std::uint64_t picture);
};
