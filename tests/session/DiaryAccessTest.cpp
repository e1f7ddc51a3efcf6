/*
 * Checks how DiaryAccess::ReadOnlyReason and DiarySession decide that a diary cannot be written. A
 * writable diary, or one with no entries written yet, gets an empty reason. Mode bits that forbid
 * writing the file or the folder give the not-writable reason, and a read-only mount gives the
 * read-only-disk reason. Two tests start this same test program again in a child process, one
 * under another user and one in a private mount namespace, and pass when that child's filtered run
 * exits with status 0. The mount test's child finds the diary through the QUILLA_READ_ONLY_DIARY
 * variable, and without it that test skips itself.
 */
#include "session/DiaryAccess.h"

#include "DiaryFixture.h"
#include "session/DiarySession.h"

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DiaryAccessTest : public DiaryTest
{
protected:
    QString Index() const { return QString::fromStdString(indexPath); }
    // For an index path ending in a three-letter extension, size minus 3 is the byte offset where
    // that extension starts: "/d/Travel.qli" has 13 bytes, giving 10.
    std::uint16_t ExtLoc() const { return static_cast<std::uint16_t>(indexPath.size() - 3); }
    QString Reason() const { return DiaryAccess::ReadOnlyReason(Index(), ExtLoc()); }
};

TEST_F(DiaryAccessTest, WritableDiary_AndDiaryNotThereYet_AreNotReadOnly)
{
    // Checked once before the first entry is written and once after, so both states must give an
    // empty reason.
    EXPECT_TRUE(Reason().isEmpty());
    AddEntry(1700000000, "secret", "text");
    EXPECT_TRUE(Reason().isEmpty());
}

// Permission bits bind everybody but the administrator, so this one needs an ordinary user:
// run by the administrator, it runs again as "nobody".
TEST_F(DiaryAccessTest, FilesTheUserMayNotWrite_MakeTheDiaryReadOnly)
{
    if (geteuid() == 0) {
        const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // "nobody" must be able to execute this binary; if this probe fails, the child run could
        // not even start, so the test skips instead.
        if (std::system((asNobody + "test -x '" + self + "' 2>/dev/null").c_str()) != 0) {
            GTEST_SKIP() << "the administrator may write any file, and \"nobody\" cannot run "
                            "this test (no setpriv, or the build is out of its reach)";
        }
        // Only this test runs in the child, where geteuid is no longer 0, so it takes the ordinary
        // branch below; exit status 0 means all its checks passed there.
        const std::string command =
            asNobody + "'" + self + "' --gtest_filter='DiaryAccessTest.FilesTheUserMayNotWrite_*'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return;
    }
    AddEntry(1700000000, "secret", "text");
    const std::string text = diaryDir + "/Travel.qld";
    // The text file alone is made read-only first, then put back to 0644 so that the folder check
    // after it measures the folder only.
    ASSERT_EQ(::chmod(text.c_str(), 0444), 0);
    EXPECT_EQ(Reason(), DiaryAccess::NotWritableReason());
    ::chmod(text.c_str(), 0644);
    ASSERT_EQ(::chmod(diaryDir.c_str(), 0555), 0);
    EXPECT_EQ(Reason(), DiaryAccess::NotWritableReason());
    ::chmod(diaryDir.c_str(), 0755);
    // With both modes restored, the reason must be empty again.
    EXPECT_TRUE(Reason().isEmpty());
}

// This test program again, in a mount namespace of its own where the diary's folder is mounted
// read-only; there even the administrator cannot write, and only the mount flag tells why.
TEST_F(DiaryAccessTest, ReadOnlyMount_IsFoundAndNothingIsWritten)
{
    // Probe: where an unprivileged user and mount namespace cannot be made, the child command
    // below could not run either.
    if (std::system("unshare -Urm true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no private mount namespaces here (unshare -Urm)";
    }
    AddEntry(1700000000, "secret", "first");
    AddEntry(1700086400, "secret", "second");
    // Taken before the child runs; comparing it afterwards shows that the child wrote nothing to
    // the folder.
    const auto before = Snapshot(folder);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The folder is bind-mounted onto itself and then remounted read-only, which holds only inside
    // the new namespace. The program is then exec'd there, running only the InsideReadOnlyMount
    // test, with the index path in the environment.
    const std::string command = "QUILLA_READ_ONLY_DIARY='" + indexPath +
                                "' unshare -Urm sh -c \"mount --bind '" + folder + "' '" + folder +
                                "' && mount -o remount,bind,ro '" + folder + "' && exec '" + self +
                                "' --gtest_filter='InsideReadOnlyMount.*'\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(Snapshot(folder), before);
}

// Runs only inside the read-only mount that the test above makes.
TEST(InsideReadOnlyMount, SessionOpensTheDiaryReadOnlyAndReadsEveryEntry)
{
    const QString index = qEnvironmentVariable("QUILLA_READ_ONLY_DIARY");
    if (index.isEmpty()) {
        GTEST_SKIP() << "started by ReadOnlyMount_IsFoundAndNothingIsWritten";
    }
    RecordingReporter reporter;
    StorageReporter::SetDefault(&reporter);
    DiarySession session;
    // Same offset rule as ExtLoc: the UTF-8 byte length minus 3.
    session.Select(index, static_cast<std::uint16_t>(index.toUtf8().size() - 3),
                   QStringLiteral("Travel"));
    EXPECT_TRUE(session.IsReadOnly());
    EXPECT_EQ(session.ReadOnlyReason(), DiaryAccess::ReadOnlyDiskReason());
    int entries = 0;
    {
        // The inner scope ends the storage object before the entry count is compared.
        CDiaryDatabase db = session.Storage();
        EXPECT_TRUE(db.ForEachEntry(true, [&] {
            ++entries;
            return true;
        }));
        db.reminder.SetDescription("refused");
        // Adding a reminder must be refused while the diary is read-only.
        EXPECT_FALSE(db.AddReminder());
    }
    EXPECT_EQ(entries, 2);
    // The reporter is a local, so the default is cleared before the reporter goes out of scope.
    StorageReporter::SetDefault(nullptr);
}

} // namespace
