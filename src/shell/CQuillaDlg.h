#pragma once

// The program's main window: caption-less, shaped by the skin's "back_large" picture, with
// the title strip, seven module buttons, three title buttons and four side buttons. Every
// button and shortcut key arrives as a command in OnCommand; registered messages arrive in
// OnRegisteredMessage. The module pages, drawers, tray icon and timers are added here later.

#include "CCustomDialog.h"
#include "RegisteredMessages.h"

#include <QPoint>
#include <QRect>
#include <array>

class CCustomButton;
class CCustomTitleBar;

class CQuillaDlg : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        kTemplateId = 313,
        kIdTitleStrip = 2790,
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
    };
    static constexpr int kWidth = 780;
    static constexpr int kHeightBesideButtons = 540; // the window is H + 540 high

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

    CCustomTitleBar* TitleStrip() const;
    CCustomButton* Button(int id) const;
    // Puts the buttons and the title strip at their places.
    void PlaceControls();
    // Recomposes the title strip's text from the open diary.
    void UpdateTitles();

protected:
    // Registered messages sent or posted to this window; gives the answer of a sent one.
    virtual qintptr OnRegisteredMessage(const RegisteredMessages::Message& message);

    // Handlers of the commands, filled in with the pages, drawers and diary handling.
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyOutline();
    void LoadButtonPictures();
    void CentreOnDesktop();

    int m_buttonHeight;
    bool m_shownOnce = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
