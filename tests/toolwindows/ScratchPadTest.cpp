/*
 * Tests the scratch pad drawer, its text window and PadFile. The fixture selects the fixture diary
 * in a session, sets a default storage reporter and shows the drawer in a host widget. PadFileOf
 * reads back the file path the diary keeps for a slot numbered from 1. The tests cover saving
 * typed text on a slot switch, slots that need a chosen file, read-only display of files that
 * cannot be edited, never writing old text into a newly chosen file, and not saving a pad into
 * another diary. The PadFile test checks that loaded text saves back byte for byte or is refused.
 */
#include "AccessibilityAudit.h"
#include "DiaryFixture.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "toolwindows/CQuillaDlgExtScratchPad.h"
#include "toolwindows/CQuillaDlgScratchPadText.h"
#include "toolwindows/PadFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quilla::platform;

class ScratchPadTest : public DiaryTest
{
protected:
    // Platform test mode and the reporter are set before the session selects the diary, and the
    // host exists before the drawer parented to it.
    void SetUp() override
    {
        DiaryTest::SetUp();
        platform = std::make_unique<PlatformTestMode>();
        StorageReporter::SetDefault(&reporter);
        UseDiary(indexPath);
        host = std::make_unique<QWidget>();
        drawer = new CQuillaDlgExtScratchPad(session, host.get());
        host->resize(130, 195);
        drawer->resize(130, 195);
        host->show();
    }
    void TearDown() override
    {
        // The host owns the drawer, so resetting the host first removes the windows before the
        // session and reporter they were given are released.
        host.reset();
        session.Deselect();
        StorageReporter::SetDefault(nullptr);
        platform.reset();
        DiaryTest::TearDown();
    }
    void UseDiary(const std::string& path)
    {
        session.Select(QString::fromStdString(path), static_cast<std::uint16_t>(path.size() - 3),
                       QStringLiteral("Travel"));
        session.MarkOpened();
    }
    // Slots here are numbered from 1 and the diary's path list from 0, so slot 1 reads path 0.
    std::string PadFileOf(int slot)
    {
        auto db = Open();
        EXPECT_TRUE(db->ReadScratchPads());
        return db->ScratchPadPath(slot - 1);
    }
    CQuillaDlgScratchPadText* Text() { return drawer->TextWindow(); }

    std::unique_ptr<PlatformTestMode> platform;
    DiarySession session;
    std::unique_ptr<QWidget> host;
    CQuillaDlgExtScratchPad* drawer = nullptr;
};

TEST_F(ScratchPadTest, SlotsShowTheDiarysPadsAndKeepWhatIsTyped)
{
    drawer->RefreshNames();
    // Items 2849 and 2853, four apart, show the default names Pad 0 and Pad 4. Item 2857 shows
    // whatever name the diary keeps at index 8.
    EXPECT_EQ(drawer->ItemText(2849), "Pad 0");
    EXPECT_EQ(drawer->ItemText(2853), "Pad 4");
    auto db = Open();
    ASSERT_TRUE(db->ReadScratchPads());
    EXPECT_EQ(drawer->ItemText(2857).toStdString(), db->scratch_pads.Name(8));

    drawer->OnSlot(1);
    EXPECT_TRUE(Text()->isVisible());
    EXPECT_EQ(Text()->windowTitle(), "Scratch Pad - Pad 0");
    EXPECT_TRUE(Text()->TextEdit()->isEnabled());
    EXPECT_FALSE(Text()->Item(2)->isEnabled()); // "Choose File" only for slots 6 to 9
    Text()->NameEdit()->setText("Shopping");
    QTest::keyClicks(Text()->TextEdit(), "milk");
    QTest::keyClick(Text()->TextEdit(), Qt::Key_Return);
    QTest::keyClicks(Text()->TextEdit(), "bread");
    // Leaving slot 1 saves it: the typed Return is stored as a single LF, and the new name goes
    // into the diary.
    drawer->OnSlot(2); // saves slot 1
    EXPECT_EQ(ReadBytes(PadFileOf(1)), "milk\nbread");
    ASSERT_TRUE(db->ReadScratchPads());
    EXPECT_EQ(db->scratch_pads.Name(0), "Shopping");

    drawer->OnCopy(1);
    EXPECT_EQ(QApplication::clipboard()->text(), "milk\nbread");

    // A slot without a file cannot be typed into, but may choose one.
    drawer->OnSlot(7);
    EXPECT_FALSE(Text()->TextEdit()->isEnabled());
    EXPECT_TRUE(Text()->Item(2)->isEnabled());
    Text()->Command(1); // "Close" saves and hides
    EXPECT_FALSE(Text()->isVisible());
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(drawer), ::testing::IsEmpty());
    Text()->show();
    EXPECT_THAT(AccessibilityAudit::UnnamedControls(Text()), ::testing::IsEmpty());
}

