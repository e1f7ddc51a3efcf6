#pragma once

// Export of contacts to a vCard file and import of a vCard file into the open diary's
// address book, with their file dialogs and messages.

#include "vcard/ContactFields.h"

#include <vector>

class DiarySession;
class QWidget;

class ContactTransfer
{
public:
    // Asks for a file and writes the contacts to it as vCards (replacing it whole, so a
    // failed write leaves any earlier file as it was); true when written.
    static bool Export(QWidget* parent, const std::vector<ContactFields>& contacts);
    // Asks for a vCard file and adds its cards to the session's diary's contacts; true when
    // the table changed.
    static bool Import(QWidget* parent, DiarySession& session);

    // A file larger than this is no address book.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
};
