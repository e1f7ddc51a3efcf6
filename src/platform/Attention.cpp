#include "platform/Attention.h"

#include <QApplication>
#include <QWidget>

namespace quilla::platform {
namespace {

struct Seam
{
    bool enabled = false;
    int beeps = 0;
    int flashes = 0;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

} // namespace

void Attention::Beep()
{
    if (TheSeam().enabled) {
        ++TheSeam().beeps;
        return;
    }
    QApplication::beep();
}

void Attention::FlashCaption(QWidget* window)
{
    if (TheSeam().enabled) {
        ++TheSeam().flashes;
        return;
    }
    if (window != nullptr) {
        // A duration of 0 would keep the alert until the window is activated; one flash is
        // about a second on the desktops that animate it.
        QApplication::alert(window->window(), 1000);
    }
}

void Attention::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool Attention::SeamEnabled()
{
    return TheSeam().enabled;
}

int Attention::Beeps()
{
    return TheSeam().beeps;
}

int Attention::Flashes()
{
    return TheSeam().flashes;
}

void Attention::ClearSeam()
{
    TheSeam().beeps = 0;
    TheSeam().flashes = 0;
}

} // namespace quilla::platform
