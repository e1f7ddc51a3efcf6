/*
 * The main window of the program. The constructor builds the title strip, the button pictures, the
 * module pages, the drawers, the diary opener, the tray icon and the reminder ticker, and routes
 * each button to OnCommand. The first request to show it runs OnInitDialog through setVisible.
 * That step shows the tip, starts the reminders and decides from the settings whether to unlock
 * the remembered diary, show a page or minimise. Opening, creating or receiving a diary goes
 * through DiaryOpener and then AfterDiarySelected, and minimising or restoring goes through
 * OnSizeChanged. Registered messages arrive as custom events and are dispatched by name in
 * OnRegisteredMessage.
 */
#include "shell/CQuillaDlg.h"

#include "appstate/AppState.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomTitleBar.h"
#include "dialogkit/ModalRunner.h"
#include "dialogkit/TitledMessage.h"
#include "messages/RegisteredMessageEvent.h"
#include "options/CQuillaPSOptions.h"
#include "platform/AppIdentity.h"
#include "platform/Attention.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/CQuillaDlgLogo.h"
#include "shell/DiaryOpener.h"
#include "shell/LogoPicture.h"
#include "shell/MainWindowLook.h"
#include "shell/ModulePages.h"
#include "shell/NavigatorItems.h"
#include "shell/ProgramRestart.h"
#include "shell/ReminderTicker.h"
#include "shell/StartupShortcut.h"
#include "shell/SurfaceDrag.h"
#include "shell/TrayIcon.h"
#include "shell/dialogs/CQuillaDlgAbout.h"
#include "shell/dialogs/CQuillaDlgFirst.h"
#include "shell/dialogs/CQuillaDlgTips.h"
#include "shell/dialogs/CQuillaDlgTools.h"
#include "shell/dialogs/HelpViewer.h"
#include "shell/dialogs/ProgramFiles.h"
#include "skin/Skin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSessionManager>
#include <QWindowStateChangeEvent>

using quilla::platform::AppIdentity;
using quilla::platform::Attention;
using quilla::platform::SettingsStore;

namespace {

// Reads an integer setting by its Latin-1 name; callers compare the result with 0 or 1, except
// FirstShowPage, which range-checks it.
int ReadInt(const char* name)
{
    return SettingsStore::ReadSettingInt(QLatin1String(name));
}

} // namespace

// The fixed places of the fourteen buttons, as x, y, width and height, where h is the skin's
// button height. The top row is at y 50, and the four small buttons sit below it at y h + 50; with
// h = 60, Open lands at (30, 110). The constructor and PlaceControls both walk this list, so an
// entry added here is wired to OnCommand and moved with the rest.
std::array<CQuillaDlg::ButtonPlace, 14> CQuillaDlg::ButtonPlaces(int h)
{
    return {{
        {kIdAbout, "about", {450, 30, 100, 20}},
        {kIdMinimize, "minimize", {550, 30, 100, 20}},
        {kIdExit, "exit", {650, 30, 100, 20}},
        {kIdDiary, "diary", {30, 50, 110, h}},
        {kIdReminders, "reminder", {140, 50, 100, h}},
        {kIdPlanner, "planner", {240, 50, 100, h}},
        {kIdContacts, "contacts", {340, 50, 100, h}},
        {kIdCookbook, "cookbook", {440, 50, 100, h}},
        {kIdGraph, "graph", {540, 50, 100, h}},
        {kIdTools, "tools", {640, 50, 110, h}},
        {kIdOpen, "open", {30, h + 50, 30, 90}},
        {kIdCreate, "create", {60, h + 50, 30, 90}},
        {kIdOptions, "options", {690, h + 50, 30, 90}},
        {kIdHelp, "help", {720, h + 50, 30, 90}},
    }};
}

