// Pictures in the entry editor: inserted from a file, pasted and dropped, refused when damaged
// or when the diary could not hold them, resized from the context menu and by dragging, each
// change one undo step.

#include "EntriesTest.h"
#include "controls/CCustomRichEdit.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/EntryPictures.h"
#include "entries/PictureBudget.h"
#include "entries/PictureResizer.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "richtext/PictureFormat.h"
#include "richtext/RichText.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

using quilla::platform::FileDialog;
using quilla::platform::MessageBox;
using quilla::richtext::EmbeddedPicture;
using quilla::richtext::PictureFormat;

namespace {

// Makes a white image with a dark green rectangle over its middle half. For 200 x 100 the
// rectangle starts at (50, 25) and is 100 x 50, which gives the encoders real content.
QImage Drawing(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(QRect(w / 4, h / 4, w / 2, h / 2), Qt::darkGreen);
    return image;
}

// Encodes the image into memory in the given format; if saving fails, the bytes stay empty.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The pictures of a document with their positions.
std::vector<std::pair<int, EmbeddedPicture>> Pictures(const QTextDocument& document)
{
    // Walks every fragment of every block. PictureFormat::Read gives nothing for ordinary text
    // formats, so only pictures are collected, each with its fragment's position in the document.
    std::vector<std::pair<int, EmbeddedPicture>> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const auto picture = PictureFormat::Read(it.fragment().charFormat());
            if (picture) {
                found.emplace_back(it.fragment().position(), *picture);
            }
        }
    }
    return found;
}

} // namespace

class PictureEditingTest : public EntriesTest
{
protected:
    // Each test gets an editor dialog on the fixture's session. It is sized 900 x 640 so the text
    // width is fixed, and it is active with focus in its text edit so that key clicks and pastes
    // reach it.
    void SetUp() override
    {
        EntriesTest::SetUp();
        editor = std::make_unique<CQuillaPDAvari>(QStringLiteral("Create a new entry"), session);
        editor->resize(900, 640);
        editor->show();
        text = editor->DiaryPage()->TextEdit();
        pictures = editor->DiaryPage()->Pictures();
        QApplication::setActiveWindow(editor.get());
        text->setFocus();
    }
    void TearDown() override
    {
        // The editor is destroyed before the base fixture's teardown runs, since it was built on
        // that fixture's session.
        editor.reset();
        EntriesTest::TearDown();
    }
    // Writes the bytes into the fixture folder. A failed open is reported as a test failure, but
    // the path is still returned.
    QString WriteFile(const std::string& name, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString(folder + "/" + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Puts one picture into the text, after "Before ", and gives its position.
    int OnePicture(QSize size = {200, 100})
    {
        // "Before " is 7 characters, so the picture inserted after it sits at position 7, the
        // value returned.
        text->insertPlainText(QStringLiteral("Before "));
        EXPECT_TRUE(pictures->Insert(quilla::platform::PicturePreparer::FromImage(
            Drawing(size.width(), size.height()), pictures->TextWidth())));
        text->insertPlainText(QStringLiteral(" after."));
        return 7;
    }
    // A picture takes exactly one character in the document, so the range from position to
    // position + 1 selects it and nothing else.
    void SelectPicture(int position)
    {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    }

    std::unique_ptr<CQuillaPDAvari> editor;
    // Both pointers are taken from the editor's diary page in SetUp and are used only while the
    // editor exists.
    CCustomRichEdit* text = nullptr;
    EntryPictures* pictures = nullptr;
};

TEST_F(PictureEditingTest, InsertPictureAsksForAFileAndTellsWhyOneIsRefused)
{
    // Each case is written to a file and chosen in the queued file dialog; for "missing.png"
    // nothing is written at all. "broken.png" is the PNG signature followed by junk, so it opens
    // but cannot be decoded.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool inserted;
        const char* message;
    } cases[] = {
        {"photo.jpg", Encoded(Drawing(2400, 1200), "jpeg"), true, nullptr},
        {"broken.png", QByteArray("\x89PNG\r\n\x1a\nnot really"), false, "damaged"},
        {"missing.png", {}, false, "cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->clear();
        // Both seams are cleared for each case, so Requests and Shown count only this case's
        // dialog and messages.
        MessageBox::ClearSeam();
        FileDialog::ClearSeam();
        // Empty bytes mean nothing is written, so the path names a file that does not exist.
        const QString path = c.bytes.isEmpty() ? QString::fromStdString(folder + "/" + c.name)
                                               : WriteFile(c.name, c.bytes);
        FileDialog::QueueChoice(path);
        editor->DiaryPage()->Command(CQuillaPPDiary::kInsertPicture);
        ASSERT_EQ(FileDialog::Requests().size(), 1u);
        EXPECT_TRUE(FileDialog::Requests()[0].request.filter.contains(QLatin1String("*.jpg")));
        const auto found = Pictures(*text->document());
        if (c.inserted) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].second.kind, EmbeddedPicture::Kind::Jpeg);
            // The 2400 x 1200 photo is stored reduced to 1600 x 800. This keeps its 2 : 1
            // proportions, so its shown height is half its width.
            EXPECT_EQ(found[0].second.pixels, QSize(1600, 800));
            // Shown no wider than the text, in its proportions.
            EXPECT_LE(found[0].second.shown.width(), pictures->TextWidth());
            EXPECT_NEAR(found[0].second.shown.height(), found[0].second.shown.width() / 2, 0.5);
            EXPECT_TRUE(MessageBox::Shown().empty());
            // One undo takes it away again.
            text->undo();
            EXPECT_TRUE(Pictures(*text->document()).empty());
        } else {
            EXPECT_TRUE(found.empty());
            ASSERT_EQ(MessageBox::Shown().size(), 1u);
            EXPECT_TRUE(MessageBox::Shown()[0].text.contains(QLatin1String(c.message)))
                << MessageBox::Shown()[0].text.toStdString();
        }
    }
    // The shortcut opens the same dialog; cancelling it changes nothing.
    FileDialog::ClearSeam();
    // A cancel is queued, so Ctrl+Shift+P must make exactly one file request and insert nothing.
    FileDialog::QueueCancel();
    QTest::keyClick(text, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FileDialog::Requests().size(), 1u);
    EXPECT_TRUE(Pictures(*text->document()).empty());
}

