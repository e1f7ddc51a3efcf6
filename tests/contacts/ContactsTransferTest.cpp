// vCard export and import through the contacts page: the file dialogs answered by the seam,
// the file checked on disk and the table after an import.

#include "ContactsFixture.h"
#include "controls/CCustomListCtrl.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "vcard/VCard.h"

#include <QFile>
#include <gmock/gmock.h>

using namespace quilla::platform;
using Page = CQuillaDlgAddress;
using F = ContactFields;
using ::testing::HasSubstr;

namespace {

// Adds one file-reading helper to ContactsFixture. The fixture supplies folder, Store, ShownPage,
// Table, Messages, Open, WriteBytes, FileMode, FileExists and Names, which these tests use.
class ContactsTransferTest : public ContactsFixture
{
protected:
    // Opens the path read-only and returns all its bytes. A failed open is recorded as a non-fatal
    // failure and the test goes on, so the caller then sees whatever readAll gives on the unopened
    // file.
    QByteArray ReadFile(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

// Runs three steps in order on one page: export with nothing selected, export of a selection after
// a Yes, and import of the first file into an emptied diary. The last step reads back the file
// written by the first.
TEST_F(ContactsTransferTest, ExportWritesAllOrOnlyTheSelectedContactsAndTheyImportBack)
{
    // The company's comma and semicolon, the address's line break and the non-ASCII note are all
    // values that vCard text has to escape or encode, so they check the round trip.
    F anna = Contact("Anna Berg", "anna@example.org", "www.example.org", "Berg, Sons; Co");
    anna[F::kAddress] = "12 Mill Lane\nYork";
    anna[F::kMiscellaneous] = QString::fromUtf8("Café; €5");
    Store({anna, Contact("bob", "bob@example.com"), Contact("carl")});
    auto page = ShownPage();

    const std::string all = folder + "/all.vcf";
    // The file dialog is answered through the seam, so the choice has to be queued before the
    // command that opens the dialog.
    FileDialog::QueueChoice(QString::fromStdString(all));
    page->Command(Page::kExport); // nothing selected: all, without asking
    // The web site is written as an address, with its scheme; the rest reads back as it was.
    std::vector<F> expected = Table();
    expected[0][F::kWebSite] = "http://www.example.org";
    EXPECT_EQ(VCard::Read(ReadFile(all)), expected);
    EXPECT_TRUE(ReadFile(all).contains("\r\nURL:http://www.example.org\r\n"));
    EXPECT_TRUE(ReadFile(all).contains("\r\nN:Berg;Anna;;;\r\n"));
    // 0600 means only the owner may read or write the exported file.
    EXPECT_EQ(FileMode(all), 0600u);
    EXPECT_EQ(Messages().back(), "3 contacts were exported to all.vcf.");

    const std::string some = folder + "/some.vcf";
    page->List()->SelectRow(0);
    page->List()->SelectRow(2);
    // With rows 0 and 2 selected, the export first asks whether to export only those. The queued
    // Yes limits the file to Anna and carl, which is why written holds 2 cards and the question is
    // the second-to-last message, before the report.
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    FileDialog::QueueChoice(QString::fromStdString(some));
    page->Command(Page::kExport);
    const std::vector<F> written = VCard::Read(ReadFile(some));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], expected[0]);
    EXPECT_EQ(written[1][F::kName], "carl");
    EXPECT_THAT(Messages().at(Messages().size() - 2).toStdString(),
                HasSubstr("Export only the 2 selected contacts?"));

