/*
 * Binds Alt+1 to Alt+5 to texts that a callback gives at the moment of the press. Each text goes
 * onto the clipboard, and the focused line edit, rich text or plain text control pastes it from
 * there.
 */
#include "dialogkit/ShortcutTextPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QWidget>

bool ShortcutTextPaste::Paste(const std::optional<QString>& text)
{
    if (!text) {
        return false;
    }
    // The clipboard is set before the focus is checked, so a text lands on it even when no text
    // control has the focus and false is returned.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(*text);
    }
    QWidget* focused = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        line->paste();
    } else if (auto* text = qobject_cast<QTextEdit*>(focused)) {
        text->paste();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        plain->paste();
    } else {
        return false;
    }
    return true;
}

void ShortcutTextPaste::Install(QWidget* window, TextOf textOf)
{
    for (int k = 1; k <= 5; ++k) {
        auto* shortcut =
            new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + k)), window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [k, textOf] { Paste(textOf ? textOf(k) : std::nullopt); });
    }
}
