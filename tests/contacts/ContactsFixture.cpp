/*
 * Sets up a contacts test over a diary fixture. SetUp turns on the platform test mode, makes the
 * fixture's reporter the default storage reporter and selects the diary in the session as already
 * opened; TearDown undoes these steps in reverse order. The other helpers write and read the
 * address table through Open(), show the page, gather list names and message texts, and read PDF
 * output through the external pdftotext and pdfinfo tools.
 */
#include "ContactsFixture.h"

#include "contacts/ContactTable.h"
#include "controls/CCustomListCtrl.h"
#include "platform/MessageBox.h"

#include <cstdlib>

using namespace quilla::platform;

void ContactsFixture::SetUp()
{
    DiaryTest::SetUp();
    platform = std::make_unique<PlatformTestMode>();
    StorageReporter::SetDefault(&reporter);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    session.MarkOpened();
    session.SetFirstPromptClosed();
}

void ContactsFixture::SetShortcutText(int k, const std::string& text)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    // Callers number shortcuts from 1 but slots are stored from 0, so k = 1 writes slot 0.
    db->config.SetShortcutText(k - 1, text);
    ASSERT_TRUE(db->WriteConfig());
    // The session reads the names again after the configuration is written.
    session.LoadNames();
}

void ContactsFixture::TearDown()
{
    // The default reporter is cleared before the session and the test mode go, so it never points
    // at a finished fixture.
    StorageReporter::SetDefault(nullptr);
    session.Deselect();
    platform.reset();
    DiaryTest::TearDown();
}

ContactFields ContactsFixture::Contact(const QString& name, const QString& email,
                                       const QString& site, const QString& company)
{
    ContactFields c;
    c[ContactFields::kName] = name;
    c[ContactFields::kEmail] = email;
    c[ContactFields::kWebSite] = site;
    c[ContactFields::kCompany] = company;
    return c;
}

void ContactsFixture::Store(const std::vector<ContactFields>& contacts)
{
    auto db = Open();
    for (const ContactFields& c : contacts) {
        db->address = c.ToRecord();
        ASSERT_TRUE(db->AddAddress());
    }
}

std::vector<ContactFields> ContactsFixture::Table()
{
    auto db = Open();
    return ContactTable::Load(*db);
}

std::unique_ptr<CQuillaDlgAddress> ContactsFixture::ShownPage()
{
    auto page = std::make_unique<CQuillaDlgAddress>(session);
    page->show();
    return page;
}

QStringList ContactsFixture::Names(CQuillaDlgAddress& page)
{
    QStringList names;
    for (int r = 0; r < page.List()->GetRowCount(); ++r) {
        names << page.List()->GetCellText(r, 0);
    }
    return names;
}

QStringList ContactsFixture::Messages()
{
    QStringList texts;
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

std::string ContactsFixture::PdfText(const std::string& pdf, int first, int last)
{
    const std::string text = pdf + ".txt";
    std::string command = "pdftotext -layout ";
    if (first > 0) {
        command += "-f " + std::to_string(first) + " -l " + std::to_string(last) + " ";
    }
    command += "'" + pdf + "' '" + text + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string squeezed;
    // Collapses each run of spaces into one, so "a   b" becomes "a b" and tests can match text
    // laid out in columns.
    for (const char c : ReadBytes(text)) {
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') {
            squeezed += c;
        }
    }
    return squeezed;
}

int ContactsFixture::PdfPages(const std::string& pdf)
{
    const std::string info = pdf + ".info";
    EXPECT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    const std::string text = ReadBytes(info);
    const auto at = text.find("Pages:");
    // atoi skips the spaces after "Pages:"; -1 means pdfinfo printed no page count.
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
}
