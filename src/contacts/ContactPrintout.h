#pragma once

// The record printout of the contacts: the list printer's page header and paging, and under
// it one block of text per contact, word-wrapped to the printable width in the body font.
// A block that does not fit in what is left of a page moves whole to the next page; a block
// taller than a whole page is split between pages line by line.

#include "vcard/ContactFields.h"

#include <QString>
#include <vector>

class QWidget;

class ContactPrintout
{
public:
    static constexpr const char* kTitle = "Quilla (tm) Suite Contacts";

    // The block printed for one contact.
    static QString Block(const ContactFields& contact);

    // Asks for a printer (range All or Selection, Selection preset) and prints the contacts,
    // or only those marked selected when the user chose Selection. False when no printer was
    // chosen or it cannot be drawn on.
    static bool Print(QWidget* parent, const std::vector<ContactFields>& contacts,
                      const std::vector<bool>& selected);
};