TEST_F(PictureEditingTest, PastedAndDroppedPicturesAreInsertedOthersPasteAsBefore)
{
    const QString photo = WriteFile("walk.jpg", Encoded(Drawing(300, 200), "jpeg"));
    const QString notes = WriteFile("notes.txt", "plain words");
    const struct
    {
        const char* name;
        // Each call makes new mime data: the clipboard takes ownership of what it is given, while
        // the drop uses its own copy held in a unique_ptr.
        std::function<QMimeData*()> make;
        std::size_t pictures;
        EmbeddedPicture::Kind kind;
        const char* text = nullptr; // what the plain text holds, where it matters
    } cases[] = {
        {"PNG data",
         [] {
             auto* mime = new QMimeData;
             mime->setData(QStringLiteral("image/png"), Encoded(Drawing(120, 80), "png"));
             return mime;
         },
         1, EmbeddedPicture::Kind::Png},
        {"image of a screenshot tool",
         [] {
             auto* mime = new QMimeData;
             mime->setImageData(Drawing(120, 80));
             return mime;
         },
         1, EmbeddedPicture::Kind::Png},
        {"picture file from a file manager",
         [&] {
             // Of the two files, only the JPEG becomes a picture; the text file is not inserted.
             auto* mime = new QMimeData;
             mime->setUrls({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(notes)});
             return mime;
         },
         1, EmbeddedPicture::Kind::Jpeg},
        {"other file pastes its address",
         [&] {
             // With no picture among the URLs, the paste inserts the text, which is the file's
             // URL.
             auto* mime = new QMimeData;
             mime->setUrls({QUrl::fromLocalFile(notes)});
             mime->setText(QUrl::fromLocalFile(notes).toString());
             return mime;
         },
         0, EmbeddedPicture::Kind::Png, "notes.txt"},
        {"word processor's text with a picture",
         [] {
             // The RTF holds one picture and the HTML names an image file. One PNG picture
             // results, along with the text "From the office.".
             auto* mime = new QMimeData;
             mime->setData(QStringLiteral("text/rtf"),
                           QByteArray::fromStdString(TextWithPictures(
                               QStringLiteral("From the office. "), {{40, 20}}, {{80, 40}})));
             mime->setHtml(
                 QStringLiteral("<p>From the office. <img src=\"file:///tmp/x.png\"></p>"));
             return mime;
         },
         1, EmbeddedPicture::Kind::Png, "From the office."},
        {"word processor's text without pictures pastes as before",
         [] {
             // Without pictures in the RTF, the text comes from the HTML version, as the expected
             // "the html version" shows.
             auto* mime = new QMimeData;
             mime->setData(QStringLiteral("text/rtf"), "{\\rtf1 the rtf version}");
             mime->setHtml(QStringLiteral("<p>the <b>html</b> version</p>"));
             return mime;
         },
         0, EmbeddedPicture::Kind::Png, "the html version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pasted...
        text->clear();
        QApplication::clipboard()->setMimeData(c.make());
        text->paste();
        auto found = Pictures(*text->document());
        ASSERT_EQ(found.size(), c.pictures);
        if (c.text != nullptr) {
            EXPECT_TRUE(text->toPlainText().contains(QLatin1String(c.text)))
                << text->toPlainText().toStdString();
        }
        if (c.pictures > 0) {
            EXPECT_EQ(found[0].second.kind, c.kind);
        }
        // ...and dropped at the place it is dropped at.
        text->setPlainText(QStringLiteral("Drop here"));
        text->moveCursor(QTextCursor::Start);
        std::unique_ptr<QMimeData> dropped(c.make());
        QTextCursor end(text->document());
        end.movePosition(QTextCursor::End);
        // The point is at the end of "Drop here", which is 9 characters, so a dropped picture must
        // sit at position 9 or later.
        const QPoint at = text->cursorRect(end).center();
        QDragEnterEvent enter(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text->viewport(), &enter);
        // As in a real drag, the enter must be accepted before the drop is sent.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(text->viewport(), &drop);
        found = Pictures(*text->document());
        ASSERT_EQ(found.size(), c.pictures);
        if (c.pictures == 1) {
            // After "Drop here", where it was dropped.
            EXPECT_TRUE(text->toPlainText().startsWith(QLatin1String("Drop here")));
            EXPECT_GE(found[0].first, 9);
        }
    }
    // No case shows a message, because none of these pastes or drops is refused.
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST_F(PictureEditingTest, ContextMenuSizesThePictureAndUndoTakesItBack)
{
    const int at = OnePicture({200, 100});
    ASSERT_FALSE(pictures->PictureRect(at).isEmpty());
    // Text typed after the picture is text, not more of the picture.
    ASSERT_EQ(Pictures(*text->document()).size(), 1u);
    const auto sizeAt = [&] { return Pictures(*text->document()).at(0).second.shown; };
    const auto choose = [&](const QString& item) {
        QMenu menu;
        // The menu is built for the point at the picture's centre. Its submenu, the only action
        // that has a menu, holds the sizes.
        pictures->AddMenuItems(&menu, pictures->PictureRect(at).center().toPoint());
        QMenu* sizes = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                sizes = action->menu();
            }
        }
        ASSERT_NE(sizes, nullptr);
        for (QAction* action : sizes->actions()) {
            // Labels are compared with '&' removed, since it only marks the shortcut letter.
            if (action->text().remove(QLatin1Char('&')) == item) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << item.toStdString();
    };
    choose(QStringLiteral("50 %"));
    // "50 %" of 200 x 100 is 100 x 50.
    EXPECT_EQ(sizeAt(), QSizeF(100, 50));
    {
        // The size it is shown at is saved with the entry.
        QTextDocument reread;
        // Writing to RTF and loading it back keeps both the shown size and the stored bytes.
        quilla::richtext::LoadIntoDocument(quilla::richtext::ToRtf(*text->document()), reread);
        ASSERT_EQ(Pictures(reread).size(), 1u);
        EXPECT_EQ(Pictures(reread)[0].second.shown, QSizeF(100, 50));
        EXPECT_EQ(Pictures(reread)[0].second.bytes, Pictures(*text->document())[0].second.bytes);
    }
    choose(QStringLiteral("Fit to Width"));
    // Fit to Width makes the width equal to the text width and keeps 2 : 1, so the height is half
    // of it.
    EXPECT_NEAR(sizeAt().width(), pictures->TextWidth(), 0.5);
    EXPECT_NEAR(sizeAt().height(), pictures->TextWidth() / 2, 0.5);
    // The stored picture is the same; only the size it is shown at changed.
    EXPECT_EQ(Pictures(*text->document()).at(0).second.pixels, QSize(200, 100));
    // Each size change is one undo step: the first undo restores 100 x 50, the second the inserted
    // 200 x 100.
    text->undo();
    EXPECT_EQ(sizeAt(), QSizeF(100, 50));
    text->undo();
    EXPECT_EQ(sizeAt(), QSizeF(200, 100));
    // U+FFFC, the object replacement character, stands for the picture in the plain text.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Before \ufffc after."));

    // Away from a picture the menu only offers to insert one.
    QMenu plain;
    // The point (2, viewport height - 2) lies near the bottom-left corner, below the single line
    // of text and away from the picture.
    pictures->AddMenuItems(&plain, QPoint(2, text->viewport()->height() - 2));
    QStringList items;
    for (QAction* action : plain.actions()) {
        if (!action->isSeparator()) {
            items << action->text().remove(QLatin1Char('&'));
        }
    }
    EXPECT_EQ(items, QStringList{QStringLiteral("Insert Picture...")});
}

TEST_F(PictureEditingTest, PhotoShownLargerIsDecodedAgainAtTheLargerSize)
{
    // The 1600 x 800 photo is inserted for a width of 200.
    ASSERT_TRUE(pictures->Insert(
        quilla::platform::PicturePreparer::FromBytes(Encoded(Drawing(1600, 800), "jpeg"), 200)));
    text->moveCursor(QTextCursor::Start);
    // Selecting the first character, the picture, makes its image format current; the format's
    // name is the key of the decoded image resource.
    text->moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const auto image = [&] {
        const QTextImageFormat format = text->textCursor().charFormat().toImageFormat();
        return qvariant_cast<QImage>(
            text->document()->resource(QTextDocument::ImageResource, QUrl(format.name())));
    };
    // Shown small, the decoded image is at most 800 pixels wide. After ResizeTo with 100, it is
    // decoded again at the full 1600.
    EXPECT_LE(image().width(), 800);
    pictures->ResizeTo(*pictures->SelectedPicture(), 100);
    EXPECT_EQ(image().width(), 1600);
}

TEST_F(PictureEditingTest, ClickSelectsAPictureAndDraggingItsCornerResizesIt)
{
    const int at = OnePicture({200, 100});
    const QRectF shown = pictures->PictureRect(at);
    // A click in the middle of the picture selects it. Posted MetaCall events are delivered first,
    // so a selection made through a queued call is in place before the check.
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, shown.center().toPoint());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_TRUE(pictures->SelectedPicture().has_value());
    EXPECT_EQ(pictures->SelectedPicture()->selectionStart(), at);

    // The resizer is a child of the pictures object and gives the rectangle of the corner handle.
    auto* resizer = pictures->findChild<PictureResizer*>();
    ASSERT_NE(resizer, nullptr);
    const QPoint corner = resizer->Handle().center().toPoint();
    QTest::mousePress(text->viewport(), Qt::LeftButton, {}, corner);
    // Dragging the handle 100 pixels left on a 200-wide picture leaves it about 100 wide (within
    // 3), still at 2 : 1.
    QTest::mouseMove(text->viewport(), corner - QPoint(100, 0));
    QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, corner - QPoint(100, 0));
    const QSizeF size = Pictures(*text->document()).at(0).second.shown;
    EXPECT_NEAR(size.width(), 100, 3);
    EXPECT_NEAR(size.height(), size.width() / 2, 0.5);

    // Dragged far beyond the text's right edge: no wider than the text.
    QTest::mousePress(text->viewport(), Qt::LeftButton, {}, resizer->Handle().center().toPoint());
    // The drag ends 400 pixels past the viewport's right edge, and the width stops at the text
    // width.
    QTest::mouseMove(text->viewport(), QPoint(text->viewport()->width() + 400, 5));
    QTest::mouseRelease(text->viewport(), Qt::LeftButton, {},
                        QPoint(text->viewport()->width() + 400, 5));
    EXPECT_NEAR(Pictures(*text->document()).at(0).second.shown.width(), pictures->TextWidth(), 0.5);
    // One undo goes back to the width left by the first drag, so each drag is one undo step.
    text->undo();
    EXPECT_NEAR(Pictures(*text->document()).at(0).second.shown.width(), size.width(), 0.01);
}

