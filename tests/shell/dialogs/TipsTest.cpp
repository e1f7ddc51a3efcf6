/*
 * Tests the tips file reader and the tips window. The reader tests write TIPS.TXT into the
 * fixture's folder, open it with TipsFile, seek to a byte offset and pull tips with Next. They
 * check that lines beginning with ';', a space or a tab are skipped along with blank lines, that
 * reading wraps back to the first tip, that long lines come out in pieces of 999 characters, and
 * that non-UTF-8 text reads as Windows-1252. The window tests build CQuillaDlgTips objects and
 * check, through SettingsStore, that the file position, the file's time stamp and the startup box
 * carry over from one window to the next.
 */
#include "DialogTest.h"
#include "platform/SettingsStore.h"
#include "shell/dialogs/CQuillaDlgTips.h"
#include "shell/dialogs/TipsFile.h"

#include <QFile>
#include <QTest>

using quilla::platform::SettingsStore;

namespace {

class TipsTest : public DialogTest
{
protected:
    // The window tests rely on CQuillaDlgTips finding its file at this same path, because they
    // write it only through WriteTips.
    QString TipsPath() const
    {
        return QString::fromStdString(folder) + QStringLiteral("/TIPS.TXT");
    }
    // Both the reader tests and the window tests use this to replace the tips file's bytes.
    void WriteTips(const std::string& text) const { WriteBytes(TipsPath().toStdString(), text); }
    // Moves the file's modification time, as an edit would.
    void Touch(int secondsLater) const
    {
        // QFile::setFileTime needs an open file, so ReadWrite is asked for. The shift is in whole
        // seconds because TimeStampOf keeps only seconds, and a smaller change might not show in
        // the stored stamp.
        QFile file(TipsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime stamp = file.fileTime(QFileDevice::FileModificationTime);
        ASSERT_TRUE(
            file.setFileTime(stamp.addSecs(secondsLater), QFileDevice::FileModificationTime));
    }
    // The tips a run of windows shows, one window per run as at each start.
    QStringList Runs(int count) const
    {
        // Each window is destroyed at the end of its iteration. The next window then starts from
        // the position left in the settings, which is why consecutive windows show consecutive
        // tips.
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            CQuillaDlgTips tips;
            shown << tips.TipText();
        }
        return shown;
    }
    // A NoTip result counts as a failure, but the loop goes on. NoTip leaves its argument
    // untouched, so an empty string is appended in that place.
    static QStringList ReadAll(TipsFile& file, int count)
    {
        QStringList tips;
        for (int i = 0; i < count; ++i) {
            QString tip;
            EXPECT_EQ(file.Next(tip), TipsFile::Result::Tip);
            tips << tip;
        }
        return tips;
    }
};

} // namespace

// Trace: the ';' line and the blank line are skipped, then "First tip". The tab-led line and the
// space-led CRLF line are comments. "Second tip" loses its CR. ";last" is a comment, the end of
// the file comes, and the third read wraps to "First tip".
TEST_F(TipsTest, File_CommentsAndBlankLinesAreSkippedAndReadingWraps)
{
    WriteTips("; comment\n\nFirst tip\n\tindented comment\n comment\r\nSecond tip\r\n;last\n");
    TipsFile file;
    ASSERT_TRUE(file.Open(TipsPath()));
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(ReadAll(file, 3),
              (QStringList{QStringLiteral("First tip"), QStringLiteral("Second tip"),
                           QStringLiteral("First tip")}));
}

// Three files without a tip: comments only, with the last line lacking a newline; an empty file;
// and newlines only. Each gives NoTip instead of wrapping round forever. Seeking to 1000, past the
// end of all three, succeeds and behaves the same way.
TEST_F(TipsTest, File_OnlyCommentsOrEmpty_GivesNoTipAndEnds)
{
    for (const std::string& text :
         {std::string("; one\n\n  two\n\tthree"), std::string(), std::string("\n\n\n")}) {
        WriteTips(text);
        TipsFile file;
        ASSERT_TRUE(file.Open(TipsPath()));
        for (const qint64 start : {qint64{0}, qint64{1000}}) {
            ASSERT_TRUE(file.Seek(start));
            QString tip = QStringLiteral("untouched");
            EXPECT_EQ(file.Next(tip), TipsFile::Result::NoTip);
            EXPECT_EQ(tip, QStringLiteral("untouched"));
        }
    }
}

