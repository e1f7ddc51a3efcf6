#pragma once

// Moves a caption-less window when the left button is pressed on its own surface (not on a
// child), as a press on a caption would: through the window manager where there is one,
// else by following the mouse.

#include <QObject>
#include <QPoint>

class QWidget;

class SurfaceDrag : public QObject
{
    Q_OBJECT
public:
    // Watches the window's mouse events; lives as long as the window.
    explicit SurfaceDrag(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_dragging = false;
    QPoint m_offset;
};
