/*
 * Handles pictures in an entry's rich-text control: inserting them from a file, a drop or a paste,
 * checking each against a size budget, and resizing the kinds it draws from the context menu. The
 * constructor installs two callbacks on the text control, one taking offered data and one vetting
 * pasted documents, and the destructor removes them. Each single picture goes through Insert,
 * which asks PictureBudget for a refusal given the text file's size, the other texts' sizes, this
 * document's estimated size and the picture's stored size. Resizing sets the image format's width
 * and height, may decode a sharper image under the same resource name, and refreshes the
 * PictureResizer.
 */
#include "entries/EntryPictures.h"

#include "controls/CCustomRichEdit.h"
#include "entries/PictureBudget.h"
#include "entries/PictureResizer.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "richtext/PictureFormat.h"

#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

using quilla::platform::PicturePreparer;
using quilla::platform::PreparedPicture;
using quilla::richtext::EmbeddedPicture;
using quilla::richtext::PictureFormat;

namespace {

// A picture whose size can be changed: one we draw. Other kinds are written back as they came.
std::optional<EmbeddedPicture> Resizable(const QTextCursor& cursor)
{
    // A cursor's char format is that of the character before it, so the position one past the
    // selection start reads the picture itself.
    QTextCursor at(cursor.document());
    at.setPosition(cursor.selectionStart() + 1);
    auto picture = PictureFormat::Read(at.charFormat());
    // Opaque pictures, and characters that are no picture, are not resizable.
    if (!picture || picture->kind == EmbeddedPicture::Kind::Opaque) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

EntryPictures::EntryPictures(CCustomRichEdit* text, std::function<std::uint64_t()> otherTexts,
                             std::function<std::uint64_t()> textFile, QObject* parent)
    : QObject(parent), m_text(text), m_otherTexts(std::move(otherTexts)),
      m_textFile(std::move(textFile)), m_resizer(new PictureResizer(this, text))
{
    m_text->SetPictureHandler([this](const QMimeData& source) { return TakeOffered(source); });
    m_text->SetPasteCheck([this](const QTextDocument& pasted) { return Fits(pasted); });
}

EntryPictures::~EntryPictures()
{
    // Removed so the control no longer calls into this object after it is gone.
    m_text->SetPictureHandler({});
    m_text->SetPasteCheck({});
}

bool EntryPictures::Fits(const QTextDocument& pasted)
{
    // Copies of pictures cost as much as the pictures.
    const QString refusal =
        PictureBudget::Refusal(m_textFile ? m_textFile() : 0, m_otherTexts(),
                               PictureBudget::EstimatedRtfSize(*m_text->document()),
                               PictureBudget::EstimatedRtfSize(pasted));
    if (!refusal.isEmpty()) {
        quilla::platform::MessageBox::Warn(m_text->window(), refusal);
        return false;
    }
    return true;
}

qreal EntryPictures::TextWidth() const
{
    // Room is left for a scroll bar, so that a picture fitted to the width still fits when the
    // text grows longer than the window.
    const qreal margin = m_text->document()->documentMargin();
    const int scrollBar = m_text->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For example a contents width of 600, a 16-pixel scroll bar and a margin of 4 give 600 - 16 -
    // 8 - 4 = 572; the result never drops below 32.
    return std::max<qreal>(32, m_text->contentsRect().width() - scrollBar - 2 * margin - 4);
}

void EntryPictures::InsertFromFile()
{
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Insert Picture");
    request.filter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp);;All files (*)");
    request.mustExist = true;
    const auto chosen = quilla::platform::FileDialog::OpenFile(m_text->window(), request);
    if (chosen) {
        Insert(PicturePreparer::FromFile(chosen->path, TextWidth()));
    }
    // Focus returns to the text whether or not a file was chosen.
    m_text->setFocus();
}

bool EntryPictures::TakeOffered(const QMimeData& source)
{
    // Local picture files come first; the first refused one stops the rest, and the data still
    // counts as taken.
    const QStringList files = CCustomRichEdit::LocalPictureFiles(source);
    if (!files.isEmpty()) {
        for (const QString& file : files) {
            if (!Insert(PicturePreparer::FromFile(file, TextWidth()))) {
                break;
            }
        }
        return true;
    }
    // The encoded forms first: their size is checked before they are decoded.
    for (const char* type : {"image/png", "image/jpeg"}) {
        if (source.hasFormat(QLatin1String(type))) {
            Insert(PicturePreparer::FromBytes(source.data(QLatin1String(type)), TextWidth()));
            return true;
        }
    }
    // A decoded image is the last resort.
    if (source.hasImage()) {
        Insert(PicturePreparer::FromImage(qvariant_cast<QImage>(source.imageData()), TextWidth()));
        return true;
    }
    return false;
}

bool EntryPictures::Insert(const PreparedPicture& prepared)
{
    using quilla::platform::MessageBox;
    if (!prepared.picture) {
        // The preparer's own error text is shown.
        MessageBox::Warn(m_text->window(), prepared.error);
        return false;
    }
    const QString refusal =
        PictureBudget::Refusal(m_textFile ? m_textFile() : 0, m_otherTexts(),
                               PictureBudget::EstimatedRtfSize(*m_text->document()),
                               PictureBudget::StoredSize(*prepared.picture));
    if (!refusal.isEmpty()) {
        MessageBox::Warn(m_text->window(), refusal);
        return false;
    }
    QTextCursor cursor = m_text->textCursor();
    PictureFormat::Insert(cursor, *prepared.picture);
    m_text->setTextCursor(cursor);
    // The inserted picture is scrolled into view.
    m_text->ensureCursorVisible();
    return true;
}

std::optional<QTextCursor> EntryPictures::SelectedPicture() const
{
    const QTextCursor cursor = m_text->textCursor();
    // A picture selection is exactly one character long and of a resizable kind.
    if (cursor.selectionEnd() - cursor.selectionStart() != 1 || !Resizable(cursor)) {
        return std::nullopt;
    }
    return cursor;
}

QRectF EntryPictures::PictureRect(int position) const
{
    QTextDocument* document = m_text->document();
    // An unlaid block or a position outside any line gives an empty rectangle.
    const QTextBlock block = document->findBlock(position);
    const QTextLayout* layout = block.layout();
    if (!block.isValid() || layout == nullptr) {
        return {};
    }
    QTextCursor at(document);
    at.setPosition(position + 1);
    const QTextImageFormat format = at.charFormat().toImageFormat();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) {
        return {};
    }
    const QPointF origin = layout->position();
    const QSizeF size(format.width(), format.height());
    // Pictures sit on the line's baseline.
    const QPointF topLeft(origin.x() + line.cursorToX(inBlock),
                          origin.y() + line.y() + line.ascent() - size.height());
    // Moved by the scroll offsets into the viewport's coordinates, where the clicked point is.
    return QRectF(topLeft, size)
        .translated(-m_text->horizontalScrollBar()->value(), -m_text->verticalScrollBar()->value());
}

