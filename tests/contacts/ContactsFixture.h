#pragma once

// A diary in a temporary folder selected as the main window would have it, every platform
// seam on, and the contacts page made over it.

#include "DiaryFixture.h"
#include "contacts/CQuillaDlgAddress.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "vcard/ContactFields.h"

#include <QStringList>
#include <memory>
#include <ostream>

// Readable failures: texts and contacts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const ContactFields& contact, std::ostream* os)
{
    *os << "{";
    for (const QString& field : contact.text) {
        *os << '"' << field.toStdString() << "\" ";
    }
    *os << "}";
}

class ContactsFixture : public DiaryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A contact with a name and optionally an e-mail, web site and company.
    static ContactFields Contact(const QString& name, const QString& email = {},
                                 const QString& site = {}, const QString& company = {});
    // Appends contacts to the table in this order, unsorted.
    void Store(const std::vector<ContactFields>& contacts);
    std::vector<ContactFields> Table();
    // Puts a shortcut text (1 to 5) into the diary's configuration and has the session read it.
    void SetShortcutText(int k, const std::string& text);
    std::unique_ptr<CQuillaDlgAddress> ShownPage();

    static QStringList Names(CQuillaDlgAddress& page);
    static QStringList Messages();
    // The text of a PDF file, through pdftotext (pages: first and last, 0 for all), with runs
    // of spaces made one.
    std::string PdfText(const std::string& pdf, int first = 0, int last = 0);
    int PdfPages(const std::string& pdf);

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, open.
    DiarySession session;
};
