/*
 * Sets up a diary test in which the session has the test diary selected, the platform, modal and
 * storage seams are on, and the new-password prompt and the entry editor are answered by the test.
 * SetUp installs two callbacks that read the fixture's fields: promptPassword decides the prompt's
 * answer, and the scripts queue drives each editor run in first-in, first-out order. A test must
 * queue a script with NextEditor before issuing the page command that opens the editor, and
 * TearDown fails the test if any queued script was never used. The remaining helpers write
 * entries, shortcut texts and configuration through a fresh database handle and read back list
 * rows, message texts and the viewer's type text.
 */
#include "EntriesTest.h"

#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPSView.h"
#include "modulekit/ShellServices.h"
#include "platform/MessageBox.h"
#include "richtext/PictureFormat.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

using quilla::platform::MessageBox;

// The loop reads shown[i] for every index of pixels, so shown needs at least as many elements as
// pixels. The result is the document converted to RTF and returned as a std::string.
std::string TextWithPictures(const QString& words, const std::vector<QSize>& pixels,
                             const std::vector<QSizeF>& shown)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(words);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        QImage image(pixels[i], QImage::Format_RGB32);
        // Each picture gets a hue 90 degrees past the one before it: picture 0 gets hue 0, picture
        // 1 gets 90, and picture 4 wraps back to 0.
        image.fill(QColor::fromHsv(static_cast<int>(i) * 90 % 360, 200, 220));
        // A QRect's right and bottom edges lie one pixel inside its size, so shrinking by one
        // keeps the frame on the image. The temporary painter is destroyed at the end of the
        // statement, which ends painting before the save.
        QPainter(&image).drawRect(image.rect().adjusted(0, 0, -1, -1));
        quilla::richtext::EmbeddedPicture picture;
        QBuffer buffer(&picture.bytes);
        buffer.open(QIODevice::WriteOnly);
        // The buffer writes straight into picture.bytes, so the PNG data lands in the picture that
        // Insert then receives.
        image.save(&buffer, "PNG");
        picture.pixels = pixels[i];
        picture.shown = shown[i];
        quilla::richtext::PictureFormat::Insert(cursor, picture);
    }
    cursor.insertText(QStringLiteral("The end."));
    return quilla::richtext::ToRtf(document).toStdString();
}

std::int64_t Day(int days, int hour)
{
    // The days value may be negative, and the hour is on the local clock. For example, Day(1, 9)
    // is 09:00 on the day after Day(0).
    return QDateTime(QDate(2026, 3, 10).addDays(days), QTime(hour, 0)).toSecsSinceEpoch();
}

void EntriesTest::SetUp()
{
    // The base SetUp runs first because indexPath and folder, which the session and ProgramFolder
    // read below, come from it.
    DiaryTest::SetUp();
    platform = std::make_unique<quilla::platform::PlatformTestMode>();
    ModalRunner::SetSeamEnabled(true);
    // The seam is cleared so that modal results queued by an earlier test cannot answer this
    // test's dialogs.
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(&reporter);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    session.MarkOpened();
    app::ProgramFolder = QString::fromStdString(folder);
    ShellServices::SetNewPasswordPrompt(
        [this](QWidget*, DiarySession&) -> std::optional<NewDiaryPassword> {
            // promptRuns counts every prompt, including the declined ones. An empty promptPassword
            // makes the prompt return nothing, so a test can refuse to give a password.
            ++promptRuns;
            if (promptPassword.isEmpty()) {
                return std::nullopt;
            }
            return NewDiaryPassword{
                promptPassword, {QStringLiteral("Pet?"), {}, {}}, {QStringLiteral("Rex"), {}, {}}};
        });
    // scripts.front() is copied into script and save before erase, because erase destroys the
    // element that a reference would point to.
    CQuillaDlgDiary::SetEditorRunner([this](CQuillaPDAvari& editor) {
        ++editorRuns;
        if (scripts.empty()) {
            // An editor that opens with no queued script is rejected, so the page goes on as if
            // the user had closed it.
            ADD_FAILURE() << "an editor opened that the test did not expect";
            return static_cast<int>(QDialog::Rejected);
        }
        auto [script, save] = scripts.front();
        scripts.erase(scripts.begin());
        editor.show();
        script(editor);
        if (save) {
            editor.accept();
        } else {
            editor.Discard();
        }
        // The returned value is the dialog's own result after the script and the accept or Discard
        // call, so an accept that the editor refuses comes back as Rejected.
        return editor.result();
    });
}

