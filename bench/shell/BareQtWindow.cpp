// The yardstick of the start-up benchmark: the least a Qt widget program does to put a window
// of the main window's size on the screen. Prints "painted" once it is drawn, then ends.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0xE1, 0xE7, 0xEF));
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                QApplication::quit();
            });
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(780, 604);
    window.show();
    return app.exec();
}
