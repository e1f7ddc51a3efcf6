/*
 * Widget tests of the window that creates a new diary, run on the fixture's temporary folder under
 * a test platform that records message boxes and file dialogs and answers them from queues. Create
 * drives one window through folder, template, name and OK. The Put helpers patch a copy of the
 * default configuration, so each template's written Travel.qlc can be compared with it byte for
 * byte. The other tests check each refusal by the single message shown and the folder left
 * unchanged, and they also check the window's starting state, the folder choice and the name
 * field.
 */
#include "DiaryFixture.h"
#include "dialogkit/ModalRunner.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "tools/CQuillaDlgNewDiary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTest>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace quilla::platform;
using Kind = DiaryTemplates::Kind;

namespace {

class NewDiaryTest : public DiaryTest
{
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The test platform is made first and reset last, around the default reporter.
        platform = std::make_unique<PlatformTestMode>();
        StorageReporter::SetDefault(&reporter);
    }
    void TearDown() override
    {
        StorageReporter::SetDefault(nullptr);
        platform.reset();
        DiaryTest::TearDown();
    }

    // Runs the window on the test's folder with the name and template; true when it closed
    // with OK (its results are then in path, offset and diaryName).
    bool Create(const QString& name, Kind kind)
    {
        CQuillaDlgNewDiary window;
        window.show();
        window.SetFolder(QString::fromStdString(folder));
        window.SelectTemplate(kind);
        window.SetItemText(CQuillaDlgNewDiary::kNameEdit, name);
        // Command with kIdOK runs the OK path. Path, offset and diaryName are read whether or not
        // the window accepted.
        window.Command(CQuillaDlgNewDiary::kIdOK);
        path = window.IndexPath();
        offset = window.ExtensionOffset();
        diaryName = window.DiaryName();
        return window.result() == QDialog::Accepted;
    }

    // This is meaningful only after Create with the name "Travel", because diaryDir is that
    // diary's folder.
    std::string ConfigBytes() const { return ReadBytes(diaryDir + "/Travel.qlc"); }

    static std::string Defaults()
    {
        DiaryConfig config;
        config.ApplyDefaults();
        // The image has DiaryConfig::kSize bytes, the full size that each written configuration is
        // compared against.
        return std::string(reinterpret_cast<const char*>(config.data()), DiaryConfig::kSize);
    }
    static void Put(std::string& bytes, std::size_t offset, std::uint8_t value)
    {
        bytes[offset] = static_cast<char>(value);
    }
    static void PutName(std::string& bytes, std::size_t offset, const char* name)
    {
        // The 15-byte field is zeroed first, so a shorter name leaves none of the default's bytes
        // behind. Every name used here is 14 bytes or fewer, so each field keeps at least one
        // zero.
        std::memset(bytes.data() + offset, 0, 15);
        std::memcpy(bytes.data() + offset, name, std::strlen(name));
    }
    static void PutInt(std::string& bytes, std::size_t offset, std::int32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            // The bytes are written little-endian: -3 becomes FD FF FF FF, and 3 becomes 03 00 00
            // 00.
            bytes[offset + static_cast<std::size_t>(i)] =
                static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
        }
    }
    static void PutNames(std::string& bytes, std::size_t offset,
                         std::initializer_list<const char*> names, int fields)
    {
        int i = 0;
        // Names go into consecutive 15-byte slots, and the remaining slots up to `fields` are
        // blanked. For example, five names starting at 183 cover bytes 183 to 257.
        for (const char* name : names) {
            PutName(bytes, offset + 15 * static_cast<std::size_t>(i++), name);
        }
        for (; i < fields; ++i) {
            PutName(bytes, offset + 15 * static_cast<std::size_t>(i), "");
        }
    }
    static QStringList Messages()
    {
        QStringList texts;
        // The texts come back in the order the boxes were shown, covering every box since the last
        // ClearSeam.
        for (const auto& shown : MessageBox::Shown()) {
            texts << shown.text;
        }
        return texts;
    }

    std::unique_ptr<PlatformTestMode> platform;
    QString path;
    std::uint16_t offset = 0;
    QString diaryName;
};

} // namespace