TEST_F(ScratchPadTest, AFileLongerThanThePadHoldsIsShownReadOnlyAndNeverCut)
{
    // The text is built past 20000 bytes, one numbered line at a time. It is longer than the
    // editor takes, so only its first kEditorLimit characters are shown.
    const std::string chosen = folder + "/long.txt";
    std::string longText;
    for (int i = 0; longText.size() < 20000; ++i) {
        longText += "line " + std::to_string(i) + "\n";
    }
    WriteBytes(chosen, longText);
    FileDialog::QueueChoice(QString::fromStdString(chosen));
    drawer->OnSlot(6);
    Text()->NameEdit()->setText("Notes");
    Text()->Command(CQuillaDlgScratchPadText::kIdChooseFile);
    EXPECT_EQ(Text()->FilePath().toStdString(), chosen);
    EXPECT_TRUE(Text()->TextEdit()->isReadOnly());
    EXPECT_EQ(Text()->TextEdit()->toPlainText().size(), PadFile::kEditorLimit);
    EXPECT_TRUE(Text()->Item(CQuillaDlgScratchPadText::kNoteId)->isVisibleTo(Text()));
    // After Close, leaving slot 6 and coming back would save it if anything did. The file must
    // still hold every original byte.
    Text()->Command(1);
    drawer->OnSlot(6);
    drawer->OnSlot(1);
    EXPECT_EQ(ReadBytes(chosen), longText);
    auto db = Open();
    ASSERT_TRUE(db->ReadScratchPads());
    EXPECT_EQ(db->scratch_pads.Path(5), chosen);
    EXPECT_EQ(db->scratch_pads.Name(5), "Notes");
}

TEST_F(ScratchPadTest, ChoosingAFileNeverWritesTheOldTextIntoIt)
{
    const std::string first = folder + "/first.txt";
    const std::string second = folder + "/second.txt";
    WriteBytes(first, "first file");
    WriteBytes(second, "second file");
    FileDialog::QueueChoice(QString::fromStdString(first));
    drawer->OnSlot(8);
    Text()->Command(CQuillaDlgScratchPadText::kIdChooseFile);
    EXPECT_EQ(Text()->TextEdit()->toPlainText(), "first file");
    Text()->TextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Text()->TextEdit(), " edited");
    FileDialog::QueueChoice(QString::fromStdString(second));
    // Choosing a second file saves the edited text into the first file, loads the second
    // unchanged, and writes nothing of the old text into the second.
    Text()->Command(CQuillaDlgScratchPadText::kIdChooseFile);
    EXPECT_EQ(ReadBytes(second), "second file");
    EXPECT_EQ(Text()->TextEdit()->toPlainText(), "second file");
    EXPECT_EQ(ReadBytes(first), "first file edited");
}

TEST_F(ScratchPadTest, APadReadFromOneDiaryIsNotSavedIntoAnother)
{
    drawer->OnSlot(2);
    QTest::keyClicks(Text()->TextEdit(), "private");
    const std::string otherIndex = folder + "/Other.qli";
    UseDiary(otherIndex);
    // The text was typed in the first diary, but another diary is selected before Close. The other
    // diary must not receive it.
    Text()->Command(1);
    EXPECT_FALSE(FileExists(folder + "/Other/Other.ql1") &&
                 ReadBytes(folder + "/Other/Other.ql1") == "private");
    UseDiary(indexPath);
    // Back in the first diary, slot 2's file is still empty, so the text was not saved there
    // either.
    EXPECT_EQ(ReadBytes(PadFileOf(2)), "");
}

TEST(PadFile, FilesLoadAndSaveBackByteForByte)
{
    const std::string dir = ::testing::TempDir();
    // A case is editable only if its bytes can be shown and saved back exactly. Zero bytes, a lone
    // CR, mixed line endings and text longer than kEditorLimit are not. Save must return editable,
    // the note must be empty exactly when the text is editable, and the file must end as it began
    // in either case.
    const struct
    {
        const char* name;
        std::string bytes;
        bool editable;
    } cases[] = {
        {"plain", "one\ntwo", true},
        {"utf-8", "caf\xc3\xa9 \xe2\x82\xac", true},
        {"windows-1252", "caf\xe9 \x80", true},
        {"windows-1252 ending in what UTF-8 would begin a sequence with", "caf\xe9", true},
        {"CR LF lines", "one\r\ntwo\r\n", true},
        {"a zero byte", std::string("a\0b", 3), false},
        {"a lone CR", "one\rtwo", false},
        {"LF and CR LF lines", "\none\r\ntwo\r\n", false},
        {"just fits", std::string(PadFile::kEditorLimit, 'x'), true},
        {"one too many", std::string(PadFile::kEditorLimit + 1, 'x'), false},
        {"much too long", std::string(200000, 'y'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the array gives each case its own file name.
        const std::string path = dir + "/pad-" + std::to_string(&c - cases) + ".txt";
        WriteBytes(path, c.bytes);
        const PadFile::Contents loaded = PadFile::Load(QString::fromStdString(path));
        ASSERT_TRUE(loaded.opened) << loaded.error.toStdString();
        EXPECT_EQ(loaded.editable, c.editable);
        EXPECT_EQ(loaded.note.isEmpty(), c.editable);
        EXPECT_LE(loaded.text.size(), PadFile::kEditorLimit);
        QString error;
        EXPECT_EQ(PadFile::Save(QString::fromStdString(path), loaded.text, loaded, error),
                  c.editable);
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    // A missing file is made, empty.
    const QString fresh = QString::fromStdString(dir + "/fresh.txt");
    const PadFile::Contents made = PadFile::Load(fresh);
    EXPECT_TRUE(made.opened && made.editable && made.text.isEmpty());
    EXPECT_TRUE(QFile::exists(fresh));
    // The new file must have mode 0600.
    EXPECT_EQ(FileMode(fresh.toStdString()), 0600u); // private, whatever the umask

    // A pipe in place of a pad file is not opened (it would wait for a writer for ever).
    const std::string pipe = dir + "/pipe.txt";
    // A FIFO stands in for the pad file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const PadFile::Contents piped = PadFile::Load(QString::fromStdString(pipe));
    EXPECT_FALSE(piped.opened);
    EXPECT_EQ(piped.error, "It is not a regular file.");
    ::unlink(pipe.c_str());
}
