#include "controls/CInPlaceEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

CInPlaceEdit::CInPlaceEdit(QWidget* parent, const QString& text, Filter filter)
    : QLineEdit(text, parent), m_filter(filter)
{
    setFrame(false);
    if (m_filter != Filter::None) {
        // Dropped text would pass around the filter.
        setAcceptDrops(false);
    }
    selectAll();
}

bool CInPlaceEdit::Admits(Filter filter, QChar c)
{
    switch (filter) {
    case Filter::None:
        return true;
    case Filter::IntegerOnly:
        return c.isDigit() || c == QLatin1Char('-');
    case Filter::DecimalOnly:
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
    }
    return false;
}

void CInPlaceEdit::Finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_cancelled) {
        emit finished(false, QString(), -1);
    } else {
        emit finished(true, text(), -1);
    }
    hide();
    // Later, because the box may be inside its own event handler right now.
    QTimer::singleShot(0, this, &QObject::deleteLater);
}

bool CInPlaceEdit::event(QEvent* event)
{
    // Enter, Escape, Delete and Ctrl-combinations belong to the box, not to the window's
    // accelerators.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete ||
            (key->modifiers() & Qt::ControlModifier) != 0) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish();
        if (parentWidget() != nullptr) {
            parentWidget()->setFocus(Qt::OtherFocusReason);
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        m_cancelled = true;
        Finish();
        if (parentWidget() != nullptr) {
            parentWidget()->setFocus(Qt::OtherFocusReason);
        }
        event->accept();
        return;
    default:
        break;
    }
    if (m_filter != Filter::None) {
        if (event->matches(QKeySequence::Paste)) {
            InsertFiltered(QApplication::clipboard()->text());
            event->accept();
            return;
        }
        const QString typed = event->text();
        const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
        if (!control && !typed.isEmpty() && typed.at(0).isPrint() &&
            !std::all_of(typed.begin(), typed.end(),
                         [this](QChar c) { return Admits(m_filter, c); })) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::InsertFiltered(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (Admits(m_filter, c)) {
            kept += c;
        }
    }
    if (!kept.isEmpty()) {
        insert(kept);
    }
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or another popup of the box itself is not the end of the edit.
    if (event->reason() != Qt::PopupFocusReason) {
        Finish();
    }
}

void CInPlaceEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Its Paste would pass around the filter.
    if (m_filter != Filter::None) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}