TEST_F(NewDiaryTest, Travel_GivesIndexPathOffsetAndFolderWithItsConfiguration)
{
    ASSERT_TRUE(Create(QStringLiteral("Travel"), Kind::Advanced));
    EXPECT_EQ(path, QString::fromStdString(indexPath));
    // Worked example: a folder path of 23 characters gives an offset of 23 + 7 + 1 = 31, which is
    // the index just past "/Travel.", where the 'q' of "qli" stands.
    EXPECT_EQ(offset, folder.size() + std::strlen("/Travel") + 1);
    EXPECT_EQ(path.toStdString()[offset], 'q');
    EXPECT_EQ(diaryName, QStringLiteral("Travel"));
    EXPECT_TRUE(FileExists(indexPath));
    // The index file is created and left empty.
    EXPECT_EQ(ReadBytes(indexPath), "");
    // Advanced keeps every default.
    EXPECT_EQ(ConfigBytes(), Defaults());
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(NewDiaryTest, Minimal_SwitchesOffFatigueDreamAndBothYesNoParameters)
{
    ASSERT_TRUE(Create(QStringLiteral("Travel"), Kind::Minimal));
    std::string expected = Defaults();
    // Four enable bytes are cleared, and the rest of the image must stay at its defaults.
    for (const std::size_t enable : {106u, 167u, 334u, 350u}) {
        Put(expected, enable, 0);
    }
    const std::string written = ConfigBytes();
    EXPECT_EQ(written, expected);
    // Mood, shape, temperature, weight and weather stay on.
    for (const std::size_t enable : {0u, 258u, 366u, 398u, 828u}) {
        EXPECT_EQ(written[enable], 1) << enable;
    }
}

TEST_F(NewDiaryTest, Training_WritesTheRunnersParameters)
{
    ASSERT_TRUE(Create(QStringLiteral("Travel"), Kind::Training));
    std::string expected = Defaults();
    // Each edit writes over the defaults image; any byte not named here has to match the default.
    Put(expected, 167, 1);
    PutName(expected, 168, "Stress level");
    PutNames(expected, 183, {"Extreme", "High", "Neutral", "Low", "Very low"}, 5);
    PutName(expected, 259, "Health");
    Put(expected, 334, 0);
    Put(expected, 366, 1);
    PutName(expected, 367, "Distance");
    Put(expected, 382, 1);
    PutName(expected, 383, "Time");
    Put(expected, 432, 1);
    PutName(expected, 433, "Performance");
    PutInt(expected, 448, -3);
    PutInt(expected, 452, 3);
    PutNames(expected, 456,
             {"Very poor", "Poor", "Slugish", "Day off", "Good", "Very good", "Excellent"}, 7);
    Put(expected, 904, 1);
    PutName(expected, 905, "n-Time/Day");
    // Before each later list, the byte holds the number of names given (8, 8 and 5), while the
    // lists are blanked up to 9 slots.
    Put(expected, 920, 8);
    PutNames(expected, 921,
             {"Day off", "Dawn", "E-Morn.", "L-Morn.", "Mid-day", "E-A/noon", "L-A/noon", "Night"},
             9);
    Put(expected, 1056, 1);
    PutName(expected, 1057, "Run type");
    Put(expected, 1072, 8);
    PutNames(
        expected, 1073,
        {"Day off", "Junk", "Long Miles", "Mountains", "Sprints", "Marath. Train", "Race", "Walk"},
        9);
    Put(expected, 1208, 1);
    PutName(expected, 1209, "Other exercise");
    Put(expected, 1224, 5);
    PutNames(expected, 1225, {"Day off", "Walk", "Hike", "Gym", "Other"}, 9);

    const std::string written = ConfigBytes();
    ASSERT_EQ(written.size(), expected.size());
    // The comparison goes byte by byte, so a failure names the first offset that differs.
    for (std::size_t i = 0; i < written.size(); ++i) {
        ASSERT_EQ(written[i], expected[i]) << "byte " << i;
    }
}

TEST_F(NewDiaryTest, NameNotTyped_WarnsAndCreatesNothing)
{
    // The three names tried are the placeholder, an empty string and one made only of spaces.
    for (const QString& name :
         {CQuillaDlgNewDiary::PlaceholderName(), QString(), QStringLiteral("   ")}) {
        // ClearSeam runs before each attempt, so Messages holds only that attempt's boxes.
        MessageBox::ClearSeam();
        EXPECT_FALSE(Create(name, Kind::Minimal));
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("You must type in a diary name!")});
    }
    // Snapshot sees only regular files, so the folder listing below also checks that no empty
    // folder was made.
    EXPECT_TRUE(Snapshot(folder).empty());
    EXPECT_TRUE(QDir(QString::fromStdString(folder))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
}