CQuillaDlg::CQuillaDlg(QWidget* parent)
    : CCustomDialog(kTemplateId, SkinBackground::kBackLarge, parent),
      m_buttonHeight(Skin::ButtonHeight())
{
    // A pop-up without caption or border that still has a task-bar button.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(AppIdentity::AppTitle());

    // The title strip is a control of the dialog template; it is sized once here, and
    // PlaceControls only moves it afterwards.
    if (CCustomTitleBar* title = TitleStrip()) {
        title->resize(TitleStripPlace().size());
    }
    // The window size depends on the skin's button height and is fixed before CentreOnDesktop
    // works on it.
    setFixedSize(WindowSize(m_buttonHeight));
    MainWindowLook::CentreOnDesktop(*this);

    // Each Advance hands a status text to the splash's progress display.
    CQuillaDlgLogo::Advance(QStringLiteral("Computing Transparency"));
    MainWindowLook::ApplyOutline(*this);

    CQuillaDlgLogo::Advance(QStringLiteral("Loading Main Buttons"));
    MainWindowLook::LoadButtonPictures(*this, m_buttonHeight);

    setWindowIcon(LogoPicture::ProgramIcon());
    CQuillaDlgLogo::Advance(QStringLiteral("Creating Main Windows"));
    // Pages, drawers, opener, tray and reminders must exist before OnMoving and the command wiring
    // below use them.
    CreateTools();

    // With no last position, OnMoving cannot find the origin unchanged, so this first call places
    // the controls, provided all pages exist.
    m_lastPosition.reset();
    OnMoving();
    // The id is copied into the lambda because the loop variable place does not outlive the loop.
    for (const ButtonPlace& place : ButtonPlaces(m_buttonHeight)) {
        const int id = place.id;
        CCustomDialog::OnCommand(id, [this, id] { OnCommand(id); });
    }

    m_faces.Load(ProgramFiles::Folder());
    m_opener->LoadDiaryNames();
    UpdateTitles();

    // AlwaysOnTop = 1 keeps the window above others from the start; ApplySavedOptions handles
    // later changes.
    if (ReadInt("AlwaysOnTop") == 1) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // MinimizeOnLoad nonzero means a minimised start, and PasswordCheck 0 means opening at start.
    // RunInitialisation revises openAtStart later: a minimised start never opens, and
    // OpenLastDiary turns opening on.
    m_start.minimizeAtStart = ReadInt("MinimizeOnLoad") != 0;
    m_start.openAtStart = ReadInt("PasswordCheck") == 0;

    // Whatever the session held before, the start begins from a closed session.
    m_session.Close();
    // The window's first sizing is a size change, and without "OpenLastDiary" a size change
    // forgets the last diary: such a start selects none. (Only its folder is kept, for the
    // file dialog.)
    if (ReadInt("OpenLastDiary") == 0) {
        // The folder of the last diary is kept for the file dialog before its path is cleared.
        DiaryOpener::NoteFolderOf(SettingsStore::ReadSettingString(QStringLiteral("DiaryFile")));
        SettingsStore::WriteSettingString(QStringLiteral("DiaryFile"), QString());
    }
    // With DiaryFile cleared above, this selects no diary.
    m_opener->SelectRememberedDiary();
    // The last diary is only a candidate until its password is given: nothing of it shows,
    // not even as a diary without entries, before UnlockDiary has looked at it.
    m_start.deferredOpenPending = true;

    new SurfaceDrag(this);
    // A desktop session end closes the window with kIdExit through OnEndSession, so the same
    // shutdown runs as for the Exit button.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { OnEndSession(); });
}

CQuillaDlg::~CQuillaDlg()
{
    // The timer and the reminder ticker stop first, so neither fires into a window being torn
    // down.
    m_minimizeTimer.stop();
    if (m_reminders != nullptr) {
        m_reminders->Stop();
    }
    if (m_tray != nullptr) {
        m_tray->Remove();
    }
    if (m_drawers != nullptr) {
        m_drawers->HideAll();
    }
    // Hides through the base class, which bypasses this class's show checks.
    CCustomDialog::setVisible(false);
    m_faces.Release();
    // The pages, drawers and timer hold the session, a member that goes before the base class
    // would delete them: they go first, while it is still there (the cookbook empties its
    // working set as it goes).
    while (!children().isEmpty()) {
        // Deleting a child removes it from children(), and the list is read again on each turn, so
        // the loop ends when no child is left, even if a child's destructor deletes siblings.
        delete children().constFirst();
    }
}

