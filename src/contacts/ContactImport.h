#pragma once

// What an import of vCards adds to the address book: each card cut to the table's widths
// (with a note naming the fields that were cut or that held characters the diary cannot
// store), the characters the table cannot store listed so that the user can decide before
// any "?" is stored, and the cards that repeat a contact by name and e-mail (already in the
// book or earlier in the same file) set apart, so the user can choose to skip them.

#include "vcard/ContactFields.h"

#include <QStringList>
#include <vector>

class ContactImport
{
public:
    struct Plan
    {
        std::vector<ContactFields> fresh;
        std::vector<ContactFields> duplicates;
        // "Jane Doe: Address, Miscellaneous", one line per contact that did not fit whole.
        QStringList notes;
        QStringList duplicateNotes; // the same for the duplicates
        // "Ελένη: Name (Ε λ έ ν η)", one line per contact holding characters the table cannot
        // store (they would become "?"), as the card had them.
        QStringList unstorable;
        QStringList duplicateUnstorable; // the same for the duplicates
    };

    static Plan Prepare(const std::vector<ContactFields>& cards,
                        const std::vector<ContactFields>& existing);

    // Makes the contact what the table will hold; gives the labels of the fields that
    // changed on the way (cut to their width, or a character replaced by "?").
    static QStringList FitToTable(ContactFields& contact);

    // The characters of a text that the table (Windows-1252) has no byte for, each once, in
    // the order they first appear.
    static QString UnstorableCharacters(const QString& text);

    // Two contacts are the same person when name and e-mail match without regard to case
    // and surrounding blanks.
    static QString Key(const ContactFields& contact);
};