TEST_F(PictureEditingTest, PictureThatWouldOverfillTheDiaryIsRefused)
{
    // 1 << 20 is 1048576 bytes, one MB.
    const quint64 MB = 1 << 20;
    // What a picture costs, and both limits, each with and without room.
    EXPECT_TRUE(PictureBudget::Refusal(100 * MB, MB, MB, 10 * MB).isEmpty());
    // These two calls differ only in their first figure: 3400 MB is accepted and 3500 MB refused.
    EXPECT_TRUE(PictureBudget::Refusal(3400 * MB, 40 * MB, 40 * MB, 90 * MB).isEmpty());
    EXPECT_FALSE(PictureBudget::Refusal(3500 * MB, 40 * MB, 40 * MB, 90 * MB).isEmpty());
    EXPECT_FALSE(PictureBudget::Refusal(0, 0, 150 * MB, 60 * MB).isEmpty());
    EmbeddedPicture picture;
    picture.bytes = QByteArray(64 * 1024, 'x');
    // 64 KB of picture bytes costs at least 131072 bytes, twice as much, when stored.
    EXPECT_GE(PictureBudget::StoredSize(picture), 2u * 64 * 1024);

    // A diary whose text file is already near its limit (a sparse file).
    Add(Day(0), "Old", "Some text");
    {
        QFile textFile(QString::fromStdString(Open()->EntryTextPath()));
        ASSERT_TRUE(textFile.open(QIODevice::ReadWrite));
        // 3584 × 1024 × 1024 bytes is 3.5 GB, close to the 4 GB limit that the refusal names.
        ASSERT_TRUE(textFile.resize(qint64{3584} * 1024 * 1024));
    }
    text->insertPlainText(QStringLiteral("A day at the sea."));
    // Inserting a 1600 x 1200 photo then fails: it leaves no picture and shows one message naming
    // the limit.
    EXPECT_FALSE(pictures->Insert(quilla::platform::PicturePreparer::FromBytes(
        Encoded(Drawing(1600, 1200), "jpeg"), pictures->TextWidth())));
    EXPECT_TRUE(Pictures(*text->document()).empty());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_TRUE(MessageBox::Shown()[0].text.contains(QLatin1String("4 GB")));
    // Nor do copies of pictures get past it.
    auto* copied = new QMimeData;
    // The editor's own rich-text clipboard type, holding one picture, is refused too: a second
    // message appears and the text stays as it was.
    copied->setData(QLatin1String(CCustomRichEdit::kRichTextType),
                    QByteArray::fromStdString(
                        TextWithPictures(QStringLiteral("Copied "), {{1600, 1200}}, {{400, 300}})));
    QApplication::clipboard()->setMimeData(copied);
    text->paste();
    EXPECT_TRUE(Pictures(*text->document()).empty());
    EXPECT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("A day at the sea."));
}