void CQuillaDlg::CreateTools()
{
    // The pages, drawers, opener and ticker below all share m_session, which outlives them (see
    // the destructor).
    m_pages = std::make_unique<ModulePages>(this, m_buttonHeight, m_session);
    m_pages->Create();
    if (CQuillaDlgTools* tools = m_pages->ToolsPage()) {
        // The version converter was started: the program closes for it.
        connect(tools, &CQuillaDlgTools::closeProgramRequested, this,
                [this] { EndDialog(kIdExit); });
    }
    m_drawers = std::make_unique<DrawerController>(this, m_buttonHeight, m_session);
    m_drawers->Create();
    // A drawer's toggle goes back through OnCommand with its kind's command. Its open request is
    // posted as that kind's registered message and handled later in OnRegisteredMessage.
    for (const DrawerController::Kind kind : DrawerController::kAll) {
        CToolDrawer* drawer = m_drawers->Window(kind);
        const int command = CToolDrawer::ToggleCommandOf(kind);
        drawer->SetToggleHandler([this, command] { OnCommand(command); });
        const QString open = CToolDrawer::OpenMessageOf(kind);
        drawer->SetOpenHandler([this, open] { RegisteredMessages::Post(this, open); });
    }
    m_opener = std::make_unique<DiaryOpener>(this, m_session);

    m_tray = new TrayIcon(this);
    // Tray mouse messages are posted as QLSNotifyIcon, with the mouse message in lParam, where
    // OnNotifyIcon reads it.
    connect(m_tray, &TrayIcon::mouseMessage, this, [this](int message) {
        RegisteredMessages::Post(this, QStringLiteral("QLSNotifyIcon"), TrayIcon::kIconId, message);
    });
    m_reminders = new ReminderTicker(this, m_session);
    // Single-shot timer used only by a minimised start (see RunInitialisation).
    m_minimizeTimer.setSingleShot(true);
    connect(&m_minimizeTimer, &QTimer::timeout, this, &CQuillaDlg::OnMinimizeTimer);
}

CCustomTitleBar* CQuillaDlg::TitleStrip() const
{
    return Control<CCustomTitleBar>(kIdTitleStrip);
}

CCustomButton* CQuillaDlg::Button(int id) const
{
    return Control<CCustomButton>(id);
}

void CQuillaDlg::PlaceControls()
{
    // Controls are moved, not resized; pages and drawers then place themselves. OnMoving calls
    // this whenever the window's origin changes.
    if (CCustomTitleBar* title = TitleStrip()) {
        title->move(TitleStripPlace().topLeft());
    }
    for (const ButtonPlace& place : ButtonPlaces(m_buttonHeight)) {
        if (CCustomButton* button = Button(place.id)) {
            button->move(place.rect.topLeft());
        }
    }
    if (m_pages != nullptr) {
        m_pages->Place();
    }
    if (m_drawers != nullptr) {
        m_drawers->PlaceStrips();
    }
}

void CQuillaDlg::UpdateTitles()
{
    CCustomTitleBar* title = TitleStrip();
    if (title == nullptr) {
        return;
    }
    if (!m_session.IsSelected()) {
        // The created note is cleared once no diary is selected, so a later selection never
        // inherits it.
        m_createdNote = false;
        title->setText(AppIdentity::AppTitle());
    } else {
        // Gives "app title - short name", followed by the created note and the read-only note when
        // they apply.
        QString text =
            QStringLiteral("%1 - %2").arg(AppIdentity::AppTitle(), m_session.ShortName());
        if (m_createdNote) {
            // Until another diary is chosen, the title says that this one was just made.
            text += CreatedNote();
        }
        if (m_session.IsReadOnly()) {
            text += ReadOnlyNote(m_session.ReadOnlyReason());
        }
        title->setText(text);
    }
    // Repaints at once instead of waiting for the next paint event.
    title->repaint();
}

// ---- Initialisation ------------------------------------------------------------------------

int CQuillaDlg::FirstShowPage()
{
    // Values outside 0 to kCount - 1 fall back to page 0; for example, FirstShow = -1 or FirstShow
    // = kCount shows page 0.
    const int page = ReadInt("FirstShow");
    return page >= 0 && page < ModulePages::kCount ? page : 0;
}

void CQuillaDlg::OnInitDialog()
{
    // Set before RunInitialisation, whose own show() calls pass through setVisible and would
    // otherwise run the initialisation again.
    m_initialised = true;
    RunInitialisation();
    EndStartup();
}

void CQuillaDlg::EndStartup()
{
    // From here on the shortcut keys work, unless a window that suspends them is open. A
    // first password prompt switches them on as it closes; a start without one (no last
    // diary, a new diary, a minimised start) must not leave them off for the whole run.
    if (app::ShortcutSuspensions == 0) {
        app::MainShortcutsEnabled = true;
    }
}

