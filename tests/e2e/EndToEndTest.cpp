#include "DrivenProgram.h"
#include "storage/CDiaryDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Quilla run as a person would run it: a program of its own on the offscreen platform, its
// windows found by their captions and its controls by their ids, its message boxes read and
// answered. Between runs the test looks at the diary's files as the next run will find them.

namespace {

const QString kMain = QStringLiteral("Quilla Suite v3.10");
const QString kTips = QStringLiteral("Quilla Suite v3.10 Tips");
const QString kCreate = QStringLiteral("Create a new diary");
const QString kFolderChooser = QStringLiteral("Choose destination directory");
const QString kOpen = QStringLiteral("Open an existing diary file");
const QString kPrompt = QStringLiteral("Security - Quilla\u2122 Suite v3.10");
const QString kChange = QStringLiteral("Change Password");
const QString kInvalid = QStringLiteral(
    "The password you've specified is invalid for this diary! Please make sure you are opening "
    "the diary you wish to and that you are entering the password correctly. Remember, the "
    "password is case sEnSiTiVe!");

class EndToEnd : public ::testing::Test
{
protected:
    QString DiaryPath() const { return m_folder.filePath("diaries/Running.qli"); }

    std::unique_ptr<DrivenProgram> Start()
    {
        auto program = std::make_unique<DrivenProgram>(m_folder.path());
        EXPECT_TRUE(program->Start());
        EXPECT_TRUE(program->WaitForMainWindow()) << "the main window did not come";
        return program;
    }

    static void Exit(DrivenProgram& program)
    {
        program.Call({"click", kMain, "1"});
        EXPECT_EQ(program.WaitForEnd(), 0);
    }

    // Open (2083): the file dialog, then the password prompt.
    static void OpenWithPassword(DrivenProgram& program, const QString& path,
                                 const QString& password)
    {
        program.Call({"click", kMain, "2083"});
        ASSERT_TRUE(program.WaitForWindow(kOpen));
        program.Call({"choose", path});
        ASSERT_TRUE(program.WaitForWindow(kPrompt));
        program.Call({"type", kPrompt, "2366", password});
        program.Call({"click", kPrompt, "1"});
        ASSERT_TRUE(program.WaitForNoWindow(kPrompt));
    }

    static bool Loaded(const QJsonObject& state) { return state.value("loaded").toBool(); }

