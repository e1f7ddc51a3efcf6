/*
 * Widget tests of the backup, restore, export and import windows and of automatic backups, each on
 * a diary of two entries under a test platform. SetUp writes the entries, selects the diary in a
 * session and marks it opened, makes a Save folder as the destination and points the
 * AutoBackupFolder setting at folder/Auto. TearDown undoes these steps in reverse order. The tests
 * drive the windows through their own methods rather than clicks. They check the files, the Status
 * text, the message boxes shown and the session's table generations.
 */
#include "AccessibilityAudit.h"
#include "DiaryFixture.h"
#include "backup/BackupShelf.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "platform/SettingsStore.h"
#include "session/DiarySession.h"
#include "tools/BackupPlaces.h"
#include "tools/CQuillaDlgBackup.h"
#include "tools/CQuillaDlgRestore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <memory>

using namespace quilla::platform;
namespace fs = std::filesystem;

namespace {

class BackupWindowsTest : public DiaryTest
{
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The test platform is made before anything else, and in TearDown it is reset only after
        // the session deselects the diary.
        platform = std::make_unique<PlatformTestMode>();
        StorageReporter::SetDefault(&reporter);
        // The two entries are one day (86400 seconds) apart and share a password; Texts expects
        // their main texts back in this order.
        AddEntry(1700000000, "secret", "first day");
        AddEntry(1700086400, "secret", "second day");
        // The extension offset is computed as in DiaryTest::Open, so it points at "qli".
        session.Select(QString::fromStdString(indexPath),
                       static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
        session.MarkOpened();
        dest = folder + "/Save";
        fs::create_directory(dest);
        // Automatic backups are pointed into the temporary folder, at folder/Auto.
        SettingsStore::WriteSettingString(QStringLiteral("AutoBackupFolder"),
                                          QString::fromStdString(folder + "/Auto"));
    }
    void TearDown() override
    {
        session.Deselect();
        StorageReporter::SetDefault(nullptr);
        platform.reset();
        DiaryTest::TearDown();
    }
    std::vector<std::string> Texts()
    {
        // A fresh storage object reads the diary as it is now on disk. The callback collects the
        // main text (slot 0) of each entry and returns true each time.
        auto db = Open();
        std::vector<std::string> texts;
        db->ForEachEntry(true, [&] {
            texts.push_back(db->EntryText(0));
            return true;
        });
        return texts;
    }

    std::unique_ptr<PlatformTestMode> platform;
    DiarySession session;
    std::string dest;
};

TEST_F(BackupWindowsTest, ABackupMadeInTheWindowRestoresADamagedDiary)
{
    {
        // The window lives in its own block, so it is destroyed before the backup files are
        // checked and the diary is damaged.
        CQuillaDlgBackup window(session);
        window.show();
        EXPECT_EQ(AccessibilityAudit::UnnamedControls(&window).join("; ").toStdString(), "");
        EXPECT_TRUE(window.Status().startsWith("Total backup size: "));
        // Even with a trailing slash on the destination, the copy lands directly at
        // Save/Travel.qli and Save/Travel/Travel.qld.
        window.SetDestination(QString::fromStdString(dest) + "/");
        ASSERT_TRUE(window.Start());
        EXPECT_EQ(window.Status(), "Successfully backed up your files!");
    }
    EXPECT_TRUE(FileExists(dest + "/Travel.qli"));
    EXPECT_TRUE(FileExists(dest + "/Travel/Travel.qld"));

    // Only the index file is overwritten; the restore has to bring it back from the backup.
    WriteBytes(indexPath, "damaged");
    // This value is kept so that after the restore the test can show the entries table moved to a
    // newer generation.
    const std::uint64_t entries = session.Generation(DiaryTable::Entries);
    CQuillaDlgRestore restore(session);
    restore.show();
    EXPECT_EQ(AccessibilityAudit::UnnamedControls(&restore).join("; ").toStdString(), "");
    ASSERT_EQ(restore.BackupCount(), 1);
    restore.Select(0);
    // Check reads the chosen backup and reports on it in the status, here the two entries made in
    // SetUp.
    ASSERT_TRUE(restore.Check());
    EXPECT_TRUE(restore.Status().contains("2 entries"));
    ASSERT_TRUE(restore.RestoreInPlace(true));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first day", "second day"}));
    // The damaged diary was kept first, as an automatic backup.
    EXPECT_EQ(restore.BackupCount(), 2);
    // Every table is another one now: each window reads its own again.
    EXPECT_GT(session.Generation(DiaryTable::Entries), entries);
}

TEST_F(BackupWindowsTest, ASealedCopyAsksForTheSamePassphraseTwice)
{
    CQuillaDlgBackup window(session);
    window.show();
    window.SetDestination(QString::fromStdString(dest));
    window.Control<QCheckBox>(CQuillaDlgBackup::kSeal)->setChecked(true);
    window.Control<QLineEdit>(CQuillaDlgBackup::kPassphrase)->setText("long enough");
    // The second passphrase differs from the first only in the case of its last letter, and that
    // is enough for Start to refuse and to write no sealed file.
    window.Control<QLineEdit>(CQuillaDlgBackup::kPassphraseAgain)->setText("long enougH");
    EXPECT_FALSE(window.Start());
    EXPECT_FALSE(FileExists(dest + "/Travel.qlsealed"));
    window.Control<QLineEdit>(CQuillaDlgBackup::kPassphraseAgain)->setText("long enough");
    ASSERT_TRUE(window.Start());
    EXPECT_TRUE(FileExists(dest + "/Travel.qlsealed"));
    // Once a sealed copy is made, the passphrase field is emptied.
    EXPECT_TRUE(window.Control<QLineEdit>(CQuillaDlgBackup::kPassphrase)->text().isEmpty());

    CQuillaDlgRestore restore(session);
    ASSERT_EQ(restore.BackupCount(), 1);
    restore.Select(0);
    // A sealed copy opened with a wrong passphrase is not restored, and the status says why.
    restore.Control<QLineEdit>(CQuillaDlgRestore::kPassphrase)->setText("wrong one");
    EXPECT_FALSE(restore.RestoreBeside());
    EXPECT_TRUE(restore.Status().contains("passphrase is wrong"));
    restore.Control<QLineEdit>(CQuillaDlgRestore::kPassphrase)->setText("long enough");
    ASSERT_TRUE(restore.RestoreBeside());
    // RestoreBeside writes the restored copy to the path that RestoredPath reports.
    EXPECT_TRUE(FileExists(restore.RestoredPath().toStdString()));
}

TEST_F(BackupWindowsTest, ABackupIntoTheDiarysOwnFolderIsRefused)
{
    CQuillaDlgBackup window(session);
    // The diary's own folder holds Travel.qli itself. The refusal shows a message box and leaves
    // no temporary ".Travel.quilla-new" file behind.
    window.SetDestination(QString::fromStdString(folder));
    EXPECT_FALSE(window.Start());
    ASSERT_FALSE(MessageBox::Shown().empty());
    EXPECT_FALSE(FileExists(folder + "/.Travel.quilla-new"));
}

} // namespace