void CQuillaDlg::RunInitialisation()
{
    // The splash goes down before the main window appears.
    CQuillaDlgLogo::DestroyIfShown();
    show(); // dropped until start-up allows it

    // The tip of the day; its position is kept when it goes, at the end of initialisation.
    auto tips = std::make_unique<CQuillaDlgTips>(this);
    // The tip is modal, so the rest of the start waits until it closes.
    if (tips->ShowAtStartup()) {
        ModalRunner::Exec(*tips);
    }

    // ShowReminderOnStart selects the ticker's start-up period, otherwise the regular one.
    m_reminders->Start(ReadInt("ShowReminderOnStart") != 0 ? ReminderTicker::kStartupPeriodMs
                                                           : ReminderTicker::kPeriodMs);
    // A minimised start never opens a diary; otherwise OpenLastDiary turns opening on, even when
    // PasswordCheck left it off.
    if (m_start.minimizeAtStart) {
        m_start.openAtStart = false;
    } else if (ReadInt("OpenLastDiary") != 0) {
        m_start.openAtStart = true;
    }

    if (m_start.openAtStart) {
        m_start.showAllowed = true;
        m_start.startHidden = false;
        // Unlocks only when a remembered diary is selected and its ExtLoc is positive. The window
        // first shows without taking focus, so the password prompt appears over it.
        if (ReadInt("OpenLastDiary") != 0 && m_session.IsSelected() && m_session.ExtLoc() > 0) {
            setAttribute(Qt::WA_ShowWithoutActivating, true);
            show();
            setAttribute(Qt::WA_ShowWithoutActivating, false);
            const DiaryOpener::Outcome outcome = m_opener->UnlockDiary();
            RegisteredMessages::Post(this, QStringLiteral("QLSSetText"));
            // Any outcome other than Opened ends on page 0 and skips the FirstShow page.
            if (outcome != DiaryOpener::Outcome::Opened) {
                ShowPage(0);
                return;
            }
        }
        m_pages->ShowEntryOfRow(0);
        m_currentPage = FirstShowPage();
        ShowPage(m_currentPage);
        return;
    }
    m_currentPage = FirstShowPage();
    // A minimised start shows nothing now; the timer minimises the window after kMinimizeDelayMs.
    if (m_start.minimizeAtStart) {
        m_minimizeTimer.start(kMinimizeDelayMs);
        return;
    }
    // Nothing opens at start and the window does not start minimised: it shows now, or it
    // would stay hidden with no way to reach it.
    m_start.showAllowed = true;
    m_start.startHidden = false;
    ShowPage(m_currentPage);
}

void CQuillaDlg::OnMinimizeTimer()
{
    m_minimizeTimer.stop();
    showMinimized();
}

bool CQuillaDlg::ShowRequestAllowed() const
{
    // While minimised, shows are refused only when the tray icon is up.
    if (windowState() & Qt::WindowMinimized) {
        // Minimised to the notification area, the window stays hidden.
        return !m_tray->IsShown();
    }
    if (!m_start.showAllowed) {
        return false;
    }
    // Also refused during a minimised start that is still hidden.
    return !(m_start.minimizeAtStart && m_start.startHidden);
}

void CQuillaDlg::setVisible(bool visible)
{
    // Every show passes through here: the first one runs the start-up, and a refused request
    // leaves the window as it is. Hiding is never refused.
    if (visible && !m_initialised) {
        OnInitDialog();
    }
    if (visible && !ShowRequestAllowed()) {
        return;
    }
    CCustomDialog::setVisible(visible);
}

// ---- Pages ---------------------------------------------------------------------------------

void CQuillaDlg::ShowPage(int n)
{
    // An out-of-range page, or no selected diary, falls back to page 0; for example, ShowPage(3)
    // with no diary selected shows page 0.
    if (!m_session.IsSelected() || n < 0 || n >= ModulePages::kCount) {
        n = 0;
    }
    // During a hidden start nothing shows, and m_currentPage keeps its value.
    if (m_start.startHidden) {
        return;
    }
    // A selected diary whose password was not given shows only page 0.
    if (!m_session.IsAvailable()) {
        n = 0;
    }
    if (!m_pages->AllExist()) {
        return;
    }
    CQuillaDlgLogo::DestroyIfShown();
    m_pages->ShowOnly(n);
    m_currentPage = n;
    // The first-time page is told which page is now shown.
    if (CQuillaDlgFirst* first = m_pages->FirstTimePage()) {
        first->SetLastPage(n);
    }
}

void CQuillaDlg::PressModuleButton(int page)
{
    OnModuleButton(page);
}

bool CQuillaDlg::DiaryReadyForModules()
{
    // NoEntries counts as ready: only NotOpened stops the button after the prompt.
    if (m_session.IsSelected() && !m_session.IsAvailable()) {
        // A diary is selected but its password was never given (its prompt is still due):
        // ask for it now rather than answer the button with nothing.
        const DiaryOpener::Outcome outcome = m_opener->UnlockDiary();
        RegisteredMessages::Post(this, QStringLiteral("QLSSetText"));
        if (outcome == DiaryOpener::Outcome::NotOpened) {
            ShowPage(0);
            return false;
        }
    }
    if (!m_session.IsSelected()) {
        // Reached when the prompt did not leave a diary selected, or none was selected to begin
        // with.
        TitledMessage::Warn(this, NoDiaryMessage());
        return false;
    }
    return true;
}