TEST_F(TipsTest, File_LineOf2500Characters_IsReadAsThreeTips)
{
    // 999 + 999 + 502 = 2500 characters, so the pieces break exactly at the letter changes. The
    // fourth read shows that splitting does not swallow the following line.
    const std::string line = std::string(999, 'a') + std::string(999, 'b') + std::string(502, 'c');
    WriteTips(line + "\nNext\n");
    TipsFile file;
    ASSERT_TRUE(file.Open(TipsPath()));
    ASSERT_TRUE(file.Seek(0));
    const QStringList tips = ReadAll(file, 4);
    EXPECT_EQ(tips[0], QString(999, QLatin1Char('a')));
    EXPECT_EQ(tips[1], QString(999, QLatin1Char('b')));
    EXPECT_EQ(tips[2], QString(502, QLatin1Char('c')));
    EXPECT_EQ(tips[3], QStringLiteral("Next"));
}

TEST_F(TipsTest, File_PiecesCountCharactersAndALongCommentStaysAComment)
{
    // 999 two-byte characters then one more: the piece breaks between characters, not bytes.
    std::string accented;
    // 1000 characters take 2000 bytes. The first piece holds 999 characters (1998 bytes), and the
    // second piece holds the one character left over.
    for (int i = 0; i < 1000; ++i) {
        accented += "\xC3\xA9"; // é
    }
    // The comment line has 1502 characters, longer than one piece, yet none of its later pieces
    // come out as a tip. The first tip read is therefore the accented line.
    WriteTips("; " + std::string(1500, 'x') + "\n" + accented + "\n");
    TipsFile file;
    ASSERT_TRUE(file.Open(TipsPath()));
    ASSERT_TRUE(file.Seek(0));
    const QStringList tips = ReadAll(file, 2);
    EXPECT_EQ(tips[0], QString(999, QChar(0xE9)));
    EXPECT_EQ(tips[1], QString(QChar(0xE9)));
}

TEST_F(TipsTest, File_Windows1252Text_IsReadAsSuch)
{
    WriteTips("Caf\xE9 \x80 5\n");
    TipsFile file;
    ASSERT_TRUE(file.Open(TipsPath()));
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(ReadAll(file, 1), QStringList{QStringLiteral("Café € 5")});
    // The last character of a line keeps its place, though UTF-8 would begin a sequence with it.
    WriteTips("Caf\xE9\n");
    // The same TipsFile object is opened again on the rewritten file.
    ASSERT_TRUE(file.Open(TipsPath()));
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(ReadAll(file, 1), QStringList{QStringLiteral("Café")});

    // Bytes that UTF-8 would take as continuations count as characters of their own: a long
    // Windows-1252 line is read in pieces too, not whole into memory.
    WriteTips("x" + std::string(2500, '\xA0') + "\n");
    ASSERT_TRUE(file.Open(TipsPath()));
    ASSERT_TRUE(file.Seek(0));
    // 'x' plus 998 characters fills the first 999-character piece. After that come 999 more, and
    // then the remaining 503 (998 + 999 + 503 = 2500).
    const QStringList pieces = ReadAll(file, 3);
    EXPECT_EQ(pieces[0], QLatin1Char('x') + QString(998, QChar(0xA0)));
    EXPECT_EQ(pieces[1], QString(999, QChar(0xA0)));
    EXPECT_EQ(pieces[2], QString(503, QChar(0xA0)));
}

// The comment line and the blank line are skipped. The fourth window wraps round to "One".
TEST_F(TipsTest, Window_ShowsTheFollowingTipAtEachStart)
{
    WriteTips("; tips\nOne\nTwo\n\nThree\n");
    EXPECT_EQ(Runs(4), (QStringList{QStringLiteral("One"), QStringLiteral("Two"),
                                    QStringLiteral("Three"), QStringLiteral("One")}));
    // Flush makes the values the windows stored readable here. After the fourth window the stored
    // position is not back at 0.
    SettingsStore::Flush();
    EXPECT_GT(SettingsStore::ReadSettingInt(QStringLiteral("TipsFilePos")), 0);
}

// Next Tip moves within the same window, which stays open, and it wraps after the last tip.
TEST_F(TipsTest, Window_NextTipShowsTheFollowingOne)
{
    WriteTips("One\nTwo\n");
    CQuillaDlgTips tips;
    tips.show();
    EXPECT_TRUE(tips.Item(CQuillaDlgTips::kNextTip)->isEnabled());
    tips.Command(CQuillaDlgTips::kNextTip);
    EXPECT_EQ(tips.TipText(), QStringLiteral("Two"));
    EXPECT_TRUE(tips.isVisible());
    tips.Command(CQuillaDlgTips::kNextTip);
    EXPECT_EQ(tips.TipText(), QStringLiteral("One"));
}

