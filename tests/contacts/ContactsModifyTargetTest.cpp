#include "ContactsFixture.h"
#include "controls/CCustomListCtrl.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

using namespace quilla::platform;
using Page = CQuillaDlgAddress;

namespace {

// Adds sort the address book and deletes purge it, here or in another window: the contact in
// the form is then no longer Modify's target, and a Modify that comes all the same writes
// nothing, since its old position may hold another contact now.
enum class Change { OwnAdd, OwnDelete, OtherWindow };

std::string ChangeName(Change change)
{
    switch (change) {
    case Change::OwnAdd:
        return "OwnAdd";
    case Change::OwnDelete:
        return "OwnDelete";
    case Change::OtherWindow:
        break;
    }
    return "OtherWindow";
}

class ContactsModifyTarget : public ContactsFixture, public ::testing::WithParamInterface<Change>
{
protected:
    static void Select(Page& page, const QString& name)
    {
        page.List()->DeselectAll();
        for (int r = 0; r < page.List()->GetRowCount(); ++r) {
            if (page.List()->GetCellText(r, 0) == name) {
                page.List()->SelectRow(r);
                return;
            }
        }
        ADD_FAILURE() << "no contact " << name.toStdString();
    }
    static void AddNamed(Page& page, const QString& name)
    {
        page.SetForm(Contact(name));
        page.Command(Page::kAdd);
    }
    QStringList TableNames()
    {
        QStringList names;
        for (const ContactFields& c : Table()) {
            names << c[ContactFields::kName];
        }
        return names;
    }
};

TEST_P(ContactsModifyTarget, AfterTheTableChanged_ModifyIsOffAndWritesOverNothing)
{
    SettingsStore::WriteSettingInt(QStringLiteral("deleteContacts"), 0);
    Store({Contact("Bea"), Contact("Dan")});
    auto page = ShownPage();
    QStringList expected;
    switch (GetParam()) {
    case Change::OwnAdd:
        Select(*page, "Dan");
        ASSERT_EQ(page->Target(), 1);
        AddNamed(*page, "Abe"); // sorts first: Dan moves on
        expected = {"Abe", "Bea", "Dan"};
        break;
    case Change::OwnDelete:
        Select(*page, "Bea");
        page->Command(Page::kDelete); // Dan moves up to Bea's place
        expected = {"Dan"};
        break;
    case Change::OtherWindow: {
        Select(*page, "Dan");
        auto other = ShownPage();
        AddNamed(*other, "Abe");
        // Before the page is told (the next turn of the event loop), Modify checks for itself.
        page->SetForm(Contact("Overwritten"));
        page->Command(Page::kModify);
        QCoreApplication::processEvents();
        expected = {"Abe", "Bea", "Dan"};
        break;
    }
    }
    EXPECT_EQ(page->Target(), -1);
    EXPECT_FALSE(page->Item(Page::kModify)->isEnabled());
    EXPECT_EQ(Names(*page), expected) << "the list was read again";
    MessageBox::ClearSeam();
    page->SetForm(Contact("Overwritten"));
    page->Command(Page::kModify); // as if the click came all the same
    EXPECT_EQ(TableNames(), expected);
    EXPECT_EQ(Messages(), QStringList{Page::SelectionGoneMessage()});
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactsModifyTarget,
                         ::testing::Values(Change::OwnAdd, Change::OwnDelete, Change::OtherWindow),
                         [](const auto& info) { return ChangeName(info.param); });

} // namespace
