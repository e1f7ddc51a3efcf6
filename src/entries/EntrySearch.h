#pragma once

// Which entries a search of the entries list keeps. Modes 0 to 9 are the ones stored and shown
// in the search drop-down since the first versions; 10 ("Any text") looks through the
// description and all six texts. Texts are compared as the user sees them (rich text turned
// into plain text by the rich-text engine), ignoring letter case, anywhere inside words.

#include "storage/EntryRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class EntrySearch
{
public:
    enum Mode {
        All = 0,
        BodyText = 1,
        DescriptionText = 2,
        BodyOrDescription = 3,
        VoiceOnly = 4,
        FirstDiaryType = 5, // 5..9: the text of diary type 1..5 is not empty
        LastDiaryType = 9,
        AnyText = 10,
    };
    static constexpr int kModeCount = 11;
    static constexpr const char* kPlaceholder = "<search string>";

    // The drop-down's texts: modes 0..4, then 5..9 with the diary type names (only when names
    // are given, that is while a diary is open), then "Any text".
    static QStringList ModeTexts(const QStringList& diaryTypeNames);
    // Whether the mode takes a search string.
    static bool UsesText(int mode);
    // Whether the mode reads texts (or only the entry's record).
    static bool NeedsTexts(int mode);

    EntrySearch(int mode, QString text);
    int Mode() const { return m_mode; }
    const QString& Text() const { return m_text; }

    // Texts arrive on demand as plain text case-folded (Fold): 0 the main text, 1..5 the
    // diary-type texts.
    using PlainTextOf = std::function<QString(int text)>;
    bool Matches(const EntryRecord& record, const PlainTextOf& folded) const;

    // Folded plain text contains the search string (case ignored).
    bool Contains(const QString& foldedText) const;
    // The plain text as searches compare it: letter case folded once, so that every later
    // search compares plain characters.
    static QString Fold(const QString& plainText) { return plainText.toCaseFolded(); }

private:
    int m_mode;
    QString m_text;
    QString m_folded;
};