#include "backup/DiarySet.h"
#include "tools/AutoBackup.h"

#include <QThread>

namespace {

// As a user: entries written, the diary closed (an automatic backup is made by the companion
// program), the diary damaged, the backup chosen from the list and restored: every entry back.
TEST_F(BackupWindowsTest, AnAutomaticBackupBringsEveryEntryBack)
{
    // QUILLACTL_PATH is a macro, so the companion program's path is fixed when the tests are
    // compiled.
    AutoBackup::SetCompanion(QStringLiteral(QUILLACTL_PATH));
    const QString path = session.Path();
    // The first close of the day starts a copy, and a second close on the same day is refused.
    ASSERT_TRUE(AutoBackup::OnDiaryClosed(path));
    // At most once a day.
    EXPECT_FALSE(AutoBackup::OnDiaryClosed(path));

    quilla::backup::DiarySet diary;
    std::string error;
    // Describe fills diary from the index path, and ShelfOf turns it into the shelf where the
    // automatic copies are listed.
    ASSERT_TRUE(quilla::backup::DiarySet::Describe(indexPath, diary, error));
    const auto shelf = BackupPlaces::ShelfOf(diary);
    // The companion writes the copy on its own, so the list is polled up to 300 times at 100 ms
    // each, 30 seconds in all, until a copy shows.
    for (int i = 0; i < 300 && shelf.List().empty(); ++i) {
        QThread::msleep(100);
    }
    ASSERT_EQ(shelf.List().size(), 1U);
    EXPECT_TRUE(shelf.List().front().automatic);
    EXPECT_EQ(shelf.List().front().entries, 2);
    // An opening that follows a successful copy has nothing to tell.
    EXPECT_TRUE(AutoBackup::OnDiaryOpened(path).isEmpty());

    // This time both the index and the entries file are damaged; the entries file is emptied.
    WriteBytes(indexPath, "damaged");
    WriteBytes(diaryDir + "/Travel.qld", "");
    CQuillaDlgRestore restore(session);
    ASSERT_EQ(restore.BackupCount(), 1);
    restore.Select(0);
    ASSERT_TRUE(restore.RestoreInPlace(true));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first day", "second day"}));

    // A copy that cannot be made is told once, when the diary is next opened.
    AutoBackup::SetCompanion(QString::fromStdString(folder + "/no-such-program"));
    // The time passed is one day later, past the once-a-day limit, so this close tries again and
    // fails because the companion cannot be run.
    EXPECT_FALSE(AutoBackup::OnDiaryClosed(path, std::time(nullptr) + 86400));
    // The failure is told at the first opening and not at the second.
    EXPECT_FALSE(AutoBackup::OnDiaryOpened(path).isEmpty());
    EXPECT_TRUE(AutoBackup::OnDiaryOpened(path).isEmpty());
    // An empty companion path resets the companion, so later tests run no program.
    AutoBackup::SetCompanion(QString());
}

} // namespace

