#pragma once

// Pictures in the entry editor's text: "Insert Picture..." (through the platform's file
// dialog), pictures pasted or dropped (image data, or picture files from a file manager), and
// the size a picture is shown at (25, 50, 75 or 100 % of its own size, or the text's width),
// from the text's context menu or by dragging the corner of a selected picture
// (PictureResizer). Every picture is prepared (PicturePreparer) and checked against what the
// diary can hold (PictureBudget) before it is inserted; refusals are told in a message box.
// Insertions and size changes are single steps of the text's undo.
//
// Lives as long as the editor page that owns the text control.

#include "platform/PicturePreparer.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTextCursor>
#include <functional>
#include <optional>

class CCustomRichEdit;
class PictureResizer;
class QMenu;
class QMimeData;
class QTextDocument;

class EntryPictures : public QObject
{
    Q_OBJECT
public:
    // otherTexts: the size of the entry's texts that are not in the control; textFile: the
    // diary's text file size now.
    EntryPictures(CCustomRichEdit* text, std::function<std::uint64_t()> otherTexts,
                  std::function<std::uint64_t()> textFile, QObject* parent = nullptr);
    ~EntryPictures() override;

    // "Insert Picture...": asks for a file and inserts it at the cursor.
    void InsertFromFile();
    // Pasted or dropped data that offers pictures: inserts each one; true when taken.
    bool TakeOffered(const QMimeData& source);
    // Inserts a prepared picture at the cursor, or tells why not. True when inserted.
    bool Insert(const quilla::platform::PreparedPicture& prepared);
    // Whether pasted rich text fits what the diary can hold; tells the user when not.
    bool Fits(const QTextDocument& pasted);

    // The widest a picture is shown, in 1/96 inch: the text's width in the control.
    qreal TextWidth() const;

    // The picture the cursor has selected (a selection of exactly one picture), if any.
    std::optional<QTextCursor> SelectedPicture() const;
    // The picture drawn at a point of the control's viewport, selected.
    std::optional<QTextCursor> PictureAt(const QPoint& point) const;
    // Where the picture at `position` is drawn, in viewport coordinates.
    QRectF PictureRect(int position) const;
    // Shows the picture under the cursor at `size` (1/96 inch), as one undo step.
    void Resize(const QTextCursor& picture, const QSizeF& size);
    // Percent of its own size; 0 for the text's width.
    void ResizeTo(const QTextCursor& picture, int percent);

    // Adds "Insert Picture..." and, when the point is over a picture, its sizes to the text's
    // context menu; point in viewport coordinates.
    void AddMenuItems(QMenu* menu, const QPoint& point);

private:
    void SharpenFor(const QTextCursor& picture, const QSizeF& size);

    CCustomRichEdit* m_text;
    std::function<std::uint64_t()> m_otherTexts;
    std::function<std::uint64_t()> m_textFile;
    PictureResizer* m_resizer;
};
