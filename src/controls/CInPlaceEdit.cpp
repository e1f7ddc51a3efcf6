#include "controls/CInPlaceEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QChar LocaleSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 ? point.at(0) : QLatin1Char('.');
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == LocaleSeparator();
}

QString CharacterHint(CInPlaceEdit::Filter filter)
{
    if (filter == CInPlaceEdit::Filter::IntegerOnly) {
        return QStringLiteral("Only whole numbers can be stored here.");
    }
    const QChar sep = LocaleSeparator();
    return sep == QLatin1Char('.')
               ? QStringLiteral("Only a number can be stored here (digits, \"-\" and \".\").")
               : QStringLiteral("Only a number can be stored here (digits, \"-\", \".\" or "
                                "\"%1\").")
                     .arg(sep);
}

} // namespace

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
    case Filter::DecimalOnly:
        // A whole-number box lets the separator in too: "64.5" must be seen whole and refused
        // when the edit ends, never read as 645.
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
               IsSeparator(c);
    }
    return false;
}

bool CInPlaceEdit::Storable(Filter filter, const QString& text)
{
    const QString t = Normalised(text).trimmed();
    if (filter == Filter::None || t.isEmpty()) {
        return true;
    }
    bool ok = false;
    if (filter == Filter::IntegerOnly) {
        const qlonglong v = t.toLongLong(&ok);
        return ok && v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    }
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

QString CInPlaceEdit::Normalised(const QString& text)
{
    QString out = text;
    const QChar sep = LocaleSeparator();
    if (sep != QLatin1Char('.')) {
        out.replace(sep, QLatin1Char('.'));
    }
    return out;
}

void CInPlaceEdit::Refuse(const QString& hint)
{
    emit refused(hint);
    // Shown beside the box, or where it stood once it has gone.
    QWidget* over = isVisible() || parentWidget() == nullptr ? this : parentWidget();
    const QPoint at = over == this ? QPoint(0, height()) : geometry().bottomLeft();
    QToolTip::showText(over->mapToGlobal(at), hint, over);
}

void CInPlaceEdit::Finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (!m_cancelled && !Storable(m_filter, text())) {
        Refuse(m_filter == Filter::IntegerOnly
                   ? QStringLiteral("\"%1\" is not a whole number; the value was left as it was.")
                         .arg(text())
                   : QStringLiteral("\"%1\" is not a number; the value was left as it was.")
                         .arg(text()));
        m_cancelled = true;
    }
    if (m_cancelled) {
        emit finished(false, QString(), -1);
    } else {
        emit finished(true, m_filter == Filter::None ? text() : Normalised(text()).trimmed(), -1);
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
        if (!control && !typed.isEmpty() && typed.at(0).isPrint()) {
            if (!std::all_of(typed.begin(), typed.end(),
                             [this](QChar c) { return Admits(m_filter, c); })) {
                Refuse(CharacterHint(m_filter));
                event->accept();
                return;
            }
            if (m_filter == Filter::IntegerOnly &&
                std::any_of(typed.begin(), typed.end(), IsSeparator)) {
                // Let in, so the whole text is refused at the end, and say so now.
                Refuse(CharacterHint(m_filter));
            }
            insert(Normalised(typed));
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::InsertFiltered(const QString& text)
{
    // A pasted text goes in whole or not at all: dropping the characters the box refuses
    // would make another number of it ("64.5 kg" is not 645).
    const QString pasted = text.trimmed();
    if (!std::all_of(pasted.begin(), pasted.end(),
                     [this](QChar c) { return Admits(m_filter, c); })) {
        Refuse(CharacterHint(m_filter));
        return;
    }
    insert(Normalised(pasted));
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