QString CQuillaDlg::NoDiaryMessage()
{
    return QStringLiteral("You must open or create a diary first!");
}

void CQuillaDlg::OnModuleButton(int page)
{
    if (!DiaryReadyForModules()) {
        return;
    }
    // Pressing the button of the page already shown toggles back to page 0.
    ShowPage(m_currentPage == page ? 0 : page);
}

void CQuillaDlg::OnGraph()
{
    if (!DiaryReadyForModules()) {
        return;
    }
    if (m_currentPage == kGraphPage) {
        ShowPage(0);
        return;
    }
    // The refill is posted ahead of showing the page, so the graph page's lists are refilled when
    // the event loop delivers it.
    RegisteredMessages::Post(this, QStringLiteral("QLSListTrnsfr"));
    ShowPage(kGraphPage);
}

// ---- Commands ------------------------------------------------------------------------------

bool CQuillaDlg::OnCommand(int id)
{
    // The module buttons and their keys (F2 to F8, Graph apart).
    static constexpr std::array<std::pair<int, int>, 12> kModules = {{
        {kIdDiary, 1},
        {kIdKeyDiary, 1},
        {kIdReminders, 2},
        {kIdKeyReminders, 2},
        {kIdPlanner, 3},
        {kIdKeyPlanner, 3},
        {kIdContacts, 4},
        {kIdKeyContacts, 4},
        {kIdCookbook, 5},
        {kIdKeyCookbook, 5},
        {kIdTools, 7},
        {kIdKeyTools, 7},
    }};
    // A module button and its key share a page number; the first match goes to OnModuleButton.
    for (const auto& [command, page] : kModules) {
        if (command == id) {
            OnModuleButton(page);
            return true;
        }
    }
    switch (id) {
    case kIdGraph:
    case kIdKeyGraph:
        OnGraph();
        return true;
    case kIdToggleCalculator:
    case kIdToggleNavigator:
    case kIdToggleScratchPad:
        OnToggleDrawer(id);
        return true;
    case kIdOpen:
        OnOpen();
        return true;
    case kIdCreate:
        OnCreate();
        return true;
    case kIdOptions:
        OnOptions();
        return true;
    case kIdHelp:
        OnHelp();
        return true;
    case kIdAbout:
        OnAbout();
        return true;
    case kIdExit:
        OnExit();
        return true;
    case kIdMinimize:
    case kIdMinimizeCommand:
        OnMinimize();
        return true;
    // Ids this window does not handle return false.
    default:
        return false;
    }
}

void CQuillaDlg::OnToggleDrawer(int command)
{
    // Commands that name no drawer kind do nothing.
    if (const auto kind = DrawerController::ForCommand(command)) {
        m_drawers->Toggle(*kind);
    }
}

void CQuillaDlg::OnOpen()
{
    // The state before the choice lets AfterDiarySelected bring the old diary back; a cancelled
    // choice changes nothing.
    const DiarySession::State before = m_session.Current();
    if (!m_opener->ChooseDiaryFile()) {
        return;
    }
    // The outcome is passed as int and cast back to DiaryOpener::Outcome.
    AfterDiarySelected(static_cast<int>(m_opener->UnlockDiary()), before, false);
}

void CQuillaDlg::OpenDiaryFile(const QString& path, bool readOnly)
{
    // Same path as OnOpen, with the file and read-only flag given by the caller instead of a file
    // dialog.
    const DiarySession::State before = m_session.Current();
    if (!m_opener->SelectDiaryFile(path, readOnly)) {
        return;
    }
    AfterDiarySelected(static_cast<int>(m_opener->UnlockDiary()), before, false);
}

void CQuillaDlg::OnCreate()
{
    const DiarySession::State before = m_session.Current();
    if (!m_opener->CreateDiary()) {
        return;
    }
    // created = true lets a new diary without entries still be remembered and marked in the title.
    AfterDiarySelected(static_cast<int>(m_opener->UnlockDiary()), before, true);
}

