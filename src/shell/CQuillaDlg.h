#pragma once

// The program's main window: caption-less, shaped by the skin's "back_large" picture, with the
// title strip, seven module buttons, three title buttons and four side buttons, the eight
// module pages over its module area (one shown at a time, ShowPage) and the three tool
// windows as drawers below it. It owns the open diary's session (DiarySession), handed to
// every page and window it makes: Open, Create and UnlockDiary select a diary and ask its
// password. Every button and shortcut
// key arrives as a command in OnCommand; registered messages arrive in OnRegisteredMessage.
//
// Creation builds the window; the rest of the initialisation (tip of the day, reminder timer,
// opening the last diary, a minimised start) runs when it is first shown. Until start-up
// allows it, requests to show the window are dropped, so a hidden or minimised start never
// flashes the window; the first restore then opens the last diary.

#include "controls/CCustomDialog.h"
#include "messages/RegisteredMessages.h"
#include "session/DiarySession.h"
#include "shell/DiaryOpener.h"
#include "shell/DrawerController.h"
#include "shell/MoodFaces.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class CCustomButton;
class CCustomTitleBar;
class ModulePages;
class ReminderTicker;
class TrayIcon;

class CQuillaDlg : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        kTemplateId = 313,
        kIdTitleStrip = 2790,
        kIconId = 350,
        // Buttons.
        kIdExit = 1,
        kIdHelp = 9,
        kIdOptions = 2001,
        kIdAbout = 2024,
        kIdContacts = 2030,
        kIdCookbook = 2041,
        kIdCreate = 2043,
        kIdDiary = 2056,
        kIdGraph = 2059,
        kIdMinimize = 2077,
        kIdOpen = 2083,
        kIdPlanner = 2086,
        kIdReminders = 2094,
        kIdTools = 2099,
        // Commands without a button of their own.
        kIdMinimizeCommand = 2104,
        kIdKeyDiary = 2105, // F2
        kIdKeyReminders = 2106,
        kIdKeyPlanner = 2107,
        kIdKeyContacts = 2108,
        kIdKeyCookbook = 2109,
        kIdKeyGraph = 2110,
        kIdKeyTools = 2111, // F8
        kIdToggleCalculator = 3810,
        kIdToggleNavigator = 3812,
        kIdToggleScratchPad = 3813,
        // Timers.
        kTimerMinimize = 997,
    };
    static constexpr int kWidth = 780;
    static constexpr int kHeightBesideButtons = 540; // the window is H + 540 high
    static constexpr int kMinimizeDelayMs = 200;
    static constexpr int kGraphPage = 6;

    struct ButtonPlace
    {
        int id;
        const char* picture; // base name: "<picture>_normal.qls", "<picture>_pushed.qls"
        QRect rect;          // client pixels
    };
    // The fourteen buttons and their places for module buttons h pixels high.
    static std::array<ButtonPlace, 14> ButtonPlaces(int h);
    static QRect TitleStripPlace() { return {30, 30, 419, 20}; }
    static QSize WindowSize(int h) { return {kWidth, h + kHeightBesideButtons}; }

    // The start-up state of the window.
    struct StartState
    {
        bool startHidden = true;          // ShowPage does nothing until start-up releases it
        bool deferredOpenPending = false; // the last diary opens at the first restore
        bool showAllowed = false;         // requests to show the window are dropped until set
        bool minimizeAtStart = false;     // "MinimizeOnLoad" at creation
        bool openAtStart = false;         // the last diary opens during initialisation
    };

    // Builds the window for the loaded skin; the splash shows each step of it.
    explicit CQuillaDlg(QWidget* parent = nullptr);
    ~CQuillaDlg() override;

    // Binds a handler (inherited); the one-argument form below runs a command.
    using CCustomDialog::OnCommand;
    // Runs the command of a button, a shortcut key or another window: true when the id is one
    // of the main window's commands.
    virtual bool OnCommand(int id);

    // Another start of the program asked for this window: show it restored and call for
    // attention with a beep and a flash.
    void RestoreForOtherInstance();
    // A diary handed over by name (the command line, another start of the program): selected
    // and unlocked as Open does with a chosen file, read-only when asked. A file that is not
    // there is reported and changes nothing.
    void OpenDiaryFile(const QString& path, bool readOnly = false);

    // The open diary, for every window the main window makes.
    DiarySession& Session() { return m_session; }
    const DiarySession& Session() const { return m_session; }

    CCustomTitleBar* TitleStrip() const;
    CCustomButton* Button(int id) const;
    // Puts the buttons, the title strip, the pages and the tool strips at their places.
    void PlaceControls();
    // Recomposes the title strip's text from the open diary.
    void UpdateTitles();

    // ---- Pages ---------------------------------------------------------------------------
    // Shows module page n (0 without a diary, or while the diary is not open) and hides the
    // others; does nothing while start-up keeps the window hidden.
    void ShowPage(int n);
    int CurrentPage() const { return m_currentPage; }
    int SavedPage() const { return m_savedPage; }
    ModulePages& Pages() const { return *m_pages; }
    DrawerController& Drawers() const { return *m_drawers; }
    TrayIcon& Tray() const { return *m_tray; }
    ReminderTicker& Reminders() const { return *m_reminders; }
    const MoodFaces& Faces() const { return m_faces; }
    const StartState& Start() const { return m_start; }
    QPoint LastPosition() const { return m_lastPosition.value_or(QPoint()); }

    // ---- Operations offered to the pages and tool windows ---------------------------------
    // A module button: page n, or page 0 when n is shown already; a warning without a diary,
    // the password prompt for a selected diary whose password is still due.
    static QString NoDiaryMessage();
    // Added to the title after a diary was created, until another diary is chosen.
    static QString CreatedNote() { return QStringLiteral(" (new diary created)"); }
    // Added to the title while the diary is read-only, with the reason.
    static QString ReadOnlyNote(const QString& why)
    {
        return QStringLiteral(" (read-only: %1)").arg(why);
    }
    void PressModuleButton(int page);
    // After the options sheet was saved (its pages' settings written): topmost, the start-up
    // shortcut, the diary's names, the shown entry and graph, and a restart for a new skin.
    void ApplySavedOptions(bool skinChanged);
    // Asks whether to restart now; on Yes starts the restart helper and closes.
    void RestartForNewSkin();
    // The desktop session ends: the program ends, whatever "ExitOption" says.
    void OnEndSession();

    // ---- Initialisation and size changes ---------------------------------------------------
    // The initialisation that follows creation; runs once, when the window is first shown.
    void OnInitDialog();
    bool Initialised() const { return m_initialised; }
    enum class SizeState { Minimized, Restored };
    // The window was minimised, or restored from minimised.
    void OnSizeChanged(SizeState state);
    // Timer 997: minimises the window shortly after a minimised start.
    bool MinimizeTimerActive() const { return m_minimizeTimer.isActive(); }
    void OnMinimizeTimer();

    void setVisible(bool visible) override;

