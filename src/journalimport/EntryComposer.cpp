/*
 * Turns an ImportedEntry into a ComposedEntry. Compose builds the full rich document, adding a
 * title paragraph first and a tags line last, and writes it as RTF. It picks the description
 * source and fits it to the Windows-1252 field. The comparable text is taken from that same RTF,
 * just as DiaryAppender keys stored entries, so duplicates compare alike.
 */
#include "journalimport/EntryComposer.h"

#include "richtext/RichText.h"
#include "storage/Cp1252.h"

#include <QStringList>

namespace quilla::journalimport {

namespace {

// True when the character has a byte of its own in Windows-1252.
bool Storable(char32_t code)
{
    // Control characters below 0x20, surrogates and values past the last code point are refused.
    // Any other character must convert exactly to a single Windows-1252 character.
    if (code < 0x20 || QChar::isSurrogate(code) || code > QChar::LastValidCodePoint) {
        return false;
    }
    std::string unused;
    return quilla::storage::Cp1252FromUtf8Exact(QString::fromUcs4(&code, 1).toStdString(), unused);
}

QString FirstLine(const QString& plain)
{
    for (const QString& line : plain.split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            return line.simplified();
        }
    }
    return {};
}

} // namespace

std::string EntryComposer::Description(const QString& line, bool& altered)
{
    altered = false;
    QStringList kept; // one character each
    for (const char32_t code : line.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        // Tabs and line separators become spaces, and simplified() then folds runs of them.
        if (code == U'\t' || code == 0x2028) {
            kept << QStringLiteral(" ");
            continue;
        }
        if (Storable(code)) {
            kept << character;
            continue;
        }
        altered = true;
        // Without its accents, a letter may have a byte ("ő" as "o"); anything else goes.
        for (const char32_t part : character.normalized(QString::NormalizationForm_KD).toUcs4()) {
            if (QChar::category(part) != QChar::Mark_NonSpacing && Storable(part)) {
                kept << QString::fromUcs4(&part, 1);
            }
        }
    }
    QString text = kept.join(QString()).simplified();
    // Every kept character is in the BMP, so size() counts characters. A 40-character line becomes
    // its first 28, trimmed, plus "…", which is at most 29.
    if (text.size() > kDescriptionChars) {
        text = text.left(kDescriptionChars - 1).trimmed() + QChar(0x2026);
    }
    return text.toStdString();
}

QString EntryComposer::Comparable(const QString& storedText)
{
    // Lines are trimmed one by one and the whole is trimmed, so indentation and edge blank lines
    // never decide a duplicate.
    QStringList lines = richtext::PlainText(storedText).split(u'\n');
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines.join(u'\n').trimmed();
}

ComposedEntry EntryComposer::Compose(const ImportedEntry& entry)
{
    richtext::RichDocument document = entry.body;
    if (!entry.title.isEmpty()) {
        richtext::Paragraph title;
        title.runs.push_back(richtext::TextRun{entry.title, {}, std::nullopt});
        // An empty document's only paragraph is replaced rather than followed by the title.
        if (document.isEmpty()) {
            document.paragraphs().front() = title;
        } else {
            document.paragraphs().insert(document.paragraphs().begin(), title);
        }
    }
    if (!entry.tags.isEmpty()) {
        if (!document.isEmpty()) {
            // The last paragraph is closed with its own format, then reset, so the "Tags:" line is
            // plain.
            document.endParagraph(document.paragraphs().back().format,
                                  document.paragraphs().back().mark);
            document.setLastParagraphFormat({}, {});
        }
        document.appendText(QStringLiteral("Tags: ") + entry.tags.join(QStringLiteral(", ")), {});
    }
    ComposedEntry composed;
    composed.when = entry.when;
    composed.origin = entry.origin;
    // The chosen order is the separate description, then the title, then the first non-blank line
    // of the text.
    const QString title = !entry.description.isEmpty() ? entry.description
                          : !entry.title.isEmpty()     ? entry.title
                                                       : FirstLine(document.plainText());
    composed.description = Description(title.simplified(), composed.descriptionAltered);
    const QString rtf = richtext::ToRtf(document);
    composed.rtf = rtf.toStdString();
    composed.comparable = Comparable(rtf);
    return composed;
}

} // namespace quilla::journalimport
