#include "HelpViewer.h"

#include "CCustomHHCtrl.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPointer<QWidget>& Window()
{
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
        Window() = window;
    }
    CCustomHHCtrl* view = View();
    view->ShowTopic(topic);
    Window()->show();
    Window()->raise();
    Window()->activateWindow();
    return view;
}

void HelpViewer::UsePageColours(CCustomHHCtrl* view)
{
    QPalette palette = view->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, QColor(0x1E, 0x2A, 0x38));
    }
    view->setPalette(palette);
}

void HelpViewer::Close()
{
    if (Window() != nullptr) {
        Window()->close();
    }
}