#include "tools/CQuillaDlgExportText.h"
#include "tools/CQuillaDlgImportV2.h"

namespace {

TEST_F(BackupWindowsTest, EveryControlOfTheExportAndImportWindowsHasAName)
{
    CQuillaDlgExportText exportText(session);
    exportText.show();
    // Each window is shown before its audit, so the audit walks the tree of a window on screen.
    EXPECT_EQ(AccessibilityAudit::UnnamedControls(&exportText).join("; ").toStdString(), "");
    CQuillaDlgImportV2 import(session);
    import.show();
    EXPECT_EQ(AccessibilityAudit::UnnamedControls(&import).join("; ").toStdString(), "");
    // Without a source, Start does nothing.
    EXPECT_FALSE(import.Start());
}

} // namespace

#include "backup/BackupMaker.h"
#include "backup/PlacementLock.h"

namespace {

// Every failure of an automatic backup is told once at the next opening (noted where the
// settings are, not in the folder that failed); a copy still being written (its lock held) is
// never touched; the older copies go only once a new one is whole.
TEST_F(BackupWindowsTest, AutomaticBackupsTellEveryFailureAndSpareACopyBeingWritten)
{
    using namespace quilla::backup;
    const QString path = session.Path();
    DiarySet diary;
    std::string error;
    ASSERT_TRUE(DiarySet::Describe(indexPath, diary, error));
    const std::time_t day = std::time(nullptr);

    // A plain file at folder/Blocked means no folder can be made below it, so the automatic copy
    // has to fail.
    WriteBytes(folder + "/Blocked", "a file where the backups folder would be");
    SettingsStore::WriteSettingString(QStringLiteral("AutoBackupFolder"),
                                      QString::fromStdString(folder + "/Blocked/Auto"));
    AutoBackup::SetCompanion(QStringLiteral(QUILLACTL_PATH));
    // day is passed explicitly, so every call in this test falls on the same day or an hour after
    // it.
    EXPECT_FALSE(AutoBackup::OnDiaryClosed(path, day));
    const QString told = AutoBackup::OnDiaryOpened(path, day);
    EXPECT_TRUE(told.contains(QStringLiteral("diary Travel could not be made")))
        << told.toStdString();
    // A second opening says nothing.
    EXPECT_TRUE(AutoBackup::OnDiaryOpened(path, day).isEmpty()) << "told once";

    SettingsStore::WriteSettingString(QStringLiteral("AutoBackupFolder"),
                                      QString::fromStdString(folder + "/Auto"));
    // Two automatic copies are kept.
    SettingsStore::WriteSettingInt(QStringLiteral("AutoBackupKeep"), 2);
    const BackupShelf shelf = BackupPlaces::ShelfOf(diary);
    fs::create_directories(shelf.Folder());
    // Two whole copies are made directly with BackupMaker in the automatic folders for two days
    // before and one day before; with i going from 2 down to 1, the older copy is written first.
    for (int i = 2; i >= 1; --i) {
        const std::string f = shelf.AutomaticFolder(day - i * 86400);
        fs::create_directory(f);
        BackupManifest manifest;
        std::string failed;
        BackupMaker maker(quilla::storage::FileSystem::Default(),
                          quilla::storage::FileSystem::Default());
        ASSERT_TRUE(maker.BackupToFolder(diary, f, manifest, failed, error)) << error;
    }
    // A companion that makes nothing: the two whole copies stay.
    AutoBackup::SetCompanion(QStringLiteral("/bin/true"));
    ASSERT_TRUE(AutoBackup::OnDiaryClosed(path, day));
    EXPECT_EQ(shelf.List().size(), 2U);
    std::string attempt;
    // The attempt is found as the folder on the shelf that Whole rejects.
    for (const auto& e : fs::directory_iterator(shelf.Folder())) {
        if (e.is_directory() && !shelf.Whole(e.path().string())) {
            attempt = e.path().string();
        }
    }
    ASSERT_FALSE(attempt.empty());

    {
        // A slow copy holds the attempt's lock long after it started: left alone, not told.
        PlacementLock writing(attempt);
        // While the lock is held, an opening an hour later neither reports the attempt nor removes
        // it.
        ASSERT_TRUE(writing.Acquire(error)) << error;
        EXPECT_TRUE(AutoBackup::OnDiaryOpened(path, day + 3600).isEmpty());
        EXPECT_TRUE(fs::exists(attempt));
    }
    // The lock is released at the end of the block, so this opening reports the attempt as not
    // whole and removes its folder, while both whole copies stay.
    const QString failed = AutoBackup::OnDiaryOpened(path, day + 3600);
    EXPECT_TRUE(failed.contains(QStringLiteral("not whole"))) << failed.toStdString();
    EXPECT_FALSE(fs::exists(attempt));
    EXPECT_EQ(shelf.List().size(), 2U);
    // The failure is told only once.
    EXPECT_TRUE(AutoBackup::OnDiaryOpened(path, day + 3600).isEmpty());
    AutoBackup::SetCompanion(QString());
}

} // namespace
