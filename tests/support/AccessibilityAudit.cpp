/*
 * Audits a Qt window for screen-reader use. UnnamedControls walks the accessibility tree from the
 * window and lists every visible control a user can reach or operate that has a blank accessible
 * name. It skips hidden subtrees and the contents of views. TabChain activates the window, presses
 * Tab repeatedly and records the focus order until focus wraps back to a widget already seen. The
 * window must be able to become active for TabChain to return anything.
 */
#include "AccessibilityAudit.h"

#include "controls/ControlId.h"

#include <QAccessible>
#include <QApplication>
#include <QMetaEnum>
#include <QTest>
#include <QWidget>

namespace {

// Roles a user operates: each needs a name even when it takes no focus (a picture button).
bool Operated(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Parts of a list or table are its content, read from the model; they are named by it.
bool ContentOfAView(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Cell:
    case QAccessible::Row:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::ScrollBar:
        return true;
    default:
        return false;
    }
}

QString Describe(QAccessibleInterface* iface)
{
    // The role's enum key, or "?" when the value has none. A full description reads like:
    // PushButton QPushButton id 12 "save".
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    QString text = QString::fromLatin1(role != nullptr ? role : "?");
    if (QObject* object = iface->object()) {
        text += QLatin1Char(' ') + QString::fromLatin1(object->metaObject()->className());
        if (object->isWidgetType()) {
            const int id = ControlId::Of(static_cast<QWidget*>(object));
            if (id != ControlId::kNone) {
                text += QStringLiteral(" id %1").arg(id);
            }
        }
        if (!object->objectName().isEmpty()) {
            text += QStringLiteral(" \"%1\"").arg(object->objectName());
        }
    }
    return text;
}

void Walk(QAccessibleInterface* iface, QStringList* unnamed, int depth)
{
    // Descent stops beyond depth 64, bounding the recursion.
    if (iface == nullptr || !iface->isValid() || depth > 64) {
        return;
    }
    const QAccessible::State state = iface->state();
    // An invisible element is skipped together with all its children.
    if (state.invisible) {
        return;
    }
    const QAccessible::Role role = iface->role();
    // View contents are skipped with their children, since the model names them.
    if (ContentOfAView(role)) {
        return;
    }
    // A focusable element counts unless it is only a container (client area, window or dialog).
    const bool reachable =
        Operated(role) || (state.focusable && role != QAccessible::Client &&
                           role != QAccessible::Window && role != QAccessible::Dialog);
    // A name of only whitespace counts as missing.
    if (reachable && iface->text(QAccessible::Name).trimmed().isEmpty()) {
        unnamed->append(Describe(iface));
    }
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i) {
        Walk(iface->child(i), unnamed, depth + 1);
    }
}

} // namespace

QStringList AccessibilityAudit::UnnamedControls(QWidget* window)
{
    QStringList unnamed;
    Walk(QAccessible::queryAccessibleInterface(window), &unnamed, 0);
    return unnamed;
}

QList<QWidget*> AccessibilityAudit::TabChain(QWidget* window, int limit)
{
    QList<QWidget*> chain;
    window->activateWindow();
    // If the window never becomes active, the chain stays empty.
    if (!QTest::qWaitForWindowActive(window)) {
        return chain;
    }
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < limit; ++i) {
        // Tab goes to the focused widget, or to the window while nothing has focus.
        QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        if (focus == nullptr) {
            // Losing focus altogether ends the chain.
            break;
        }
        // Tab kept inside one control (as links of a page do) counts it once.
        if (!chain.isEmpty() && chain.last() == focus) {
            continue;
        }
        if (chain.contains(focus)) {
            // Reaching a widget already in the chain means Tab has gone round once. Each widget
            // appears at most once, within `limit` presses.
            break; // round once
        }
        chain.append(focus);
    }
    return chain;
}