// Moving the modification time 60 seconds makes it differ from the stored stamp. The next window
// therefore starts again at "One", and it stores the new stamp. The following window continues
// with "Two", which shows that the position was kept again.
TEST_F(TipsTest, Window_ChangedFileStartsAgainAtItsFirstTip)
{
    WriteTips("One\nTwo\nThree\n");
    EXPECT_EQ(Runs(2), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    Touch(60);
    EXPECT_EQ(Runs(1), QStringList{QStringLiteral("One")});
    const QString stamp = SettingsStore::ReadSettingString(QStringLiteral("TipsTimeStamp"));
    EXPECT_EQ(stamp, TipsFile::TimeStampOf(QFileInfo(TipsPath()).lastModified()));
    EXPECT_EQ(Runs(1), QStringList{QStringLiteral("Two")});
}

// The expected form is weekday, month, zero-padded day, time and year, separated by single spaces.
TEST_F(TipsTest, TimeStamp_HasTheFormOfCtime)
{
    const QDateTime when(QDate(1980, 1, 2), QTime(2, 3, 55));
    EXPECT_EQ(TipsFile::TimeStampOf(when), QStringLiteral("Wed Jan 02 02:03:55 1980"));
}

// No tips file is written here. The window reports this, disables Next Tip and shows its title
// instead of a tip.
TEST_F(TipsTest, Window_MissingFile_SaysSoAndHasNoNextTip)
{
    CQuillaDlgTips tips;
    tips.show();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The TIPS.TXT file does not exist!")});
    EXPECT_FALSE(tips.HasFile());
    EXPECT_FALSE(tips.Item(CQuillaDlgTips::kNextTip)->isEnabled());
    EXPECT_EQ(tips.TipText(), QStringLiteral("Quilla Suite Tips"));
}

// The stamp is made to match the file so that the stored position is used. The negative position
// is then reported as corruption.
TEST_F(TipsTest, Window_NegativeStoredPosition_IsACorruptFile)
{
    WriteTips("One\n");
    SettingsStore::WriteSettingString(QStringLiteral("TipsTimeStamp"),
                                      TipsFile::TimeStampOf(QFileInfo(TipsPath()).lastModified()));
    SettingsStore::WriteSettingInt(QStringLiteral("TipsFilePos"), -5);
    CQuillaDlgTips tips;
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The TIPS.TXT file is corrupt!")});
}

// TipsStartup reads 0 after Escape, because Escape does not store the box. Close stores the
// unchecked box as 1, and a later window reads that as not showing at startup.
TEST_F(TipsTest, Window_CloseStoresTheBoxButEscapeDoesNot)
{
    WriteTips("One\n");
    {
        CQuillaDlgTips tips;
        EXPECT_TRUE(tips.ShowAtStartup());
        tips.show();
        EXPECT_TRUE(tips.IsChecked(CQuillaDlgTips::kShowOnStartup));
        tips.SetChecked(CQuillaDlgTips::kShowOnStartup, false);
        QTest::keyClick(&tips, Qt::Key_Escape);
        EXPECT_FALSE(tips.isVisible());
        EXPECT_EQ(tips.TipText(), QStringLiteral("One")); // Escape is not "Next Tip"
    }
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("TipsStartup")), 0);
    {
        CQuillaDlgTips tips;
        tips.show();
        tips.SetChecked(CQuillaDlgTips::kShowOnStartup, false);
        tips.Command(CQuillaDlgTips::kClose);
        // Close ends the dialog as accepted, unlike Escape.
        EXPECT_EQ(tips.result(), QDialog::Accepted);
    }
    EXPECT_EQ(SettingsStore::ReadSettingInt(QStringLiteral("TipsStartup")), 1);
    CQuillaDlgTips next;
    EXPECT_FALSE(next.ShowAtStartup());
}

// The loop stops at the first repeated tip, which is the wrap back to the start, or at NoTip, so
// it covers one pass of the shipped file. A tip repeated within the file would end the count
// early.
TEST_F(TipsTest, ShippedTipsFile_HasManyShortTips)
{
    TipsFile file;
    ASSERT_TRUE(file.Open(QStringLiteral(QUILLA_TIPS_SOURCE)));
    ASSERT_TRUE(file.Seek(0));
    QStringList tips;
    QString tip;
    while (file.Next(tip) == TipsFile::Result::Tip && !tips.contains(tip)) {
        tips << tip;
    }
    EXPECT_GE(tips.size(), 30);
    for (const QString& t : tips) {
        EXPECT_LE(t.size(), 240) << t.toStdString(); // fits the tip window
    }
}
