/*
 * Shared set-up for dialog tests. On top of DiaryTest's diary files, SetUp puts the platform in
 * test mode, turns on and clears the ModalRunner seam, sends storage reports to the fixture's
 * reporter and selects the diary as Travel. TearDown undoes these steps in reverse order and fails
 * the test when a scripted modal window never opened. Helpers add secured entries, read the
 * recorded box texts and corrupt an index record.
 */
#include "DialogTest.h"

#include "appstate/AppState.h"
#include "controls/CCustomHHCtrl.h"

using quilla::platform::MessageBox;

void DialogTest::SetUp()
{
    DiaryTest::SetUp();
    platform = std::make_unique<quilla::platform::PlatformTestMode>();
    // The seam is turned on and cleared, so scripts left by an earlier test cannot answer this
    // test's windows.
    ModalRunner::SetSeamEnabled(true);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(&reporter);
    app::MainShortcutsEnabled = true;
    app::SplashShown = false;
    app::ProgramFolder = QString::fromStdString(folder);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    CCustomHHCtrl::SetHelpFolder(QStringLiteral(QUILLA_HELP_SOURCE_DIR));
}

void DialogTest::TearDown()
{
    EXPECT_EQ(ModalRunner::PendingScripts(), 0) << "a window the test expected did not open";
    ModalRunner::SetSeamEnabled(false);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(nullptr);
    session.Deselect();
    app::ProgramFolder.clear();
    platform.reset();
    DiaryTest::TearDown();
}

void DialogTest::AddSecuredEntry(
    std::int64_t date, const std::string& password,
    const std::array<std::pair<std::string, std::string>, 3>& questions,
    const std::string& mainText, const std::string& extra)
{
    auto db = Open();
    // ClearEntry comes first, so fields of an earlier entry do not carry into this one.
    db->ClearEntry();
    db->entry.SetPassword(password);
    for (int i = 0; i < 3; ++i) {
        const auto& pair = questions[static_cast<std::size_t>(i)];
        db->entry.SetQuestion(i, pair.first, pair.second);
    }
    db->entry.SetDateTime(date);
    db->SetEntryText(0, mainText);
    db->SetEntryText(3, extra);
    ASSERT_TRUE(db->AddEntry());
    ASSERT_TRUE(db->SortEntries());
}

void DialogTest::AddThreeEntries()
{
    for (int i = 0; i < 3; ++i) {
        // Dates are one day (86,400 s) apart starting at 1,700,000,000, and only the middle entry
        // gets extra text.
        AddSecuredEntry(1'700'000'000 + i * 86'400, "secret", {{{"Pet?", "Rex"}, {}, {}}},
                        "Day " + std::to_string(i) + ": sunny, café au lait.",
                        i == 1 ? "A poem." : "");
    }
}

QStringList DialogTest::Messages()
{
    QStringList texts;
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

void DialogTest::ClearMessages()
{
    MessageBox::ClearSeam();
}

void DialogTest::PointTextPastTheEnd(const std::string& indexPath, int entry)
{
    std::string bytes = ReadBytes(indexPath);
    // Records are EntryRecord::kSize apart, so entry picks the record; the assert keeps the four
    // bytes inside the file.
    const std::size_t offset = static_cast<std::size_t>(entry) * EntryRecord::kSize + 360;
    ASSERT_LE(offset + 4, bytes.size());
    bytes[offset + 2] = 0x0F; // 0x000F0000 and up: far beyond a small text file
    WriteBytes(indexPath, bytes);
}
