#pragma once

// The windows the demo can show: every control kind in one dialog, a property sheet, and the
// main window's face (background, outline, buttons and title strip) as the skin draws it.

#include <QWidget>
#include <memory>

class ControlsDemo
{
public:
    static std::unique_ptr<QWidget> Gallery();
    static std::unique_ptr<QWidget> Sheet();
    static std::unique_ptr<QWidget> MainWindowFace();
};