std::optional<QTextCursor> EntryPictures::PictureAt(const QPoint& point) const
{
    const QTextCursor near = m_text->cursorForPosition(point);
    // The click may land on either side of a picture, so the characters at and before the nearest
    // cursor position are both tried.
    for (int position : {near.position(), near.position() - 1}) {
        // Position + 1 must stay below the character count, which includes the final paragraph
        // separator.
        if (position < 0 || position + 1 >= m_text->document()->characterCount()) {
            continue;
        }
        QTextCursor picture(m_text->document());
        picture.setPosition(position);
        picture.setPosition(position + 1, QTextCursor::KeepAnchor);
        // The click must also fall inside the drawn picture, not just near it.
        if (picture.selectedText() == QString(QChar::ObjectReplacementCharacter) &&
            Resizable(picture) && PictureRect(position).contains(point)) {
            return picture;
        }
    }
    return std::nullopt;
}

void EntryPictures::Resize(const QTextCursor& picture, const QSizeF& size)
{
    // An empty size is ignored.
    if (!Resizable(picture) || size.isEmpty()) {
        return;
    }
    QTextCursor cursor(m_text->document());
    cursor.setPosition(picture.selectionStart());
    cursor.setPosition(picture.selectionStart() + 1, QTextCursor::KeepAnchor);
    QTextImageFormat format;
    format.setWidth(size.width());
    format.setHeight(size.height());
    // Merging keeps the image's name while changing only its size.
    cursor.mergeCharFormat(format);
    SharpenFor(cursor, size);
    m_resizer->Refresh();
}

