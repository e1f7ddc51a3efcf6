#pragma once

// A main window over a small fixture skin, with a diary "Travel.qli" in a temporary folder,
// every platform seam on and modal windows run by scripts. The window is shown (so its
// initialisation runs) unless a test says otherwise.

#include "DiaryFixture.h"
#include "ShellScope.h"
#include "SkinFixture.h"
#include "shell/CQuillaDlg.h"

#include <QStringList>
#include <functional>
#include <memory>

class CQuillaDlgSec;
class MainShortcutFilter;

class MainWindowFixture : public DiaryTest
{
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;
    void SetUp() override;
    void TearDown() override;

    CQuillaDlg& MakeWindow(int h = 40, bool show = true);
    CQuillaDlg& Window() { return *m_window; }
    // The window's session: the open diary as it has it.
    DiarySession& Session() { return m_window->Session(); }

    // An entry protected with the password, with one reset question, in "Travel.qli" or in the
    // diary of another index path.
    void AddSecuredEntry(const std::string& password, const QString& otherIndexPath = {});
    QString IndexPath() const { return QString::fromStdString(indexPath); }
    std::uint16_t ExtLoc() const { return static_cast<std::uint16_t>(indexPath.size() - 3); }
    // The diary as the last one of an earlier run ("DiaryFile", "ExtLoc", "shortFile").
    void RememberAsLastDiary();

    // The next password prompt types the password and presses OK (or Cancel); `during` runs
    // while it is open.
    static void AnswerPrompt(const QString& password,
                             std::function<void(CQuillaDlgSec&)> during = {});
    static void CancelPrompt();
    // Open (2083) with the file dialog choosing the path.
    void OpenThroughTheWindow(const QString& path);

    // The main window's shortcut keys, as start-up installs them.
    void InstallShortcutKeys();

    static QStringList Messages();
    bool PageVisible(int n) const;
    static void ProcessPosted();

    SkinFixture skins;

private:
    std::unique_ptr<ShellScope> m_scope;
    std::unique_ptr<CQuillaDlg> m_window;
    std::unique_ptr<MainShortcutFilter> m_shortcuts;
};