TEST_F(PictureEditingTest, CutOrCopiedPicturesPasteAsPictures)
{
    const int at = OnePicture({200, 100});
    SelectPicture(at);
    // The picture is resized to 50 before cutting, so the later comparison covers the shown size
    // as well as the bytes.
    pictures->ResizeTo(*pictures->SelectedPicture(), 50);
    const EmbeddedPicture original = Pictures(*text->document()).at(0).second;
    text->selectAll();
    // Cut takes everything, picture included, and the two pastes then give two copies.
    text->cut();
    EXPECT_TRUE(Pictures(*text->document()).empty());
    text->paste();
    text->paste();
    const auto found = Pictures(*text->document());
    ASSERT_EQ(found.size(), 2u);
    for (const auto& [position, picture] : found) {
        // Each pasted picture equals the cut one, shown size and bytes included.
        EXPECT_EQ(picture, original);
        // Its image came along too: it is drawn, not a placeholder.
        const QImage image = qvariant_cast<QImage>(text->document()->resource(
            QTextDocument::ImageResource,
            QUrl(QTextCursor(text->document()).document()->findBlock(position).isValid()
                     ? PictureFormat::Make(*text->document(), picture).name()
                     : QString())));
        // The decoded image has the stored 200 x 100 pixels, not the smaller shown size.
        EXPECT_EQ(image.size(), QSize(200, 100));
    }
    // Each paste puts the whole cut text back, so it appears twice.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Before \ufffc after.Before \ufffc after."));
}
