/*
 * Lets the mouse resize the selected picture in a rich text editor. An event filter on the
 * editor's viewport catches a press on the handle, follows the drag in m_preview and, on release,
 * hands the new size to EntryPictures::Resize. A plain click on a picture selects it once the
 * editor has handled the click. A child overlay widget reads the resizer's state directly and
 * paints either the live preview (dashed) or the selected picture's frame (solid). Refresh keeps
 * the overlay sized to the viewport and on top whenever the text, the selection, the scrolling or
 * the viewport's size changes.
 */
#include "entries/PictureResizer.h"

#include "controls/CCustomRichEdit.h"
#include "entries/EntryPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

class PictureResizer::Overlay : public QWidget
{
public:
    Overlay(PictureResizer* owner, QWidget* viewport) : QWidget(viewport), m_owner(owner)
    {
        // Mouse input passes through to the viewport, where eventFilter sees it; the overlay only
        // paints.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(viewport->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // While dragging, the preview takes the place of the picture's real frame; an empty
        // rectangle means there is nothing to draw.
        const QRectF frame = m_owner->m_dragging ? m_owner->m_preview : m_owner->Frame();
        if (frame.isEmpty()) {
            return;
        }
        QPainter painter(this);
        const QColor accent = palette().color(QPalette::Highlight);
        painter.setPen(QPen(accent, 1, m_owner->m_dragging ? Qt::DashLine : Qt::SolidLine));
        // Shrinking the rectangle by one pixel keeps the one-pixel pen inside it, so the right and
        // bottom edges are not clipped.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        // The drawn handle is a kHandle square whose lower right corner is the frame's: a frame
        // ending at (100, 80) gets a handle from (91, 71) to (100, 80).
        const QRectF handle(frame.bottomRight() - QPointF(kHandle, kHandle),
                            QSizeF(kHandle, kHandle));
        painter.fillRect(handle, accent);
        painter.setPen(palette().color(QPalette::Base));
        painter.drawRect(handle.adjusted(0, 0, -1, -1));
    }

private:
    PictureResizer* m_owner;
};

// The resizer is a child of EntryPictures and the overlay a child of the viewport, so each is
// deleted with its parent. Selection, text and scroll changes can move or remove the frame in
// viewport coordinates, so each of them triggers Refresh.
PictureResizer::PictureResizer(EntryPictures* pictures, CCustomRichEdit* text)
    : QObject(pictures), m_pictures(pictures), m_text(text),
      m_overlay(new Overlay(this, text->viewport()))
{
    m_overlay->show();
    text->viewport()->installEventFilter(this);
    connect(text, &QTextEdit::selectionChanged, this, &PictureResizer::Refresh);
    connect(text, &QTextEdit::textChanged, this, &PictureResizer::Refresh);
    connect(text->verticalScrollBar(), &QScrollBar::valueChanged, this, &PictureResizer::Refresh);
    connect(text->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PictureResizer::Refresh);
}

QRectF PictureResizer::Frame() const
{
    const auto picture = m_pictures->SelectedPicture();
    return picture ? m_pictures->PictureRect(picture->selectionStart()) : QRectF();
}

QRectF PictureResizer::Handle() const
{
    const QRectF frame = Frame();
    if (frame.isEmpty()) {
        return {};
    }
    // A little larger than drawn, so that it is easy to catch.
    return QRectF(frame.bottomRight() - QPointF(kHandle + 2, kHandle + 2),
                  QSizeF(kHandle + 5, kHandle + 5));
}

void PictureResizer::Refresh()
{
    m_overlay->setGeometry(m_text->viewport()->rect());
    // raise keeps the overlay above any viewport child created after it.
    m_overlay->raise();
    m_overlay->update();
}

QSizeF PictureResizer::DraggedSize(const QPointF& to) const
{
    // Height follows width through the start frame's ratio, and max(1, …) avoids dividing by zero.
    // A 200×100 frame dragged 50 pixels right becomes 250×125. With a text width of 220 it stops
    // at 220×110. Dragged far to the left, it stops at 16×8.
    const qreal ratio = m_startFrame.height() / std::max<qreal>(1, m_startFrame.width());
    const qreal width = std::clamp<qreal>(m_startFrame.width() + to.x() - m_pressAt.x(), 16,
                                          std::max<qreal>(16, m_pictures->TextWidth()));
    return QSizeF(width, std::max<qreal>(1, width * ratio));
}

bool PictureResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_text->viewport()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
        Refresh();
        break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Recorded on every press, so that the release can tell a click from a drag.
        m_pressAt = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && !m_text->isReadOnly() &&
            Handle().contains(mouse->position())) {
            m_dragging = true;
            m_startFrame = Frame();
            m_preview = m_startFrame;
            // Consuming the press keeps the editor from moving its cursor, which would drop the
            // picture's selection.
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_preview = QRectF(m_startFrame.topLeft(), DraggedSize(mouse->position()));
            m_overlay->update();
            return true;
        }
        // The mouse cursor's shape is set only while a picture is selected; otherwise it is left
        // to the editor.
        if (!Handle().isEmpty()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_text->viewport()->setCursor(Handle().contains(mouse->position()) ? Qt::SizeFDiagCursor
                                                                               : Qt::IBeamCursor);
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragging) {
            m_dragging = false;
            const auto picture = m_pictures->SelectedPicture();
            if (picture) {
                // The resize is applied only if a picture is still selected; Refresh then redraws
                // the frame at its new size.
                m_pictures->Resize(*picture, DraggedSize(mouse->position()));
            }
            Refresh();
            return true;
        }
        if (mouse->button() == Qt::LeftButton &&
            (mouse->position().toPoint() - m_pressAt).manhattanLength() < 4) {
            // After the control has placed its cursor: a click on a picture selects it.
            const QPoint at = mouse->position().toPoint();
            QTimer::singleShot(0, this, [this, at] {
                const auto picture = m_pictures->PictureAt(at);
                if (picture) {
                    m_text->setTextCursor(*picture);
                }
            });
        }
        break;
    }
    default:
        break;
    }
    return false;
}
