/*
 * Lets a caption-less window be dragged by its bare surface. A left press asks the window system
 * to move the window; failing that, it keeps an offset and moves the window on each move event
 * until the left button is released.
 */
#include "shell/SurfaceDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

SurfaceDrag::SurfaceDrag(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool SurfaceDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        // A press on any child widget is left to that child, so buttons and boxes keep working.
        if (press->button() != Qt::LeftButton ||
            m_window->childAt(press->position().toPoint()) != nullptr) {
            break;
        }
        press->accept();
        if (m_window->windowHandle() != nullptr && m_window->windowHandle()->startSystemMove()) {
            return true;
        }
        // Without a window manager that moves windows for us, follow the mouse ourselves.
        m_dragging = true;
        // Example: a press at global (500,300) with the frame's top-left at (400,250) keeps
        // (100,50), and a move to (600,320) puts the window at (500,270).
        m_offset = press->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (m_dragging && (move->buttons() & Qt::LeftButton)) {
            m_window->move(move->globalPosition().toPoint() - m_offset);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
