/*
 * Places and switches the three tool drawers inside the host window. The strip and open rectangles
 * are computed from the module buttons' height and the host's width. Create makes each drawer as a
 * closed strip. Open and Close change only the geometry and the app-wide open flag, so a closed
 * drawer stays visible as its strip. Drawers are held by QPointer, so a deleted drawer reads as
 * absent.
 */
#include "shell/DrawerController.h"

#include "appstate/AppState.h"

// With H = 40, the navigator's strip is {90, 561, 150, 15}, and its bottom is at 576 = H + 536.
// The calculator is placed from the right edge: for a client 900 wide, x = 490.
QRect DrawerController::StripRect(Kind kind, int h, int clientWidth)
{
    switch (kind) {
    case Kind::Navigator:
        return {90, h + kStripTop, 150, CToolDrawer::kStripHeight};
    case Kind::ScratchPad:
        return {240, h + kStripTop, 130, CToolDrawer::kStripHeight};
    case Kind::Calculator:
        return {clientWidth - kCalculatorFromRight, h + kStripTop, 320, CToolDrawer::kStripHeight};
    }
    return {};
}

// Each open rectangle ends at H + 536, the same bottom as its strip (71 + 465, 326 + 210, 316 +
// 220), and keeps the strip's x and width, so the drawer only grows upwards.
QRect DrawerController::OpenRect(Kind kind, int h, int clientWidth)
{
    switch (kind) {
    case Kind::Navigator:
        return {90, h + 71, 150, 465};
    case Kind::ScratchPad:
        return {240, h + 326, 130, 210};
    case Kind::Calculator:
        return {clientWidth - kCalculatorFromRight, h + 316, 320, 220};
    }
    return {};
}

// Returns nullopt for a command that belongs to none of the three.
std::optional<DrawerController::Kind> DrawerController::ForCommand(int command)
{
    for (const Kind kind : kAll) {
        if (CToolDrawer::ToggleCommandOf(kind) == command) {
            return kind;
        }
    }
    return std::nullopt;
}

// In and Out messages name the same kind, so the caller must compare the name to learn which was
// sent.
std::optional<DrawerController::Kind> DrawerController::ForMessage(const QString& name)
{
    for (const Kind kind : kAll) {
        if (name == CToolDrawer::OpenMessageOf(kind) || name == CloseMessageOf(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

QString DrawerController::CloseMessageOf(Kind kind)
{
    switch (kind) {
    case Kind::Navigator:
        return QStringLiteral("QLSNavigatorOut");
    case Kind::Calculator:
        return QStringLiteral("QLSCalculatorOut");
    case Kind::ScratchPad:
        return QStringLiteral("QLSScratchPadOut");
    }
    return QString();
}

DrawerController::DrawerController(QWidget* host, int buttonHeight, DiarySession& session)
    : m_host(host), m_buttonHeight(buttonHeight), m_session(session)
{
}

int DrawerController::ClientWidth() const
{
    return m_host->width();
}

// Existing drawers are skipped, so a second call only remakes drawers that were deleted. Each new
// one starts closed and clears its flag.
void DrawerController::Create()
{
    for (const Kind kind : kAll) {
        if (Exists(kind)) {
            continue;
        }
        auto* drawer = new CToolDrawer(kind, m_session, m_host);
        drawer->EmbedIn(m_host);
        drawer->setGeometry(StripRect(kind, m_buttonHeight, ClientWidth()));
        drawer->show();
        drawer->raise();
        m_windows[IndexOf(kind)] = drawer;
        SetOpen(kind, false);
    }
}

CToolDrawer* DrawerController::Window(Kind kind) const
{
    return m_windows[IndexOf(kind)].data();
}

bool DrawerController::IsOpen(Kind kind)
{
    switch (kind) {
    case Kind::Navigator:
        return app::NavigatorOpen;
    case Kind::Calculator:
        return app::CalculatorOpen;
    case Kind::ScratchPad:
        return app::ScratchPadOpen;
    }
    return false;
}

void DrawerController::SetOpen(Kind kind, bool open)
{
    switch (kind) {
    case Kind::Navigator:
        app::NavigatorOpen = open;
        break;
    case Kind::Calculator:
        app::CalculatorOpen = open;
        break;
    case Kind::ScratchPad:
        app::ScratchPadOpen = open;
        break;
    }
}

void DrawerController::Open(Kind kind)
{
    CToolDrawer* drawer = Window(kind);
    if (drawer == nullptr) {
        return;
    }
    // The drawer is raised so it lies over the pages and the other strips.
    drawer->setGeometry(OpenRect(kind, m_buttonHeight, ClientWidth()));
    drawer->raise();
    drawer->show();
    SetOpen(kind, true);
}

void DrawerController::Close(Kind kind)
{
    CToolDrawer* drawer = Window(kind);
    if (drawer == nullptr) {
        return;
    }
    // The drawer is neither hidden nor lowered; it shrinks back to its strip.
    drawer->setGeometry(StripRect(kind, m_buttonHeight, ClientWidth()));
    SetOpen(kind, false);
}

void DrawerController::Toggle(Kind kind)
{
    if (IsOpen(kind)) {
        Close(kind);
    } else {
        Open(kind);
    }
}

void DrawerController::PlaceStrips()
{
    for (const Kind kind : kAll) {
        if (CToolDrawer* drawer = Window(kind)) {
            // Only the top-left corner is moved; the drawer keeps its current size.
            drawer->move(StripRect(kind, m_buttonHeight, ClientWidth()).topLeft());
        }
    }
}

void DrawerController::RaiseAll()
{
    for (const Kind kind : kAll) {
        if (CToolDrawer* drawer = Window(kind)) {
            drawer->raise();
            drawer->show();
        }
    }
}

void DrawerController::HideAll()
{
    for (const Kind kind : kAll) {
        if (CToolDrawer* drawer = Window(kind)) {
            // The open flags are left as they are.
            drawer->hide();
        }
    }
}