void CQuillaDlg::AfterDiarySelected(int result, const DiarySession::State& before, bool created)
{
    // Three cases: NotOpened with a previous diary restores that diary; Opened goes to page 1 and
    // its last entry; anything else shows page 0.
    const auto outcome = static_cast<DiaryOpener::Outcome>(result);
    m_createdNote = false;
    if (outcome == DiaryOpener::Outcome::NotOpened && !before.path.isEmpty()) {
        // The new diary was not opened: the one open before stays open, as the settings say.
        m_opener->Restore(before);
        ShowPage(m_currentPage);
        RegisteredMessages::Post(this, QStringLiteral("QLSSetText"));
        return;
    }
    if (outcome == DiaryOpener::Outcome::Opened) {
        // OnModuleButton toggles, so it is called only when page 1 is not current; otherwise it
        // would switch to page 0.
        if (m_currentPage != 1) {
            OnModuleButton(1);
        }
        m_pages->SelectLastEntry();
    } else {
        ShowPage(0);
    }
    // A new diary has no entries, hence no password, until its first entry: it is remembered
    // all the same, or creating it would be forgotten at the next start.
    if (outcome == DiaryOpener::Outcome::Opened ||
        (created && outcome == DiaryOpener::Outcome::NoEntries)) {
        if (created) {
            m_pages->ShowBanner(DiaryOpener::Banner());
            m_createdNote = true;
        }
        RememberDiary();
    }
    RegisteredMessages::Post(this, QStringLiteral("QLSSetText"));
}

void CQuillaDlg::RememberDiary()
{
    // The path and ExtLoc of the session are stored, so the next start can select this diary.
    SettingsStore::WriteSettingString(QStringLiteral("DiaryFile"), m_session.Path());
    SettingsStore::WriteSettingInt(QStringLiteral("ExtLoc"), m_session.ExtLoc());
}

void CQuillaDlg::OnOptions()
{
    // The sheet gets a lookup from mood to face picture and a way to open the options help topic.
    CQuillaPSOptions sheet(
        m_session, this, [this](int mood) { return m_faces.Face(mood); },
        [] { HelpViewer::ShowTopic(QStringLiteral("hlpOptions.html")); });
    if (ModalRunner::Exec(sheet) != QDialog::Accepted) {
        return;
    }
    // Settings are stored only when the sheet was accepted; StoreSettings reports whether the skin
    // changed.
    const bool skinChanged = sheet.StoreSettings();
    sheet.StoreDiaryConfig();
    ApplySavedOptions(skinChanged);
}

void CQuillaDlg::ApplySavedOptions(bool skinChanged)
{
    MainWindowLook::ApplyAlwaysOnTop(*this);
    // The start-up shortcut is created or removed each time options are applied, following
    // LoadAtWinStartup.
    if (ReadInt("LoadAtWinStartup") != 0) {
        StartupShortcut::Create(QCoreApplication::applicationFilePath(), AppIdentity::AppTitle());
    } else {
        StartupShortcut::Remove();
    }
    if (m_session.IsSelected()) {
        m_opener->LoadDiaryNames();
    }
    m_pages->ShowSelectedEntry();
    // An open graph page is redrawn with the new options.
    if (m_currentPage == kGraphPage) {
        m_pages->PostDrawGraph();
    }
    if (skinChanged) {
        RestartForNewSkin();
    }
}

void CQuillaDlg::RestartForNewSkin()
{
    // The window ends only when AskAndStart returns true.
    if (ProgramRestart::AskAndStart(this)) {
        EndDialog(kIdExit);
    }
}

void CQuillaDlg::OnHelp()
{
    HelpViewer::ShowTopic(QLatin1String(HelpViewer::kMainTopic));
}

void CQuillaDlg::OnAbout()
{
    CQuillaDlgAbout about(this);
    ModalRunner::Exec(about);
}

void CQuillaDlg::OnExit()
{
    // ExitOption 0 ends the program; any other value only minimises, where OnSizeChanged may move
    // the window to the tray.
    if (ReadInt("ExitOption") == 0) {
        EndDialog(kIdExit);
        return;
    }
    showMinimized();
}

void CQuillaDlg::OnMinimize()
{
    showMinimized();
}

void CQuillaDlg::OnCancel()
{
    // The desktop's close request (there is no close box) follows "ExitOption" like Exit.
    if (ReadInt("ExitOption") == 0) {
        // Ends with kIdCancel instead of kIdExit.
        EndDialog(kIdCancel);
        return;
    }
    showMinimized();
}

void CQuillaDlg::OnEndSession()
{
    EndDialog(kIdExit);
}

void CQuillaDlg::RestoreForOtherInstance()
{
    // The tray icon is removed before showNormal, whose restore runs OnSizeChanged through
    // changeEvent.
    m_tray->Remove();
    showNormal();
    raise();
    Attention::Beep();
    Attention::FlashCaption(this);
}

