// The contacts page driven by its control ids: sorting, modify, delete with its questions,
// e-mail and web site handed to the desktop, the printout, field limits and names.

#include "AccessibilityAudit.h"
#include "ContactsFixture.h"
#include "appstate/AppState.h"
#include "contacts/ContactPrintout.h"
#include "controls/CCustomListCtrl.h"
#include "platform/AddressOpener.h"
#include "platform/MessageBox.h"
#include "platform/PrintService.h"
#include "platform/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <gmock/gmock.h>

using namespace quilla::platform;
using Page = CQuillaDlgAddress;
using F = ContactFields;

namespace {

// Helpers that drive the page through its control ids and its list, as a user would.
class ContactsPageTest : public ContactsFixture
{
protected:
    // Only the name and company are set; the form's other fields keep their values, which are
    // empty after an Add.
    void AddThroughForm(Page& page, const QString& name, const QString& company = {})
    {
        page.SetItemText(Page::kName, name);
        page.SetItemText(Page::kCompany, company);
        page.Command(Page::kAdd);
    }
    static void SelectRows(Page& page, std::initializer_list<int> rows)
    {
        // Clears the selection first, so exactly the given rows end up selected.
        page.List()->DeselectAll();
        for (const int row : rows) {
            page.List()->SelectRow(row);
        }
    }
};

TEST_F(ContactsPageTest, AddedContactsAreListedByNameWithoutRegardToCaseAndTheFormIsCleared)
{
    auto page = ShownPage();
    AddThroughForm(*page, "bob");
    AddThroughForm(*page, "Alice");
    AddThroughForm(*page, "carl");
    // Names sort without regard to case. Each row's value equals its position, so the stored table
    // keeps the same sorted order, as Table()[0] being "Alice" shows.
    EXPECT_EQ(Names(*page), (QStringList{"Alice", "bob", "carl"}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(page->List()->GetRowValue(r), r); // a row's number is its contact's position
    }
    EXPECT_EQ(page->Form(), F());
    EXPECT_FALSE(page->Item(Page::kModify)->isEnabled());
    EXPECT_EQ(Table()[0][F::kName], "Alice");
}

TEST_F(ContactsPageTest, ContactsWithEqualNamesKeepTheOrderInWhichTheyWereAdded)
{
    auto page = ShownPage();
    AddThroughForm(*page, "Sam", "first");
    AddThroughForm(*page, "zoe", "");
    // The three Sams differ only in case and must keep the order in which they were added. Their
    // companies, first, second and third, show that the sort is stable.
    AddThroughForm(*page, "sam", "second"); // equal apart from case
    AddThroughForm(*page, "Sam", "third");
    AddThroughForm(*page, "adam", "");
    QStringList companies;
    for (int r = 0; r < page->List()->GetRowCount(); ++r) {
        // Reads the column numbered F::kCompany, relying on the list's columns following the field
        // order.
        companies << page->List()->GetCellText(r, F::kCompany);
    }
    EXPECT_EQ(Names(*page), (QStringList{"adam", "Sam", "sam", "Sam", "zoe"}));
    EXPECT_EQ(companies, (QStringList{"", "first", "second", "third", ""}));
}

TEST_F(ContactsPageTest, ASelectedContactFillsTheFormAndModifyRewritesItInItsSortedPlace)
{
    F alice = Contact("Alice", "alice@example.org", "www.alice.example", "Acme");
    alice[F::kAddress] = "1 Long Road\nLeeds";
    alice[F::kMiscellaneous] = "two\nlines";
    Store({alice, Contact("bob"), Contact("carl")});
    auto page = ShownPage();
    // Selecting a row fills the form with every field, multi-line ones included, and makes that
    // contact Modify's target.
    page->List()->SelectRow(0);
    EXPECT_EQ(page->Form(), alice);
    EXPECT_TRUE(page->Item(Page::kModify)->isEnabled());
    EXPECT_EQ(page->Target(), 0);

    page->SetItemText(Page::kName, "zed");
    // Renamed to "zed", the contact moves to the end of the sorted table and keeps its address;
    // the form is then cleared and Modify turned off.
    page->Command(Page::kModify);
    EXPECT_EQ(Names(*page), (QStringList{"bob", "carl", "zed"}));
    EXPECT_EQ(Table()[2][F::kAddress], "1 Long Road\nLeeds");
    EXPECT_EQ(page->Form(), F());
    EXPECT_FALSE(page->Item(Page::kModify)->isEnabled());
}

TEST_F(ContactsPageTest, DeleteAsksForEachSelectedContactAndStopsAtTheFirstNo)
{
    struct Case
    {
        const char* what;
        int confirm; // the setting "deleteContacts"
        std::vector<MessageAnswer> answers;
        QStringList left;
        int questions;
    };
    // Alice, bob and carl are selected each time. With confirmation on, one question is shown per
    // contact in turn and the first No stops the rest, so "Yes, No" deletes only Alice after two
    // questions; with 0, all three go without asking.
    const Case cases[] = {
        {"Yes, No", 1, {MessageAnswer::Yes, MessageAnswer::No}, {"bob", "carl", "dora"}, 2},
        {"No first", 1, {MessageAnswer::No}, {"Alice", "bob", "carl", "dora"}, 1},
        {"all Yes", 1, {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::Yes}, {"dora"}, 3},
        {"not asked", 0, {}, {"dora"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the table before each case by marking row 0 deleted and purging until the
        // address file is empty.
        auto db = Open();
        while (db->AddressFileSize() > 0) {
            db->MarkAddressDeleted(0);
            db->PurgeAddresses();
        }
        Store({Contact("Alice"), Contact("bob"), Contact("carl"), Contact("dora")});
        SettingsStore::WriteSettingInt(QStringLiteral("deleteContacts"), c.confirm);
        MessageBox::ClearSeam();
        // The queued answers go to the questions in the order the questions are shown.
        for (const MessageAnswer a : c.answers) {
            MessageBox::QueueAnswer(a);
        }
        auto page = ShownPage();
        SelectRows(*page, {0, 1, 2});
        page->Command(Page::kDelete);
        EXPECT_EQ(Names(*page), c.left); // the list shows it at once
        QStringList names;
        for (const F& contact : Table()) {
            names << contact[F::kName];
        }
        EXPECT_EQ(names, c.left);
        ASSERT_EQ(static_cast<int>(MessageBox::Shown().size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(MessageBox::Shown()[0].text, "Are you sure you wish to delete Alice?");
            EXPECT_EQ(MessageBox::Shown()[0].buttons, MessageButtons::YesNo);
            EXPECT_EQ(MessageBox::Shown()[0].icon, MessageIcon::Question);
        }
    }
}

TEST_F(ContactsPageTest, ActionsWithoutASelectionOrWithEmptyFieldsExplainThemselves)
{
    Store({Contact("Alice")});
    auto page = ShownPage();
    // Delete, e-mail and web site are tried first with nothing selected, then e-mail and web site
    // again on a contact whose e-mail and site are empty. Each attempt gives one warning and opens
    // nothing.
    page->Command(Page::kDelete);
    page->Command(Page::kSendEmail);
    page->Command(Page::kVisitWebSite);
    page->List()->SelectRow(0);
    page->Command(Page::kSendEmail);
    page->Command(Page::kVisitWebSite);
    EXPECT_EQ(Messages(),
              (QStringList{"You must have at least one address selected in order to delete it!",
                           "You must have an address selected in order to send an e-mail!",
                           "You must have an address selected in order to visit the WWW site!",
                           "The e-mail address is empty!", "The WWW address is empty!"}));
    for (const auto& shown : MessageBox::Shown()) {
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
        EXPECT_EQ(shown.caption, "Quilla Suite v3.10");
    }
    EXPECT_TRUE(AddressOpener::Opened().isEmpty());
}

TEST_F(ContactsPageTest, AWebSiteOpensAsTypedOnlyWithAWebSchemeAndOtherAddressesNotAtAll)
{
    struct Case
    {
        QString site;
        QString opened; // empty: not opened
    };
    const Case cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"http://example.org/a", "http://example.org/a"},
        {"HTTP://example.org/a", "http://example.org/a"}, // as typed, not "http://HTTP://..."
        {"Https://secure.example/", "https://secure.example/"},
        {"example.org/?go=http://x.example", "http://example.org/?go=http://x.example"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://files.example", ""},
        {"mailto:eve@example.org", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site.toStdString());
        auto db = Open();
        while (db->AddressFileSize() > 0) {
            db->MarkAddressDeleted(0);
            db->PurgeAddresses();
        }
        Store({Contact("Alice", {}, c.site)});
        AddressOpener::ClearSeam();
        MessageBox::ClearSeam();
        auto page = ShownPage();
        page->List()->SelectRow(0);
        page->Command(Page::kVisitWebSite);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(AddressOpener::Opened().isEmpty());
            ASSERT_EQ(MessageBox::Shown().size(), 1u);
            EXPECT_THAT(MessageBox::Shown()[0].text.toStdString(),
                        ::testing::HasSubstr("is not a web address"));
        } else {
            ASSERT_EQ(AddressOpener::Opened().size(), 1);
            // The check compares parsed URLs, not strings.
            EXPECT_EQ(QUrl(AddressOpener::Opened()[0]), QUrl(c.opened));
            EXPECT_TRUE(MessageBox::Shown().empty());
        }
    }
}

TEST_F(ContactsPageTest, AnEmailAddressCannotAddHeadersRecipientsOrAttachments)
{
    // Each fits the field's 34 characters.
    const QString sneaky[] = {"a@b.example?cc=e@x.example&body=hi",
                              "x@y.example?attach=/etc/passwd", "a@b.example,eve@x.example",
                              "a@b.example%0ABcc:e@x.example"};
    // The rows follow the stored order. Alice is at row 0, the four bob contacts are at rows 1 to
    // 4 in the order of sneaky because equal names keep their order, and carl is at row 5.
    std::vector<F> contacts = {Contact("Alice", "alice@example.org")};
    for (const QString& email : sneaky) {
        contacts.push_back(Contact("bob", email));
    }
    contacts.push_back(Contact("carl", "carl+news@example.org"));
    Store(contacts);
    auto page = ShownPage();
    for (int row = 1; row <= 4; ++row) {
        // Row 5 is selected as well, but only the first selected row's address is sent, so each
        // pass opens sneaky[row - 1].
        SelectRows(*page, {row, 5}); // the first selected row only
        page->Command(Page::kSendEmail);
    }
    SelectRows(*page, {0, 1});
    page->Command(Page::kSendEmail);
    SelectRows(*page, {5});
    page->Command(Page::kSendEmail);
    ASSERT_EQ(AddressOpener::Opened().size(), 6);
    for (int i = 0; i < 4; ++i) {
        const QString& opened = AddressOpener::Opened()[i];
        SCOPED_TRACE(opened.toStdString());
        const QUrl url(opened);
        EXPECT_EQ(url.scheme(), "mailto");
        EXPECT_FALSE(url.hasQuery());
        EXPECT_FALSE(opened.contains('?') || opened.contains('&') || opened.contains(','));
        // One recipient: the whole text as typed.
        EXPECT_EQ(QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), sneaky[i]);
    }
    EXPECT_EQ(AddressOpener::Opened()[4], "mailto:alice@example.org");
    // The plus sign survives as part of the address.
    EXPECT_EQ(QUrl(AddressOpener::Opened()[5]).path(QUrl::FullyDecoded), "carl+news@example.org");
}

TEST_F(ContactsPageTest, TheRecordPrintoutHasOneBlockPerContactWithEveryLabel)
{
    F anna = Contact("Anna Berg", "anna@example.org", "www.example.org", "Berg & Sons");
    anna[F::kPhoneWork] = "01904 555 011";
    anna[F::kPhoneHome] = "01904 555 010";
    anna[F::kPhoneMobile] = "07700 900 123";
    anna[F::kFax] = "01904 555 012";
    anna[F::kAddress] = "12 Mill Lane";
    anna[F::kMiscellaneous] = "Choir";
    // Once SortAddresses runs, the empty contact sorts before "Anna Berg".
    Store({anna, F(), Contact("Zed")}); // the middle one is all empty
    {
        auto db = Open();
        db->SortAddresses();
    }
    auto page = ShownPage();
    // Column 0 is narrowed to 10 before printing and must read 128 afterwards.
    page->List()->SetColumnWidth(0, 10);
    const std::string pdf = folder + "/contacts.pdf";
    PrintService::SetNextOutputPdf(QString::fromStdString(pdf), PrintService::Range::All);
    page->Command(Page::kPrint);
    ASSERT_TRUE(FileExists(pdf));
    EXPECT_EQ(page->List()->GetColumnWidth(0), 128);
    // PdfText has collapsed runs of spaces, so the expected strings use single spaces between
    // labels and values.
    const std::string text = PdfText(pdf);
    using ::testing::HasSubstr;
    EXPECT_THAT(text, HasSubstr("Quilla (tm) Suite Contacts"));
    EXPECT_THAT(text, HasSubstr("Page # 1"));
    EXPECT_THAT(text, HasSubstr("Anna Berg --------"));
    EXPECT_THAT(text, HasSubstr("Company: Berg & Sons Work phone: 01904 555 011"));
    EXPECT_THAT(text, HasSubstr("Address: 12 Mill Lane"));
    EXPECT_THAT(text, HasSubstr("Home phone: 01904 555 010 Mobile phone: 07700 900 123 Fax: "
                                "01904 555 012"));
    EXPECT_THAT(text, HasSubstr("e-mail: anna@example.org WWW: www.example.org"));
    EXPECT_THAT(text, HasSubstr("Miscellaneous: Choir"));
    // The empty contact (sorted first) still has its block, with every label.
    const auto empty = text.find("------------------------------\n --------\nCompany: Work "
                                 "phone:\nAddress:\nHome phone: Mobile phone: Fax:\ne-mail: "
                                 "WWW:\nMiscellaneous:\n------------------------------");
    ASSERT_NE(empty, std::string::npos) << text;
    EXPECT_LT(empty, text.find("Anna Berg"));
    EXPECT_LT(text.find("Anna Berg"), text.find("Zed --------"));
}

TEST_F(ContactsPageTest, PrintingTheSelectionPrintsOnlyItAndBlocksNeverSplitAcrossPages)
{
    std::vector<F> many;
    // Forty contacts, each with a 300-character note, so the printout runs past two pages.
    for (int i = 0; i < 40; ++i) {
        F c = Contact(QString::asprintf("Person %02d", i));
        for (int w = 0; w < 30; ++w) {
            c[F::kMiscellaneous] += QStringLiteral("wordwordw ");
        }
        many.push_back(c);
    }
    Store(many);
    auto page = ShownPage();
    const std::string all = folder + "/all.pdf";
    PrintService::SetNextOutputPdf(QString::fromStdString(all), PrintService::Range::All);
    page->Command(Page::kPrint);
    const int pages = PdfPages(all);
    ASSERT_GT(pages, 2);
    int blocks = 0;
    for (int p = 1; p <= pages; ++p) {
        const std::string text = PdfText(all, p, p);
        int rules = 0;
        // Counts the 30-dash rules on one page; each search restarts 30 characters on, past the
        // rule just found.
        for (auto at = text.find("------------------------------"); at != std::string::npos;
             at = text.find("------------------------------", at + 30)) {
            ++rules;
        }
        // Each block sits between two rules, so an odd count means a block began on one page and
        // ended on another. At two rules per block, the per-page halves must add up to 40.
        EXPECT_EQ(rules % 2, 0) << "page " << p << " has a block cut in two";
        EXPECT_EQ(text.find("Page # " + std::to_string(p)) != std::string::npos, true);
        blocks += rules / 2;
    }
    EXPECT_EQ(blocks, 40);

    const std::string some = folder + "/some.pdf";
    // Rows 1 and 3 hold "Person 01" and "Person 03", because the zero-padded names sort in the
    // order they were made.
    SelectRows(*page, {1, 3});
    PrintService::SetNextOutputPdf(QString::fromStdString(some), PrintService::Range::Selection);
    page->Command(Page::kPrint);
    const std::string text = PdfText(some);
    EXPECT_NE(text.find("Person 01 ---"), std::string::npos);
    EXPECT_NE(text.find("Person 03 ---"), std::string::npos);
    EXPECT_EQ(text.find("Person 00 ---"), std::string::npos);
    EXPECT_EQ(text.find("Person 02 ---"), std::string::npos);

    page->List()->DeselectAll();
    // Only the list's rows are removed; the stored table still holds the forty contacts when the
    // message is expected.
    page->List()->DeleteAllRows();
    page->Command(Page::kPrint);
    EXPECT_EQ(Messages().back(),
              "You must have at least one contact present in order to print it!");
}

TEST_F(ContactsPageTest, FieldsTakeNoMoreThanTheirWidthsTypedOrPasted)
{
    auto page = ShownPage();
    auto* name = page->Control<QLineEdit>(Page::kName);
    name->setFocus();
    // Typing 40 characters leaves 34, the field's limit. Text inserted into the multi-line fields
    // is cut to 399 and 99 in the same way, and Add stores the cut values.
    QTest::keyClicks(name, QString(40, 'n'));
    EXPECT_EQ(name->text().size(), 34);
    auto* misc = page->Control<QPlainTextEdit>(Page::kMiscellaneous);
    misc->insertPlainText(QString(450, 'm'));
    EXPECT_EQ(misc->toPlainText().size(), 399);
    auto* address = page->Control<QPlainTextEdit>(Page::kAddress);
    address->insertPlainText(QString(120, 'a'));
    EXPECT_EQ(address->toPlainText().size(), 99);
    page->Command(Page::kAdd);
    const F stored = Table().at(0);
    EXPECT_EQ(stored[F::kName], QString(34, 'n'));
    EXPECT_EQ(stored[F::kMiscellaneous], QString(399, 'm'));
    for (const int id : {Page::kPhoneHome, Page::kPhoneWork, Page::kPhoneMobile, Page::kFax}) {
        EXPECT_EQ(page->Control<QLineEdit>(id)->maxLength(), 19);
    }
    EXPECT_EQ(page->Control<QLineEdit>(Page::kEmail)->maxLength(), 34);
    EXPECT_EQ(page->Control<QLineEdit>(Page::kWebSite)->maxLength(), 99);
}

TEST_F(ContactsPageTest, EveryControlIsNamedAndReachedWithTab)
{
    Store({Contact("Alice")});
    auto page = ShownPage();
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(page.get()), ::testing::IsEmpty());
    const QList<QWidget*> chain = AccessibilityAudit::TabChain(page.get());
    // Every form field and each action button must be in the tab chain.
    for (const int id : Page::kFieldIds) {
        EXPECT_TRUE(chain.contains(page->Item(id))) << id;
    }
    for (const int id : {Page::kAdd, Page::kNew, Page::kDelete, Page::kSendEmail,
                         Page::kVisitWebSite, Page::kPrint, Page::kExport, Page::kImport}) {
        EXPECT_TRUE(chain.contains(page->Item(id))) << id;
    }
}

TEST_F(ContactsPageTest, KeysPasteShortcutTextsAddAndDelete)
{
    auto page = ShownPage();
    SetShortcutText(1, "Dr. ");
    SetShortcutText(2, "See notes");
    // The page is made the active window, and the test waits for that before sending any keys.
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->Item(Page::kName)->setFocus();
    // Alt+1 puts shortcut text 1, "Dr. ", into the name, and "Who" is typed after it. Alt+2 fills
    // the note, and Ctrl+Return adds the contact.
    QTest::keyClick(page->Item(Page::kName), Qt::Key_1, Qt::AltModifier);
    QTest::keyClicks(page->Item(Page::kName), "Who");
    page->Item(Page::kMiscellaneous)->setFocus();
    QTest::keyClick(page->Item(Page::kMiscellaneous), Qt::Key_2, Qt::AltModifier);
    QTest::keyClick(page->Item(Page::kMiscellaneous), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(Table().size(), 1u);
    EXPECT_EQ(Table()[0][F::kName], "Dr. Who");
    EXPECT_EQ(Table()[0][F::kMiscellaneous], "See notes");

    // Confirmation is turned off, so Ctrl+Delete on the list deletes without a question.
    SettingsStore::WriteSettingInt(QStringLiteral("deleteContacts"), 0);
    page->List()->SelectRow(0);
    QTest::keyClick(page->List(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(Table().empty());
}

TEST_F(ContactsPageTest, ClosingTheDiaryEmptiesThePage)
{
    Store({Contact("Alice")});
    auto page = ShownPage();
    page->List()->SelectRow(0);
    // Deselecting the session clears the list and the form and turns Modify off at once.
    session.Deselect(); // another diary chosen, or none
    EXPECT_EQ(page->List()->GetRowCount(), 0);
    EXPECT_EQ(page->Form(), F());
    EXPECT_FALSE(page->Item(Page::kModify)->isEnabled());
}

} // namespace
