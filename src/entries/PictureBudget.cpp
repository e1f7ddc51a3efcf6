/*
 * Estimates from above how many RTF bytes a document and its pictures will take, and turns the two
 * size limits into a refusal message. The single text is checked before the whole text file.
 */
#include "entries/PictureBudget.h"

#include "richtext/PictureFormat.h"
#include "storage/CDiaryDatabase.h"

#include <QTextBlock>
#include <QTextDocument>

using quilla::richtext::EmbeddedPicture;
using quilla::richtext::PictureFormat;

namespace {

constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;

} // namespace

std::uint64_t PictureBudget::StoredSize(const EmbeddedPicture& picture)
{
    const auto bytes = static_cast<std::uint64_t>(picture.bytes.size());
    // Two digits a byte, a line break every 64 bytes, and the group's control words.
    return 2 * bytes + bytes / 64 * 2 + 256;
}

std::uint64_t PictureBudget::EstimatedRtfSize(const QTextDocument& document)
{
    std::uint64_t size = 1024; // header, font and colour tables
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        size += 64;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const auto picture = PictureFormat::Read(fragment.charFormat());
            if (picture) {
                // The picture's stored size is counted once for each character of its fragment.
                size += StoredSize(*picture) * static_cast<std::uint64_t>(fragment.length());
            } else {
                // Formatting of the run, and characters written as \uN escapes at worst.
                size += 64 + 8 * static_cast<std::uint64_t>(fragment.length());
            }
        }
    }
    return size;
}

QString PictureBudget::Refusal(std::uint64_t textFile, std::uint64_t otherTexts,
                               std::uint64_t thisText, std::uint64_t picture)
{
    // Checked first, for a text the storage could not read back. The sizes in the message are
    // whole megabytes, rounded down.
    if (thisText + picture > kSafeText) {
        return QStringLiteral(
                   "This picture is not added: with it, this text of the entry would hold about "
                   "%1 MB, more than the %2 MB a diary's text can safely hold. Put the picture "
                   "into another entry or make it smaller.")
            .arg((thisText + picture) / kMegabyte)
            .arg(kSafeText / kMegabyte);
    }
    // The text file after the entry's six texts, this one with the picture, are appended to it.
    if (textFile + otherTexts + thisText + picture > kSafeTextFile) {
        return QStringLiteral(
                   "This picture is not added: saving the entry with it would take the diary's "
                   "text file to about %1 MB, near the 4 GB limit of a diary. \"Compact Entries "
                   "Database\" on the Tools page frees the room of changed and deleted entries; "
                   "or start a new diary.")
            .arg((textFile + otherTexts + thisText + picture) / kMegabyte);
    }
    return {};
}