// ---- Size changes --------------------------------------------------------------------------

void CQuillaDlg::OnSizeChanged(SizeState state)
{
    // Each minimise or restore clears DiaryFile when OpenLastDiary is 0, as the constructor does.
    if (ReadInt("OpenLastDiary") == 0) {
        SettingsStore::WriteSettingString(QStringLiteral("DiaryFile"), QString());
    }
    if (state == SizeState::Minimized) {
        // MinimizeLocation nonzero sends the window to the tray. It hides only when the icon was
        // added; otherwise a message shows and the window stays minimised.
        if (ReadInt("MinimizeLocation") != 0) {
            if (m_tray->Add(LogoPicture::ProgramIcon(), AppIdentity::AppTitle())) {
                CCustomDialog::setVisible(false);
            } else {
                quilla::platform::MessageBox::Show(
                    this, {QStringLiteral("Error while creating the taskbar icon!"), QString(),
                           quilla::platform::MessageIcon::None,
                           quilla::platform::MessageButtons::Ok, false});
            }
        }
        // afterRestore = 1 cancels a pending deferred open, so the restore branch below asks for
        // the password again.
        if (ReadInt("afterRestore") == 1) {
            m_start.deferredOpenPending = false;
        }
        // The page shown is kept, so the restore can return to it.
        m_savedPage = m_currentPage;
        return;
    }

    ShowPage(0);
    if (m_start.openAtStart) {
        m_start.deferredOpenPending = false;
    }
    m_start.showAllowed = true;
    // Restored from the notification area or from a hidden start, the window shows before any
    // password prompt appears over it.
    const auto showFirst = [this] {
        if (!isVisible()) {
            show();
        }
    };
    // Runs at most once: the remembered diary is selected again and unlocked. Success goes to the
    // FirstShow page, anything else to page 0.
    if (m_start.deferredOpenPending) {
        m_start.startHidden = false;
        m_start.deferredOpenPending = false;
        showFirst();
        m_opener->SelectRememberedDiary();
        if (m_session.IsSelected() && m_session.ExtLoc() > 0) {
            if (m_opener->UnlockDiary() == DiaryOpener::Outcome::Opened) {
                m_currentPage = m_savedPage = FirstShowPage();
            } else {
                m_currentPage = 0;
            }
        }
    } else {
        showFirst();
        raise();
        ShowPage(0);
        // afterRestore = 1 closes the session on each restore, so a selected diary with a positive
        // ExtLoc is asked for its password again.
        if (ReadInt("afterRestore") == 1) {
            m_session.Close();
            if (m_session.IsSelected() && m_session.ExtLoc() > 0) {
                m_opener->UnlockDiary();
            } else if (!m_session.IsSelected()) {
                m_session.Deselect();
                m_currentPage = 0;
            }
        }
        // Without "afterRestore" the diary stays as it was: a restore never opens a diary
        // whose password was not given.
    }
    // A session that is not open at this point always shows page 0, whatever page was saved.
    if (!m_session.IsOpen()) {
        m_currentPage = m_savedPage = 0;
    }
    m_start.startHidden = false;
    ShowPage(m_savedPage);
    RegisteredMessages::Post(this, QStringLiteral("QLSSetText"));
}

void CQuillaDlg::changeEvent(QEvent* event)
{
    CCustomDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Only a change into or out of the minimised state calls OnSizeChanged; maximising a
        // window that is not minimised calls neither.
        const bool was = change->oldState() & Qt::WindowMinimized;
        const bool now = windowState() & Qt::WindowMinimized;
        if (now && !was) {
            OnSizeChanged(SizeState::Minimized);
        } else if (was && !now) {
            OnSizeChanged(SizeState::Restored);
        }
    } else if (event->type() == QEvent::ActivationChange) {
        // Activation raises all drawers with the window; losing it posts a close message for each
        // of the three drawers.
        if (isActiveWindow()) {
            m_drawers->RaiseAll();
        } else {
            for (const auto kind :
                 {DrawerController::Kind::Calculator, DrawerController::Kind::Navigator,
                  DrawerController::Kind::ScratchPad}) {
                RegisteredMessages::Post(this, DrawerController::CloseMessageOf(kind));
            }
        }
    }
}

// ---- Moving --------------------------------------------------------------------------------

void CQuillaDlg::moveEvent(QMoveEvent* event)
{
    CCustomDialog::moveEvent(event);
    OnMoving();
}