TEST_F(NewDiaryTest, NameThatIsAPath_IsRefused)
{
    for (const char* name : {"../Escape", "a/b", ".", ".."}) {
        MessageBox::ClearSeam();
        EXPECT_FALSE(Create(QString::fromLatin1(name), Kind::Minimal)) << name;
        // Each name gives exactly one message.
        EXPECT_EQ(Messages().size(), 1) << name;
    }
    EXPECT_TRUE(QDir(QString::fromStdString(folder))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
}

TEST_F(NewDiaryTest, ExistingDiaryWithEntries_IsNeverOverwritten)
{
    // AddEntry makes the diary with one entry, and the edited caption gives bytes that the
    // Training template would change.
    AddEntry(1'700'000'000, "secret", "Day one");
    {
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetCaption(DiaryConfig::Shape, "My shape");
        ASSERT_TRUE(db->WriteConfig());
    }
    const auto files = Snapshot(folder);
    EXPECT_FALSE(Create(QStringLiteral("Travel"), Kind::Training));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().contains(QStringLiteral("already exists")));
    // An unchanged snapshot shows that no file was rewritten.
    EXPECT_EQ(Snapshot(folder), files);
}

TEST_F(NewDiaryTest, ExistingDiaryWithoutEntries_IsReplacedOnlyWhenTheUserAgrees)
{
    {
        // This builds a diary with an edited configuration but no entries.
        auto db = Open();
        ASSERT_TRUE(db->ReadConfig());
        db->config.SetShortcutText(0, "my own text");
        ASSERT_TRUE(db->WriteConfig());
    }
    const auto files = Snapshot(folder);
    // The answer is queued before Create, for the question the window asks about replacing the
    // diary.
    MessageBox::QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(Create(QStringLiteral("Travel"), Kind::Advanced));
    // Answering No leaves every file as it was.
    EXPECT_EQ(Snapshot(folder), files);

    MessageBox::QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(Create(QStringLiteral("Travel"), Kind::Advanced));
    EXPECT_EQ(ConfigBytes(), Defaults());
    // Shown is not cleared between the two attempts, so each attempt asked one question.
    EXPECT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(MessageBox::Shown().back().icon, MessageIcon::Question);
}

TEST_F(NewDiaryTest, Window_StartsInTheDocumentsFolderWithMinimalChosen)
{
    CQuillaDlgNewDiary window;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected folder is the Documents location when that is a folder, and the home folder
    // otherwise.
    const QString expected =
        QFileInfo(documents).isDir() ? QDir::cleanPath(documents) : QDir::homePath();
    EXPECT_EQ(window.Folder(), expected);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Create a new diary"));
    EXPECT_EQ(window.ItemText(CQuillaDlgNewDiary::kNameEdit),
              QStringLiteral("<type_in_diary_name>"));
    EXPECT_EQ(window.SelectedTemplate(), Kind::Minimal);
    EXPECT_EQ(window.ItemText(CQuillaDlgNewDiary::kDescription),
              QStringLiteral("Monitor your mood, shape, temperature, weight and weather."));
    // Choosing another row of the template list replaces the description shown.
    window.Control<QListWidget>(CQuillaDlgNewDiary::kTemplateList)->setCurrentRow(2);
    EXPECT_EQ(
        window.ItemText(CQuillaDlgNewDiary::kDescription),
        QStringLiteral("Monitor 'standard' parameters plus those specific to running athletes."));
}

TEST_F(NewDiaryTest, ChooseADirectory_TakesTheChosenFolder)
{
    CQuillaDlgNewDiary window;
    const QString before = window.Folder();
    // The first request is cancelled, so the folder must stay as it was.
    FileDialog::QueueCancel();
    window.Command(CQuillaDlgNewDiary::kChooseFolder);
    EXPECT_EQ(window.Folder(), before);
    FileDialog::QueueChoice(QString::fromStdString(folder));
    window.Command(CQuillaDlgNewDiary::kChooseFolder);
    EXPECT_EQ(window.Folder(), QString::fromStdString(folder));
    ASSERT_EQ(FileDialog::Requests().size(), 2u);
    EXPECT_EQ(FileDialog::Requests().back().request.title,
              QStringLiteral("Choose destination directory"));
    // The first dialog opened at the window's starting folder.
    EXPECT_EQ(FileDialog::Requests().front().request.initialFolder, before);
}

TEST_F(NewDiaryTest, NameField_SelectsThePlaceholderWholeSoTypingReplacesIt)
{
    CQuillaDlgNewDiary window;
    window.show();
    // The window is made active so that the clicks give the field focus events.
    QApplication::setActiveWindow(&window);
    auto* name = window.Control<QLineEdit>(CQuillaDlgNewDiary::kNameEdit);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), CQuillaDlgNewDiary::PlaceholderName());
    // A click into the field, from another control or within the field, then typing.
    for (const bool fromElsewhere : {true, false}) {
        SCOPED_TRACE(fromElsewhere);
        name->setText(CQuillaDlgNewDiary::PlaceholderName());
        if (fromElsewhere) {
            window.Item(CQuillaDlgNewDiary::kChooseFolder)->setFocus();
        }
        // The click lands near the right end, where a plain click would only place the cursor, so
        // the whole selection must come from the window.
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(name->selectedText(), CQuillaDlgNewDiary::PlaceholderName());
        // End drops the visible selection, yet the typed "Holiday" still replaces the placeholder
        // entirely.
        QTest::keyClick(name, Qt::Key_End); // the selection gone, typing still replaces it
        QTest::keyClicks(name, "Holiday");
        EXPECT_EQ(name->text(), "Holiday");
    }

    // A name the user typed is left as it is when the field gets the focus again.
    window.Item(CQuillaDlgNewDiary::kChooseFolder)->setFocus();
    // The click is at the same spot as before, but now the field holds a name the user typed.
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_TRUE(name->selectedText().isEmpty());
}