void EntriesTest::TearDown()
{
    // Scripts still queued here mean that a page command the test expected to open an editor did
    // not open it.
    EXPECT_TRUE(scripts.empty()) << "an editor the test expected did not open";
    // The teardown steps undo each SetUp step, so no callback, seam or default reporter from this
    // test outlives its fixture.
    CQuillaDlgDiary::SetEditorRunner({});
    ShellServices::Clear();
    ModalRunner::SetSeamEnabled(false);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(nullptr);
    session.Deselect();
    app::ProgramFolder.clear();
    platform.reset();
    DiaryTest::TearDown();
}

std::unique_ptr<CQuillaDlgDiary> EntriesTest::MakePage()
{
    auto page = std::make_unique<CQuillaDlgDiary>(session);
    page->show();
    // The page is built and shown first. After that, the session is closed or marked opened again,
    // depending on whether the diary still lacks a password.
    if (session.NeedsPassword()) {
        session.Close(); // selected without a password: shown, never opened
    } else {
        session.MarkOpened();
    }
    return page;
}

void EntriesTest::SetShortcutText(int k, const std::string& text)
{
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    // k counts from 1 and the configuration counts from 0, so SetShortcutText(2, ...) writes slot
    // 1.
    db->config.SetShortcutText(k - 1, text);
    ASSERT_TRUE(db->WriteConfig());
    // The new text goes through the file, so the session has to reload its names to see it.
    session.LoadNames();
}

void EntriesTest::NextEditor(std::function<void(CQuillaPDAvari&)> script, bool save)
{
    // The scripts are used in the order they are queued, one for each editor run.
    scripts.emplace_back(std::move(script), save);
}

void EntriesTest::Add(std::int64_t date, const std::string& description,
                      const std::string& mainText, const std::array<std::string, 5>& extras,
                      bool voice)
{
    auto db = Open();
    // The record is cleared first so that fields of an earlier entry in the same handle are not
    // stored again.
    db->ClearEntry();
    db->entry.SetPassword("secret");
    db->entry.SetDateTime(date);
    db->entry.SetDescription(description);
    // Text 0 is the main text. The five extras go to texts 1 to 5.
    db->SetEntryText(0, mainText);
    for (int i = 0; i < 5; ++i) {
        db->SetEntryText(i + 1, extras[static_cast<std::size_t>(i)]);
    }
    if (voice) {
        db->entry.SetHasVoice(true);
        db->keep_voice = true;
    }
    ASSERT_TRUE(db->AddEntry());
    // The entries are sorted after each addition, so stored positions follow the dates and not the
    // order of the Add calls.
    ASSERT_TRUE(db->SortEntries());
}

QStringList EntriesTest::Descriptions(const CQuillaDlgDiary& page)
{
    QStringList rows;
    for (int r = 0; r < page.List()->GetRowCount(); ++r) {
        // Column 2 holds each row's description.
        rows << page.List()->GetCellText(r, 2);
    }
    return rows;
}

QStringList EntriesTest::Messages()
{
    QStringList texts;
    // MessageBox::Shown lists the boxes recorded by the message box seam. Tests clear that seam
    // when they need only the messages of one step.
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

QString EntriesTest::TypeText(const CQuillaDlgDiary& page)
{
    return page.Viewer()->DiaryPage()->TypeSelector()->itemText(0);
}