void CQuillaDlg::OnMoving()
{
    // Skips until all pages exist, and whenever the origin has not changed.
    if (m_pages == nullptr || !m_pages->AllExist()) {
        return;
    }
    const QPoint origin = geometry().topLeft();
    if (m_lastPosition == origin) {
        return;
    }
    for (const DrawerController::Kind kind : DrawerController::kAll) {
        if (DrawerController::IsOpen(kind)) {
            // Open drawers are closed at once with Send, before the controls move.
            RegisteredMessages::Send(this, DrawerController::CloseMessageOf(kind));
        }
    }
    PlaceControls();
    m_lastPosition = origin;
}

// ---- Registered messages -------------------------------------------------------------------

qintptr CQuillaDlg::OnRegisteredMessage(const RegisteredMessages::Message& message)
{
    const QString& name = message.name;
    if (name == QLatin1String("QLSNotifyIcon")) {
        // The tray handler's result is returned; every other name returns 0.
        return OnNotifyIcon(message.lParam);
    }
    if (name == QLatin1String("QLSSetText")) {
        UpdateTitles();
    } else if (name == QLatin1String("QLSListTrnsfr")) {
        m_pages->Refill(ModulePages::kGraphPage);
    } else if (name == QLatin1String("QLSDrawGraph")) {
        m_pages->PostDrawGraph();
    } else if (name == QLatin1String("QLSNavigatorSel")) {
        // wParam carries the navigator item's UTF-16 code.
        OnNavigatorItem(QChar(static_cast<char16_t>(message.wParam)));
    } else if (const auto kind = DrawerController::ForMessage(name)) {
        // For drawer messages, names ending in "In" open the drawer and all others close it.
        if (name.endsWith(QLatin1String("In"))) {
            m_drawers->Open(*kind);
        } else {
            m_drawers->Close(*kind);
        }
    }
    return 0;
}

qintptr CQuillaDlg::OnNotifyIcon(qintptr mouseMessage)
{
    // Only left or right button presses restore the window; other mouse messages return -1 and
    // leave the tray icon in place.
    if (mouseMessage != TrayIcon::kLeftButtonDown && mouseMessage != TrayIcon::kRightButtonDown) {
        return -1;
    }
    m_tray->Remove();
    showNormal();
    raise();
    activateWindow();
    return 0;
}

void CQuillaDlg::OnNavigatorItem(QChar code)
{
    // The navigator closes before its item runs, so a page or dialog it opens is not covered by
    // it.
    m_drawers->Close(DrawerController::Kind::Navigator);
    const NavigatorItems::Item item = NavigatorItems::ForCode(code);
    using Action = NavigatorItems::Action;
    switch (item.action) {
    case Action::None:
        break;
    case Action::ModuleButton:
        OnModuleButton(item.page);
        break;
    case Action::DiaryTab:
        // Page 1 must show, not toggle back to page 0.
        if (m_currentPage == 1) {
            m_currentPage = 0;
        }
        OnModuleButton(1);
        m_pages->SelectTab(ModulePages::kDiaryPage, item.tab);
        break;
    case Action::NutritionTab:
        // Clearing the current page makes OnModuleButton(5) show page 5 even when page 5 is
        // current, instead of toggling back to page 0.
        m_currentPage = 0;
        OnModuleButton(5);
        m_pages->SelectTab(ModulePages::kNutritionPage, item.tab);
        break;
    case Action::Graph:
        OnGraph();
        break;
    case Action::ToolsCommand:
        if (CQuillaDlgTools* tools = m_pages->ToolsPage()) {
            tools->Command(item.command);
        }
        break;
    case Action::Options:
        OnOptions();
        break;
    }
}

void CQuillaDlg::customEvent(QEvent* event)
{
    // Events that do not decode as registered messages go to the base class.
    const std::optional<RegisteredMessages::Message> message = RegisteredMessages::Decode(event);
    if (!message) {
        CCustomDialog::customEvent(event);
        return;
    }
    const qintptr result = OnRegisteredMessage(*message);
    // Only a RegisteredMessageEvent gets the handler's result back; for other events the result is
    // unused.
    if (auto* sent = dynamic_cast<RegisteredMessageEvent*>(event)) {
        sent->SetResult(result);
    }
}

// ---- Keys and mouse ------------------------------------------------------------------------

void CQuillaDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Escape minimises instead of closing the dialog, Enter is swallowed, and F1 without modifiers
    // opens help; all other keys go to the base class.
    case Qt::Key_Escape:
        OnMinimize();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept(); // no default button
        return;
    case Qt::Key_F1:
        if (event->modifiers() == Qt::NoModifier) {
            OnHelp();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    CCustomDialog::keyPressEvent(event);
}