void EntryPictures::SharpenFor(const QTextCursor& picture, const QSizeF& size)
{
    // Photos are decoded at about the size they were shown at; shown larger now, the image
    // is decoded again at the new size, so that it is not drawn blurred. The picture's name
    // stays, so every copy of it gains.
    const auto shown = Resizable(picture);
    QTextDocument* document = m_text->document();
    QTextCursor at(document);
    at.setPosition(picture.selectionStart() + 1);
    const QUrl name(at.charFormat().toImageFormat().name());
    const QImage current =
        qvariant_cast<QImage>(document->resource(QTextDocument::ImageResource, name));
    // No new decode when the current image is already as wide as the source pixels or at least
    // twice the new width; for example 800 decoded pixels, a 4000-pixel source and a new width of
    // 600 pass, since 800 < 1200.
    if (!shown || current.isNull() || current.width() >= shown->pixels.width() ||
        current.width() >= 2 * size.width()) {
        return;
    }
    // Decoded at twice the shown size.
    const QImage sharper = PictureFormat::Decode(*shown, (size * 2).toSize());
    // Replaced only when the decode really is wider.
    if (sharper.width() > current.width()) {
        document->addResource(QTextDocument::ImageResource, name, sharper);
        // Marks the picture's character so the view redraws it with the new image.
        document->markContentsDirty(picture.selectionStart(), 1);
    }
}

void EntryPictures::ResizeTo(const QTextCursor& picture, int percent)
{
    const auto shown = Resizable(picture);
    if (!shown) {
        return;
    }
    // The own size is the source pixels when known, otherwise the shown size.
    const QSizeF own =
        shown->pixels.isEmpty() ? PictureFormat::ShownSize(*shown) : QSizeF(shown->pixels);
    if (percent > 0) {
        // At 50 %, an 800 x 600 picture becomes 400 x 300.
        Resize(picture, own * percent / 100.0);
    } else {
        // Fit to width scales both sides by the same ratio: 800 x 600 into a width of 572 becomes
        // 572 x 429.
        Resize(picture, own * (TextWidth() / own.width()));
    }
}

void EntryPictures::AddMenuItems(QMenu* menu, const QPoint& point)
{
    // A read-only text gets no picture items.
    if (m_text->isReadOnly()) {
        return;
    }
    menu->addSeparator();
    QAction* insert = menu->addAction(QStringLiteral("Insert &Picture..."));
    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(insert, &QAction::triggered, this, &EntryPictures::InsertFromFile);
    // The picture under the click takes precedence over a selected one.
    std::optional<QTextCursor> picture = PictureAt(point);
    if (!picture) {
        picture = SelectedPicture();
    }
    if (!picture) {
        return;
    }
    QMenu* sizes = menu->addMenu(QStringLiteral("Picture &Size"));
    const struct
    {
        const char* text;
        int percent;
    } choices[] = {{"&25 %", 25},
                   {"&50 %", 50},
                   {"&75 %", 75},
                   {"&100 % (own size)", 100},
                   {"&Fit to Width", 0}};
    for (const auto& choice : choices) {
        QAction* action = sizes->addAction(QString::fromUtf8(choice.text));
        const int percent = choice.percent;
        // Each action keeps its own copy of the cursor, so it still points at this picture when
        // chosen.
        const QTextCursor at = *picture;
        connect(action, &QAction::triggered, this, [this, at, percent] { ResizeTo(at, percent); });
    }
}
