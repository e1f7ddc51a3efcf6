#pragma once

// The main window's shortcut keys, offered before any window sees them: F2 to F8 (the module
// buttons), Ctrl+F2 (navigator drawer) and Ctrl+F3 (calculator drawer). Installed on the
// whole application, so the keys work in every window of the program, modal ones included,
// but only while the main window exists and app::MainShortcutsEnabled is set: the windows that
// must keep them away clear that flag while they exist.

#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <span>

class CQuillaDlg;

class MainShortcutFilter : public QObject
{
    Q_OBJECT
public:
    struct Shortcut
    {
        QKeyCombination keys;
        int command;
    };

    explicit MainShortcutFilter(QObject* parent = nullptr);

    // The shortcut table of the main window.
    static std::span<const Shortcut> Table();
    // The command of a key with its modifiers, or 0.
    static int CommandFor(QKeyCombination keys);

    void SetMainWindow(CQuillaDlg* window) { m_mainWindow = window; }
    CQuillaDlg* MainWindow() const { return m_mainWindow.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Active() const;

    QPointer<CQuillaDlg> m_mainWindow;
};
