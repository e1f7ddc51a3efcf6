#include "CQuillaDlg.h"

#include "AppState.h"
#include "CCustomButton.h"
#include "CCustomTitleBar.h"
#include "CQuillaDlgLogo.h"
#include "LogoPicture.h"
#include "RegisteredMessageEvent.h"
#include "Skin.h"
#include "WindowOutline.h"
#include "platform/AppIdentity.h"
#include "platform/Attention.h"
#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

using quilla::platform::AppIdentity;
using quilla::platform::Attention;
using quilla::platform::SettingsStore;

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

    if (CCustomTitleBar* title = TitleStrip()) {
        title->resize(TitleStripPlace().size());
    }
    setFixedSize(WindowSize(m_buttonHeight));
    CentreOnDesktop();

    CQuillaDlgLogo::Advance(QStringLiteral("Computing Transparency"));
    ApplyOutline();

    CQuillaDlgLogo::Advance(QStringLiteral("Loading Main Buttons"));
    LoadButtonPictures();

    setWindowIcon(LogoPicture::ProgramIcon());
    CQuillaDlgLogo::Advance(QStringLiteral("Creating Main Windows"));

    PlaceControls();
    for (const ButtonPlace& place : ButtonPlaces(m_buttonHeight)) {
        const int id = place.id;
        CCustomDialog::OnCommand(id, [this, id] { OnCommand(id); });
    }
    UpdateTitles();
}

CQuillaDlg::~CQuillaDlg() = default;

CCustomTitleBar* CQuillaDlg::TitleStrip() const
{
    return Control<CCustomTitleBar>(kIdTitleStrip);
}

CCustomButton* CQuillaDlg::Button(int id) const
{
    return Control<CCustomButton>(id);
}

void CQuillaDlg::CentreOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void CQuillaDlg::ApplyOutline()
{
    // The background already holds "back_large": cut the outline from it rather than reading
    // the picture again. Without it, the outline's own loading reports the missing picture.
    if (Background().IsNull()) {
        WindowOutline::ComputeWindowOutline(this);
        return;
    }
    setMask(WindowOutline::Region(Background().Picture().toImage(), size(),
                                  Skin::Colour(SkinColour::Outline).rgb()));
}

void CQuillaDlg::LoadButtonPictures()
{
    const QColor transparency = Skin::Colour(SkinColour::PictureTransparency);
    for (const ButtonPlace& place : ButtonPlaces(m_buttonHeight)) {
        CCustomButton* button = Button(place.id);
        if (button == nullptr) {
            continue;
        }
        button->resize(place.rect.size());
        const QString base = QString::fromLatin1(place.picture);
        button->LoadPictures(base + QStringLiteral("_normal.qls"),
                             base + QStringLiteral("_pushed.qls"), transparency);
        button->SetPictureAlignment(CCustomButton::kPictureCentreTop);
        button->SetShiftWhenPushed(false);
        button->SetShowFocus(false);
        button->setFocusPolicy(Qt::NoFocus);
        // The window has no default button: Enter presses nothing.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void CQuillaDlg::PlaceControls()
{
    if (CCustomTitleBar* title = TitleStrip()) {
        title->move(TitleStripPlace().topLeft());
    }
    for (const ButtonPlace& place : ButtonPlaces(m_buttonHeight)) {
        if (CCustomButton* button = Button(place.id)) {
            button->move(place.rect.topLeft());
        }
    }
}

void CQuillaDlg::UpdateTitles()
{
    CCustomTitleBar* title = TitleStrip();
    if (title == nullptr) {
        return;
    }
    if (app::CurrentDiaryPath.isEmpty()) {
        title->setText(AppIdentity::AppTitle());
    } else {
        title->setText(QStringLiteral("%1 - %2").arg(
            AppIdentity::AppTitle(),
            SettingsStore::ReadSettingString(QStringLiteral("shortFile"))));
    }
    title->repaint();
}

bool CQuillaDlg::OnCommand(int id)
{
    switch (id) {
    case kIdDiary:
    case kIdKeyDiary:
        OnModuleButton(1);
        return true;
    case kIdReminders:
    case kIdKeyReminders:
        OnModuleButton(2);
        return true;
    case kIdPlanner:
    case kIdKeyPlanner:
        OnModuleButton(3);
        return true;
    case kIdContacts:
    case kIdKeyContacts:
        OnModuleButton(4);
        return true;
    case kIdCookbook:
    case kIdKeyCookbook:
        OnModuleButton(5);
        return true;
    case kIdGraph:
    case kIdKeyGraph:
        OnGraph();
        return true;
    case kIdTools:
    case kIdKeyTools:
        OnModuleButton(7);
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
    default:
        return false;
    }
}

// The module pages, drawers, diary handling and the windows they open come with their
// modules; until then these commands do nothing.
void CQuillaDlg::OnModuleButton(int)
{
}
void CQuillaDlg::OnGraph()
{
}
void CQuillaDlg::OnToggleDrawer(int)
{
}
void CQuillaDlg::OnOpen()
{
}
void CQuillaDlg::OnCreate()
{
}
void CQuillaDlg::OnOptions()
{
}
void CQuillaDlg::OnHelp()
{
}
void CQuillaDlg::OnAbout()
{
}

void CQuillaDlg::OnExit()
{
    EndDialog(kIdExit);
}

void CQuillaDlg::OnMinimize()
{
    showMinimized();
}

void CQuillaDlg::OnCancel()
{
    // The close request of the desktop (there is no close box) ends the program like Exit.
    EndDialog(kIdCancel);
}

void CQuillaDlg::RestoreForOtherInstance()
{
    showNormal();
    raise();
    Attention::Beep();
    Attention::FlashCaption(this);
}

qintptr CQuillaDlg::OnRegisteredMessage(const RegisteredMessages::Message& message)
{
    if (message.name == QLatin1String("QLSSetText")) {
        UpdateTitles();
    }
    return 0;
}

void CQuillaDlg::customEvent(QEvent* event)
{
    const std::optional<RegisteredMessages::Message> message = RegisteredMessages::Decode(event);
    if (!message) {
        CCustomDialog::customEvent(event);
        return;
    }
    const qintptr result = OnRegisteredMessage(*message);
    if (auto* sent = dynamic_cast<RegisteredMessageEvent*>(event)) {
        sent->SetResult(result);
    }
}

void CQuillaDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        OnMinimize();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept(); // no default button
        return;
    default:
        CCustomDialog::keyPressEvent(event);
    }
}

void CQuillaDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the window's own surface moves it, as a press on a caption would.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint()) != nullptr) {
        CCustomDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
        return;
    }
    // Without a window manager that moves windows for us, follow the mouse ourselves.
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CQuillaDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    CCustomDialog::mouseMoveEvent(event);
}

void CQuillaDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    CCustomDialog::mouseReleaseEvent(event);
}

void CQuillaDlg::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        CQuillaDlgLogo::DestroyIfShown();
    }
}