protected:
    // Registered messages sent or posted to this window; gives the answer of a sent one.
    virtual qintptr OnRegisteredMessage(const RegisteredMessages::Message& message);

    // Handlers of the commands.
    virtual void OnModuleButton(int page);
    virtual void OnGraph();
    virtual void OnToggleDrawer(int command);
    virtual void OnOpen();
    virtual void OnCreate();
    virtual void OnOptions();
    virtual void OnHelp();
    virtual void OnAbout();
    virtual void OnExit();
    virtual void OnMinimize();

    void OnCancel() override;
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateTools();
    bool ShowRequestAllowed() const;
    void OnMoving();
    void OnNavigatorItem(QChar code);
    qintptr OnNotifyIcon(qintptr mouseMessage);
    bool DiaryReadyForModules();
    void AfterDiarySelected(int outcome, const DiarySession::State& before, bool created);
    void RunInitialisation();
    void EndStartup();
    void RememberDiary();
    static int FirstShowPage();

    DiarySession m_session;
    int m_buttonHeight;
    int m_currentPage = 0;
    int m_savedPage = 0;
    StartState m_start;
    bool m_initialised = false;
    bool m_createdNote = false;
    std::optional<QPoint> m_lastPosition;
    std::unique_ptr<ModulePages> m_pages;
    std::unique_ptr<DrawerController> m_drawers;
    std::unique_ptr<DiaryOpener> m_opener;
    TrayIcon* m_tray = nullptr;
    ReminderTicker* m_reminders = nullptr;
    MoodFaces m_faces;
    QTimer m_minimizeTimer;
};
