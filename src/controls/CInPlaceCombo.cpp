/*
 * Opens the drop-down for a choice cell and turns its activations, keys and focus changes into the
 * chosen and finished signals. Each activation reports through chosen while the edit stays open.
 * Finish reports the final state once, then hides the box and deletes it on a later pass of the
 * event loop.
 */
#include "controls/CInPlaceCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTimer>

CInPlaceCombo::CInPlaceCombo(QWidget* parent, const QStringList& labels, int choice)
    : QComboBox(parent)
{
    addItems(labels);
    setMaxVisibleItems(kVisibleChoices);
    // An out-of-range choice leaves nothing selected, which Finish reports as no text and -1.
    setCurrentIndex(choice >= 0 && choice < labels.size() ? choice : -1);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Activations that arrive after Finish are ignored.
        if (!m_finished) {
            emit chosen(true, itemText(index), index);
        }
    });
}

void CInPlaceCombo::Finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_cancelled || currentIndex() < 0) {
        emit finished(false, QString(), -1);
    } else {
        emit finished(true, currentText(), currentIndex());
    }
    hidePopup();
    hide();
    // Deletion waits for the event loop, because Finish can run from inside this box's own key or
    // focus handler.
    QTimer::singleShot(0, this, &QObject::deleteLater);
}

void CInPlaceCombo::ReturnFocus()
{
    if (parentWidget() != nullptr) {
        parentWidget()->setFocus(Qt::OtherFocusReason);
    }
}

bool CInPlaceCombo::event(QEvent* event)
{
    // Accepting the override sends these keys to keyPressEvent instead of the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QComboBox::event(event);
}

void CInPlaceCombo::keyPressEvent(QKeyEvent* event)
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
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Backtab go to the base class unchanged, so they never trigger the popup below.
        QComboBox::keyPressEvent(event);
        return;
    default:
        // The first ordinary key only opens the list and is consumed; later keys act on the open
        // list.
        if (!view()->isVisible()) {
            showPopup();
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
}

void CInPlaceCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The dropped-down list takes the focus for a while; that is still the same edit.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible()) {
        Finish();
    }
}
