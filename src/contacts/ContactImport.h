#pragma once

// What an import of vCards adds to the address book: each card cut to the table's widths
// (with a note naming the fields that were cut or that held characters the diary cannot
// store), and the cards that repeat a contact by name and e-mail (already in the book or
// earlier in the same file) set apart, so the user can choose to skip them.

#include "contacts/ContactFields.h"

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
    };

    static Plan Prepare(const std::vector<ContactFields>& cards,
                        const std::vector<ContactFields>& existing);

    // Makes the contact what the table will hold; gives the labels of the fields that
    // changed on the way (cut to their width, or a character replaced by "?").
    static QStringList FitToTable(ContactFields& contact);

    // Two contacts are the same person when name and e-mail match without regard to case
    // and surrounding blanks.
    static QString Key(const ContactFields& contact);
};
