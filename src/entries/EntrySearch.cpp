/*
 * Decides which entries a search keeps and names the search modes for the mode list. Text modes
 * compare a folded copy of the search words with folded plain texts that the caller supplies
 * through PlainTextOf, decoding only the texts a mode needs. Descriptions are compared directly,
 * ignoring case. Diary type modes only test whether that text exists.
 */
#include "entries/EntrySearch.h"

QStringList EntrySearch::ModeTexts(const QStringList& diaryTypeNames)
{
    QStringList texts = {QStringLiteral("All"), QStringLiteral("Body text"),
                         QStringLiteral("Description text"),
                         QStringLiteral("Body or description text"), QStringLiteral("Voice only")};
    // The diary type modes and "Any text" are offered only when type names are given; a missing
    // name shows as empty.
    if (!diaryTypeNames.isEmpty()) {
        for (int i = 0; i < 5; ++i) {
            texts << QStringLiteral("%1 - %2 only").arg(i + 1).arg(diaryTypeNames.value(i));
        }
        texts << QStringLiteral("Any text");
    }
    return texts;
}

bool EntrySearch::UsesText(int mode)
{
    return mode == BodyText || mode == DescriptionText || mode == BodyOrDescription ||
           mode == AnyText;
}

bool EntrySearch::NeedsTexts(int mode)
{
    return mode == BodyText || mode == BodyOrDescription || mode == AnyText;
}

EntrySearch::EntrySearch(int mode, QString text)
    : m_mode(mode), m_text(std::move(text)), m_folded(Fold(m_text))
{
}

bool EntrySearch::Contains(const QString& foldedText) const
{
    // Both sides are already folded, so a case-sensitive compare suffices.
    return foldedText.contains(m_folded, Qt::CaseSensitive);
}

bool EntrySearch::Matches(const EntryRecord& record, const PlainTextOf& plain) const
{
    // A lambda, so the description is only converted and searched in modes that use it.
    const auto description = [&] {
        return QString::fromStdString(record.Description()).contains(m_text, Qt::CaseInsensitive);
    };
    switch (m_mode) {
    case All:
        return true;
    case BodyText:
        return Contains(plain(0));
    case DescriptionText:
        return description();
    case BodyOrDescription:
        return Contains(plain(0)) || description();
    case VoiceOnly:
        return record.HasVoice();
    case AnyText:
        // The description is tried first, so the texts are decoded only when it does not match;
        // empty texts are never decoded.
        if (description()) {
            return true;
        }
        for (int i = 0; i < EntryRecord::kTextCount; ++i) {
            if (record.TextLength(i) != 0 && Contains(plain(i))) {
                return true;
            }
        }
        return false;
    default:
        // A diary type mode ignores the search words and matches any entry that has that type's
        // text.
        if (m_mode >= FirstDiaryType && m_mode <= LastDiaryType) {
            return record.TextLength(m_mode - FirstDiaryType + 1) != 0;
        }
        return false;
    }
}
