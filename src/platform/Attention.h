#pragma once

// Getting the user's attention: the system beep and one flash of a window's caption (or its
// task-bar entry, as the desktop does it). Tests switch on the seam and count them instead.

class QWidget;

namespace quilla::platform {

class Attention
{
public:
    static void Beep();
    static void FlashCaption(QWidget* window);

    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static int Beeps();
    static int Flashes();
    static void ClearSeam();
};

} // namespace quilla::platform