    // Into an empty diary: the same contacts, sorted as the page keeps them.
    auto db = Open();
    // Each pass marks the first record deleted and purges, until the address file is empty, so the
    // import starts from no contacts.
    while (db->AddressFileSize() > 0) {
        db->MarkAddressDeleted(0);
        db->PurgeAddresses();
    }
    FileDialog::QueueChoice(QString::fromStdString(all));
    page->Command(Page::kImport);
    // The imported rows equal expected, so the web site keeps the scheme it gained on export.
    EXPECT_EQ(Table(), expected);
    EXPECT_EQ(Names(*page), (QStringList{"Anna Berg", "bob", "carl"}));
    EXPECT_EQ(Messages().back(), "3 contacts were imported from all.vcf.");
}

// The first card matches the stored Anna only if name and e-mail are compared without regard to
// case. The second card's name is cut to 34 characters: "Zacharias Maximilian Featherstoneh" is
// 9+1+10+1+13 = 34. The report then names that contact and the cut field.
TEST_F(ContactsTransferTest, ImportOffersToSkipDuplicatesAndNamesTheFieldsItHadToCut)
{
    Store({Contact("Anna Berg", "anna@example.org")});
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:ANNA BERG\r\n"
                            "EMAIL;TYPE=INTERNET:Anna@Example.org\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:4.0\r\n"
                            "FN:Zacharias Maximilian Featherstonehaugh-Smythe\r\n"
                            "ORG:Acme\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Abe\r\nEND:VCARD\r\n";
    const std::string path = folder + "/phone.vcf";
    WriteBytes(path, file.toStdString());
    auto page = ShownPage();

    // Yes skips the one duplicate, so 2 of the 3 cards are imported.
    MessageBox::QueueAnswer(MessageAnswer::Yes); // skip the duplicate
    FileDialog::QueueChoice(QString::fromStdString(path));
    page->Command(Page::kImport);
    // Two boxes appear: the duplicate question, then the report.
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_THAT(MessageBox::Shown()[0].text.toStdString(),
                HasSubstr("1 of the 3 contacts in phone.vcf are already in the address book"));
    EXPECT_THAT(MessageBox::Shown()[0].text.toStdString(),
                HasSubstr("ANNA BERG <Anna@Example.org>"));
    const std::string report = MessageBox::Shown()[1].text.toStdString();
    EXPECT_THAT(report, HasSubstr("2 contacts were imported from phone.vcf. 1 already present "
                                  "were skipped."));
    EXPECT_THAT(report, HasSubstr("Zacharias Maximilian Featherstoneh: Name"));
    EXPECT_EQ(Names(*page),
              (QStringList{"Abe", "Anna Berg", "Zacharias Maximilian Featherstoneh"}));

    // Clears the shown boxes and the queued answers, so the second import's answers and messages
    // start fresh.
    MessageBox::ClearSeam();
    MessageBox::QueueAnswer(MessageAnswer::No); // this time take them all again
    FileDialog::QueueChoice(QString::fromStdString(path));
    page->Command(Page::kImport);
    // No imports all 3 cards again: 3 rows after the first import plus 3 gives 6.
    EXPECT_EQ(page->List()->GetRowCount(), 6);
}

// The Greek name is five characters the book cannot hold. The second card has no END:VCARD. The
// first message lists only the name field, with its characters set apart by spaces.
TEST_F(ContactsTransferTest, CharactersTheBookCannotStoreAreListedAndTheImportCanBeCancelled)
{
    Store({Contact("Anna")});
    const std::string path = folder + "/greek.vcf";
    WriteBytes(path, "BEGIN:VCARD\r\nFN:\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7\r\n"
                     "NOTE:caf\xC3\xA9 \xE2\x82\xAC\r\nEND:VCARD\r\n"
                     "BEGIN:VCARD\r\nFN:Bob\r\nTEL;TYPE=home:1\r\n");
    auto page = ShownPage();
    const std::vector<F> before = Table();

    // No cancels the whole import, not just the card that has the characters.
    MessageBox::QueueAnswer(MessageAnswer::No);
    FileDialog::QueueChoice(QString::fromStdString(path));
    page->Command(Page::kImport);
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown()[0].text.toStdString(),
              "The address book cannot store some characters of these contacts in greek.vcf; "
              "each would be stored as \"?\":\n\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7: Name "
              "(\xCE\x95 \xCE\xBB \xCE\xAD \xCE\xBD \xCE\xB7)\n\nImport them anyway? (No imports "
              "nothing.)");
    EXPECT_EQ(MessageBox::Shown()[1].text, "Nothing was imported.");
    EXPECT_EQ(Table(), before);

    MessageBox::ClearSeam();
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    FileDialog::QueueChoice(QString::fromStdString(path));
    page->Command(Page::kImport);
    EXPECT_EQ(Names(*page), (QStringList{"?????", "Anna", "Bob"}));
    // The card without its end is imported, and the report says so.
    EXPECT_THAT(Messages().back().toStdString(),
                HasSubstr("The file greek.vcf is not complete:\nThe card of Bob that begins on "
                          "line 5 has no END:VCARD; it was read as far as it goes."));
}

// Three imports — a file without cards, a missing file and a cancelled dialog — add two messages.
// The cancel shows nothing, so Messages() holds exactly 2.
TEST_F(ContactsTransferTest, AFileWithoutCardsOrThatCannotBeReadChangesNothing)
{
    Store({Contact("Anna")});
    const std::string path = folder + "/notes.vcf";
    WriteBytes(path, "just some text\n");
    auto page = ShownPage();
    FileDialog::QueueChoice(QString::fromStdString(path));
    page->Command(Page::kImport);
    FileDialog::QueueChoice(QString::fromStdString(folder + "/missing.vcf"));
    page->Command(Page::kImport);
    FileDialog::QueueCancel();
    page->Command(Page::kImport);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_EQ(Messages()[0], "The file notes.vcf holds no vCards; nothing was imported.");
    EXPECT_THAT(Messages()[1].toStdString(), HasSubstr("missing.vcf"));
    EXPECT_EQ(Table().size(), 1u);

    // Export into a folder that does not exist: a message, no file.
    const std::string nowhere = folder + "/no/such/folder/out.vcf";
    FileDialog::QueueChoice(QString::fromStdString(nowhere));
    page->Command(Page::kExport);
    // The failed export leaves no file behind, and its message names the file.
    EXPECT_FALSE(FileExists(nowhere));
    EXPECT_THAT(Messages().back().toStdString(), HasSubstr("out.vcf"));
}

} // namespace
