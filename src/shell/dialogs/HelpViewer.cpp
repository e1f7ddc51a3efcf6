/*
 * Keeps at most one help window, built on the first ShowTopic and reused until it is closed. The
 * window is held in a function-local QPointer. Because the window deletes itself on close, the
 * pointer becomes null then, and the next ShowTopic builds a fresh window. View finds the help
 * control as a child of that window. PlaceOverActiveWindow centres a new window over the active
 * one and keeps it inside the available screen area.
 */
#include "shell/dialogs/HelpViewer.h"

#include "controls/CCustomHHCtrl.h"
#include "controls/SkinPalette.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPointer<QWidget>& Window()
{
    // The QPointer is created on the first call and shared by every method here.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

CCustomHHCtrl* HelpViewer::View()
{
    QWidget* window = Window();
    return window != nullptr ? window->findChild<CCustomHHCtrl*>() : nullptr;
}

CCustomHHCtrl* HelpViewer::ShowTopic(const QString& topic)
{
    if (Window() == nullptr) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Quilla Suite Help"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new CCustomHHCtrl(window);
        UsePageColours(view);
        layout->addWidget(view);
        window->resize(760, 560);
        PlaceOverActiveWindow(window);
        // The pointer is stored only after the window is fully built, and View() just below
        // depends on it.
        Window() = window;
    }
    CCustomHHCtrl* view = View();
    // An existing window is switched to the new topic as well, then shown, raised and activated.
    view->ShowTopic(topic);
    Window()->show();
    Window()->raise();
    Window()->activateWindow();
    return view;
}

void HelpViewer::UsePageColours(CCustomHHCtrl* view)
{
    view->setPalette(SkinPalette::Make(view->palette()));
}

void HelpViewer::PlaceOverActiveWindow(QWidget* window)
{
    // Without this a desktop without window manager puts help in the corner, away from the user's eyes.
    const QWidget* over = QApplication::activeWindow();
    const QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    QRect placed(QPoint(0, 0), window->size());
    placed.moveCenter(over != nullptr ? over->frameGeometry().center() : area.center());
    // The left edge is clamped into the area: with an area from 0 to 1919 and a width of 760, a
    // left of 1500 becomes 1159. std::max keeps the upper bound at least the lower one, so a
    // window 2000 wide gets a left of 0.
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height())));
    window->move(placed.topLeft());
}

void HelpViewer::Close()
{
    if (Window() != nullptr) {
        // Closing deletes the window, which clears the QPointer, so View() then returns nullptr.
        Window()->close();
    }
}