TEST_F(NewDiaryTest, NameTooLongOrFolderGone_OneMessageSaysWhy)
{
    MessageBox::ClearSeam();
    // A name of 300 characters is refused with one message.
    EXPECT_FALSE(Create(QString(300, QLatin1Char('x')), Kind::Minimal));
    EXPECT_EQ(Messages(), QStringList{CQuillaDlgNewDiary::TooLongNameMessage()});
    // A name of 251 characters is accepted and creates its diary.
    EXPECT_TRUE(Create(QString(251, QLatin1Char('y')), Kind::Minimal)) << "the longest that fits";

    // A folder that went away after it was chosen.
    const QString gone = QString::fromStdString(folder) + "/Gone";
    MessageBox::ClearSeam();
    {
        // The window is not shown; the OK path runs all the same.
        CQuillaDlgNewDiary window;
        window.SetFolder(gone);
        window.SetItemText(CQuillaDlgNewDiary::kNameEdit, "Walks");
        window.Command(CQuillaDlgNewDiary::kIdOK);
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Messages(), QStringList{CQuillaDlgNewDiary::UnwritableFolderMessage(gone)});
    // The attempt does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(NewDiaryTest, FolderWithoutWritePermission_SaysSoInsteadOfAMissingFile)
{
    // The check is skipped when running as root, since root can write into any folder.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write into any folder";
    }
    const QString locked = QString::fromStdString(folder) + "/NoPerm";
    ASSERT_TRUE(QDir().mkdir(locked));
    // The owner keeps read and search rights but loses write.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MessageBox::ClearSeam();
    CQuillaDlgNewDiary window;
    window.SetFolder(locked);
    window.SetItemText(CQuillaDlgNewDiary::kNameEdit, "Walks");
    window.Command(CQuillaDlgNewDiary::kIdOK);
    EXPECT_NE(window.result(), QDialog::Accepted);
    // This gives the same message as for a folder that is gone.
    EXPECT_EQ(Messages(), QStringList{CQuillaDlgNewDiary::UnwritableFolderMessage(locked)});
    // Write permission is given back before the final check and the fixture's cleanup.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Nothing was created inside the locked folder.
    EXPECT_TRUE(QDir(locked).isEmpty());
}
