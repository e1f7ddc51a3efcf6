/*
 * Tests how the command line becomes CQuillaApp::Options and how a diary named there is opened.
 * OptionsFromCommandLine makes the diary argument an absolute, cleaned path and decodes file URLs.
 * It treats anything after "--" as a file, keeps the other fields of the options it is given, and
 * exits with kExitUsage when --read-only comes without a diary. The end-to-end tests start the
 * application with a diary in its options and answer the password prompts through queued
 * ModalRunner scripts. A second SingleInstance under the same instance name then hands further
 * diaries to the running copy, with and without read-only.
 */
#include "ShellScope.h"
#include "controls/CCustomDialog.h"
#include "dialogkit/ModalRunner.h"
#include "session/DiaryAccess.h"
#include "shell/CQuillaApp.h"
#include "shell/CQuillaDlg.h"
#include "shell/SingleInstance.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "storage/CDiaryDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// "quilla [DIARY]": the diary a desktop or a person hands over, always made an absolute path
// (a running copy that opens it works in another folder), opened once start-up is over or by
// the copy that already runs.

TEST(CommandLine, DiaryArgument_BecomesAnAbsolutePath)
{
    struct Case
    {
        QStringList arguments;
        QString expected;
    };
    const QString here = QDir::currentPath();
    // A relative name is joined to the current folder and cleaned, so "../Travel.qli" loses its
    // ".."; a file URL's percent escapes are decoded, as the expected path with a space shows.
    const std::vector<Case> cases = {
        {{"quilla"}, QString()},
        {{"quilla", "Travel.qli"}, here + "/Travel.qli"},
        {{"quilla", "../Travel.qli"}, QDir::cleanPath(here + "/../Travel.qli")},
        {{"quilla", "/home/ann/My Diaries/Travel.qli"}, "/home/ann/My Diaries/Travel.qli"},
        {{"quilla", "file:///home/ann/My%20Diaries/T%C3%BCr.qli"}, "/home/ann/My Diaries/Tür.qli"},
        // An option-looking file name after "--" is a file all the same.
        {{"quilla", "--", "-x.qli"}, here + "/-x.qli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The given options are empty, so only the parsed fields matter here.
        const CQuillaApp::Options options = CQuillaApp::OptionsFromCommandLine(c.arguments, {});
        EXPECT_EQ(options.diaryFile, c.expected);
    }
}

TEST(CommandLine, ReadOnly_GoesWithTheDiaryAndNeedsOne)
{
    CQuillaApp::Options options =
        CQuillaApp::OptionsFromCommandLine({"quilla", "--read-only", "/b/Travel.qli"}, {});
    EXPECT_TRUE(options.readOnly);
    EXPECT_EQ(options.diaryFile, "/b/Travel.qli");
    EXPECT_FALSE(CQuillaApp::OptionsFromCommandLine({"quilla", "/b/Travel.qli"}, {}).readOnly);
    // Death test: the call must end the process with the usage exit code and print text matching
    // "needs a diary".
    EXPECT_EXIT(CQuillaApp::OptionsFromCommandLine({"quilla", "--read-only"}, {}),
                ::testing::ExitedWithCode(CQuillaApp::kExitUsage), "needs a diary");
}

TEST(CommandLine, OtherOptionsAreKept)
{
    CQuillaApp::Options given;
    given.programFolder = "/somewhere/";
    given.quitWhenPainted = true;
    // The given options go in and must come out with their other fields unchanged.
    const CQuillaApp::Options options =
        CQuillaApp::OptionsFromCommandLine({"quilla", "/d/Travel.qli"}, given);
    EXPECT_EQ(options.programFolder, "/somewhere/");
    EXPECT_TRUE(options.quitWhenPainted);
    EXPECT_EQ(options.diaryFile, "/d/Travel.qli");
}

namespace {

// A diary with one entry, so that opening it asks for the password.
void MakeSecuredDiary(const QString& indexPath, const std::string& password)
{
    const std::string path = indexPath.toStdString();
    // Same offset rule as elsewhere: the byte length of the index path minus 3.
    CDiaryDatabase db(0, path, static_cast<std::uint16_t>(path.size() - 3));
    // Cleared first, so the entry holds only the fields set below.
    db.ClearEntry();
    db.entry.SetPassword(password);
    db.entry.SetQuestion(0, "First trip?", "Lisbon");
    db.entry.SetDateTime(1'700'000'000);
    db.SetEntryText(0, "Arrived late.");
    ASSERT_TRUE(db.AddEntry());
}

void AnswerPrompt(const QString& password)
{
    // The script runs on the next modal dialog. It fails the test if that dialog is not the
    // password prompt, and otherwise types the password and presses OK.
    ModalRunner::QueueScript([password](QDialog& dialog) {
        auto* prompt = dynamic_cast<CQuillaDlgSec*>(&dialog);
        ASSERT_NE(prompt, nullptr)
            << "another window opened: " << dialog.windowTitle().toStdString();
        prompt->Control<QLineEdit>(CQuillaDlgSec::kPasswordBox)->setText(password);
        prompt->Command(CCustomDialog::kIdOK);
    });
}

} // namespace

TEST(CommandLineDiary, OpensWithItsPasswordAfterStartUp_AndALaterCopysDiaryInTheSameWindow)
{
    ShellScope scope;
    QTemporaryDir diaries;
    const QString travel = diaries.filePath("Travel.qli");
    const QString work = diaries.filePath("Work.qli");
    MakeSecuredDiary(travel, "Secret");
    MakeSecuredDiary(work, "Other");

    CQuillaApp::Options options;
    options.programFolder = ShellScope::BuildProgramFolder();
    options.instanceName = scope.InstanceName();
    options.diaryFile = travel;
    CQuillaApp app(options);
    // Start-up's own windows (the tip of the day) close unanswered; the diary waits for them.
    ASSERT_TRUE(app.InitInstance());
    DiarySession& session = app.MainWindow()->Session();
    // Right after InitInstance the diary is not yet selected, because it opens only once start-up
    // is over.
    EXPECT_FALSE(session.IsSelected());
    AnswerPrompt("Secret");
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.IsOpen(); }, 5000));
    EXPECT_EQ(session.Path(), travel);
    // Opening the diary moves the window to page 1.
    EXPECT_EQ(app.MainWindow()->CurrentPage(), 1);

    // "quilla Work.qli" while this copy runs: the path comes over the socket.
    AnswerPrompt("Other");
    SingleInstance later(scope.InstanceName());
    later.SetDiaryToOpen(work);
    // The running app holds the instance name, so Claim hands the diary over instead of becoming a
    // second copy.
    ASSERT_EQ(later.Claim(), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.Path() == work; }, 5000));
    EXPECT_TRUE(session.IsOpen());
    EXPECT_FALSE(session.IsReadOnly());
    // Each queued answer has been used by a prompt.
    EXPECT_EQ(ModalRunner::PendingScripts(), 0);

    // "quilla --read-only Travel.qli": read-only goes over the socket with the path.
    AnswerPrompt("Secret");
    SingleInstance backup(scope.InstanceName());
    // The second argument sends the read-only request along with the path.
    backup.SetDiaryToOpen(travel, true);
    ASSERT_EQ(backup.Claim(), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.Path() == travel; }, 5000));
    EXPECT_TRUE(session.IsOpen());
    EXPECT_TRUE(session.IsReadOnly());

    app.ExitInstance();
}

TEST(CommandLineDiary, ReadOnlyOption_OpensTheDiaryReadOnly)
{
    ShellScope scope;
    QTemporaryDir diaries;
    const QString travel = diaries.filePath("Travel.qli");
    MakeSecuredDiary(travel, "Secret");
    CQuillaApp::Options options;
    options.programFolder = ShellScope::BuildProgramFolder();
    options.instanceName = scope.InstanceName();
    options.diaryFile = travel;
    options.readOnly = true;
    CQuillaApp app(options);
    ASSERT_TRUE(app.InitInstance());
    // Queued after InitInstance, because the diary, and with it the prompt, comes only after
    // start-up.
    AnswerPrompt("Secret");
    DiarySession& session = app.MainWindow()->Session();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.IsOpen(); }, 5000));
    EXPECT_TRUE(session.IsReadOnly());
    // RequestedReason marks a diary that is read-only because it was asked for, not because of the
    // disk.
    EXPECT_EQ(session.ReadOnlyReason(), DiaryAccess::RequestedReason());
    app.ExitInstance();
}