    // The first entry, as the entries list would add it once it exists.
    void AddFirstEntry(const std::string& password)
    {
        const std::string path = DiaryPath().toStdString();
        CDiaryDatabase db(0, path, static_cast<std::uint16_t>(path.size() - 3));
        db.ClearEntry();
        db.entry.SetPassword(password);
        db.entry.SetQuestion(0, "First race?", "Lakeside 10k");
        db.entry.SetDateTime(1'700'000'000);
        db.SetEntryText(0, "Ten easy kilometres along the lake.");
        ASSERT_TRUE(db.AddEntry());
    }

    bool StoredPasswordIs(const std::string& password)
    {
        const std::string path = DiaryPath().toStdString();
        DiaryOptions readOnly;
        readOnly.readOnly = true;
        CDiaryDatabase db(0, path, static_cast<std::uint16_t>(path.size() - 3), readOnly);
        return db.FirstEntry(true) && db.PasswordMatches(password) &&
               db.EntryText(0) == "Ten easy kilometres along the lake.";
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(EndToEnd, CreateDiary_OpenWithPassword_ChangeIt_OnlyTheNewOneOpensAfterARestart)
{
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("diaries"));

    // ---- First run: a fresh profile shows the tip of the day; create a diary. ------------
    {
        auto program = std::make_unique<DrivenProgram>(m_folder.path());
        ASSERT_TRUE(program->Start());
        ASSERT_TRUE(program->WaitForWindow(kTips));
        program->Call({"check", kTips, "2909", "0"});
        program->Call({"click", kTips, "1"});
        ASSERT_TRUE(program->WaitForMainWindow());
        const QJsonObject fresh = program->State();
        EXPECT_EQ(fresh.value("path").toString(), "");
        EXPECT_EQ(fresh.value("page").toInt(), 0);
        EXPECT_EQ(fresh.value("title").toString(), kMain);

        program->Call({"click", kMain, "2043"});
        ASSERT_TRUE(program->WaitForWindow(kCreate));
        program->Call({"click", kCreate, "3102"});
        ASSERT_TRUE(program->WaitForWindow(kFolderChooser));
        program->Call({"choose", m_folder.filePath("diaries")});
        ASSERT_TRUE(program->WaitForNoWindow(kFolderChooser));
        program->Call({"type", kCreate, "3103", "Running"});
        program->Call({"select", kCreate, "3105", "2"}); // Training
        program->Call({"click", kCreate, "1"});
        ASSERT_TRUE(program->WaitForNoWindow(kCreate));

        ASSERT_TRUE(program->WaitForState([&](const QJsonObject& state) {
            return state.value("title").toString() == kMain + " - Running (new diary created)";
        }));
        const QJsonObject created = program->State();
        EXPECT_EQ(created.value("path").toString(), DiaryPath());
        EXPECT_TRUE(created.value("needsPassword").toBool());
        EXPECT_FALSE(created.value("loaded").toBool());

        // No password yet: every module shows without one, by button or key.
        program->Call({"click", kMain, "2094"});
        EXPECT_TRUE(program->WaitForState(
            [](const QJsonObject& state) { return state.value("page").toInt() == 2; }));
        EXPECT_TRUE(program->State().value("shortcuts").toBool());
        program->Call({"key", kMain, "F4"});
        EXPECT_TRUE(program->WaitForState(
            [](const QJsonObject& state) { return state.value("page").toInt() == 3; }));
        Exit(*program);
    }
    DiaryConfig config;
    {
        const std::string path = DiaryPath().toStdString();
        CDiaryDatabase db(0, path, static_cast<std::uint16_t>(path.size() - 3));
        ASSERT_TRUE(db.ReadConfig());
        EXPECT_EQ(db.config.SpinLow(0), -3) << "the Training template was written";
        EXPECT_EQ(db.config.Caption(DiaryConfig::Spin1), "Performance");
    }
    AddFirstEntry("Stride-42");

    // ---- Second run: open it with its password and change the password. ----------------
    {
        auto program = Start();
        EXPECT_FALSE(program->WindowCaptions().contains(kTips)) << "the tips were switched off";
        OpenWithPassword(*program, DiaryPath(), "Stride-42");
        ASSERT_TRUE(program->WaitForState(Loaded));
        EXPECT_EQ(program->State().value("page").toInt(), 1);
        EXPECT_TRUE(program->State().value("shortcuts").toBool());

        // F8 is the Tools module now that a prompt has closed.
        program->Call({"key", kMain, "F8"});
        ASSERT_TRUE(program->WaitForState(
            [](const QJsonObject& state) { return state.value("page").toInt() == 7; }));
        program->Call({"click", kMain, "2015"}); // "Change password" on the Tools page
        ASSERT_TRUE(program->WaitForWindow(kChange));
        program->Call({"type", kChange, "2367", "Tempo-17"});
        program->Call({"type", kChange, "2368", "Tempo-17"});
        program->Call({"click", kChange, "1"});
        EXPECT_EQ(program->AnswerMessage(), "The password has been changed successfully!");
        ASSERT_TRUE(program->WaitForNoWindow(kChange));
        Exit(*program);
    }
    EXPECT_TRUE(StoredPasswordIs("Tempo-17"));
    EXPECT_FALSE(StoredPasswordIs("Stride-42"));

    // ---- Third run: the old password is refused, the new one opens the diary. -------------
    {
        auto program = Start();
        OpenWithPassword(*program, DiaryPath(), "Stride-42");
        EXPECT_EQ(program->AnswerMessage(), kInvalid);
        EXPECT_FALSE(program->State().value("loaded").toBool());

        // The prompt comes again for the same diary, without a second trip through Open.
        ASSERT_TRUE(program->WaitForWindow(kPrompt));
        program->Call({"type", kPrompt, "2366", "Tempo-17"});
        program->Call({"click", kPrompt, "1"});
        ASSERT_TRUE(program->WaitForState(Loaded));
        EXPECT_EQ(program->State().value("title").toString(), kMain + " - Running");
        Exit(*program);
    }
    EXPECT_TRUE(StoredPasswordIs("Tempo-17"));
}
