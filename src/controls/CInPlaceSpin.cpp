/*
 * The invisible stepping editor: one click on a square, or one stepping key, makes one bounded
 * step and then ends the edit. Step, Click and Finish all check m_finished, so after the first
 * ending no more steps or signals follow. Finish emits finished once, then hides the editor and
 * schedules its deletion. The value starts as the cell's value and is reported with the cell's
 * SpinText label.
 */
#include "controls/CInPlaceSpin.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

CInPlaceSpin::CInPlaceSpin(QWidget* parent, const ListCell& cell)
    : QWidget(parent), m_cell(cell), m_value(cell.value)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    // Nothing of its own is drawn: the list's picture of the cell shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void CInPlaceSpin::Click(const QPoint& pos)
{
    if (m_finished) {
        return;
    }
    const int square = height();
    int step = 0;
    // Each square is height() pixels wide. A click between the squares gives step 0, which Step
    // ignores, so the edit stays open.
    if (pos.x() >= 0 && pos.x() < square) {
        step = -1;
    } else if (pos.x() >= width() - square && pos.x() < width()) {
        step = 1;
    }
    Step(step);
}

void CInPlaceSpin::Step(int step)
{
    if (m_finished || step == 0) {
        return;
    }
    // Bounded, so a value at a limit stays there (and is still reported).
    const int low = std::min(m_cell.spinMin, m_cell.spinMax);
    const int high = std::max(m_cell.spinMin, m_cell.spinMax);
    // Widened to long long so that INT_MAX + 1 cannot overflow.
    const long long stepped = static_cast<long long>(m_value) + step;
    if (step < 0) {
        // For example, with low 0 and value 0, stepping down gives -1, so the value stays 0. A
        // value already below low, such as -5, is kept rather than pulled up.
        m_value = stepped < low ? std::min(m_value, low) : static_cast<int>(stepped);
    } else {
        m_value = stepped > high ? std::max(m_value, high) : static_cast<int>(stepped);
    }
    // Emitted even when a limit held the value unchanged.
    emit squarePressed();
    Finish();
    ReturnFocus();
}

void CInPlaceSpin::Finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_cancelled) {
        // Any step ends the edit, so a cancelled edit always carries the cell's starting value.
        emit finished(false, QString(), m_value);
    } else {
        emit finished(true, m_cell.SpinText(m_value), m_value);
    }
    hide();
    QTimer::singleShot(0, this, &QObject::deleteLater);
}

void CInPlaceSpin::ReturnFocus()
{
    if (parentWidget() != nullptr) {
        parentWidget()->setFocus(Qt::OtherFocusReason);
    }
}

bool CInPlaceSpin::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CInPlaceSpin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Click(event->position().toPoint());
    }
    // Every button's press is accepted, so none passes to the list underneath.
    event->accept();
}

void CInPlaceSpin::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click takes the press path. If the first click already ended the edit, Click
    // returns at once.
    mousePressEvent(event);
}

void CInPlaceSpin::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_cancelled = true;
        Finish();
        ReturnFocus();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish();
        ReturnFocus();
        event->accept();
        return;
    // The keys of the two squares, for a user without a mouse.
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Minus:
        Step(-1);
        event->accept();
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Plus:
        Step(1);
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CInPlaceSpin::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A popup taking the focus does not end the edit.
    if (event->reason() != Qt::PopupFocusReason) {
        Finish();
    }
}
