#pragma once

// Makes an imported entry into what a Quilla entry stores: the description (the title or the
// first line, fitted to the 29 characters of the field), the text as RTF (the title line kept
// whole, tags as a last line "Tags: ...") and the plain text that tells a duplicate.

#include "journalimport/ImportedEntry.h"

#include <QString>
#include <cstdint>
#include <string>

namespace quilla::journalimport {

struct ComposedEntry
{
    std::int64_t when = 0;
    std::string description; // UTF-8; every character has a Windows-1252 byte
    // True when the description lost characters the field cannot hold (the text keeps them).
    bool descriptionAltered = false;
    std::string rtf; // 7-bit ASCII
    QString comparable;
    std::string origin;
};

class EntryComposer
{
public:
    static constexpr int kDescriptionChars = 29;

    static ComposedEntry Compose(const ImportedEntry& entry);

    // The line fitted to the description field: characters without a Windows-1252 byte are
    // written without their accents where that gives one ("ő" as "o") and left out otherwise;
    // a longer line is cut and ends with "…".
    static std::string Description(const QString& line, bool& altered);
    // The plain text of a stored entry text, as duplicates are compared.
    static QString Comparable(const QString& storedText);
};

} // namespace quilla::journalimport
