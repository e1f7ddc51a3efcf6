#pragma once

// Resizing a picture in the entry text with the mouse: a click on a picture selects it; a
// selected picture shows a frame with a handle at its lower right corner, and dragging the
// handle changes the size it is shown at, keeping its proportions and staying within the
// text's width. The new size is applied on release, as one undo step; the stored picture is
// not changed. An overlay on the text's viewport draws the frame; it takes no mouse input.

#include <QObject>
#include <QPointer>
#include <QRectF>

class CCustomRichEdit;
class EntryPictures;
class QWidget;

class PictureResizer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHandle = 9;

    PictureResizer(EntryPictures* pictures, CCustomRichEdit* text);

    // The selected picture's frame in viewport coordinates (empty when none is selected), and
    // its handle.
    QRectF Frame() const;
    QRectF Handle() const;
    // Redraws the frame after the text changed.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Overlay;
    friend class Overlay;
    QSizeF DraggedSize(const QPointF& to) const;

    EntryPictures* m_pictures;
    CCustomRichEdit* m_text;
    Overlay* m_overlay;
    bool m_dragging = false;
    QRectF m_startFrame;
    QRectF m_preview;
    QPoint m_pressAt;
};
