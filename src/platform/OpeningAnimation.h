#pragma once

// How small modal windows open: centred over the main window and growing from their centre
// over 200 ms. The window is revealed through a growing mask, so its geometry is exact from
// the first moment and any mask of its own (a skinned outline) is kept and restored.
// Nothing here waits: the animation runs on the event loop, also inside exec().
// Windows that go away with a flourish (the splash window) shrink to their centre the same way.

#include <functional>

class QWidget;

namespace quilla::platform {

class OpeningAnimation
{
public:
    static constexpr int kDurationMs = 200;

    // Moves the window so that its centre is the centre of `over`'s top-level window (or of
    // the screen when there is none), kept inside the screen.
    static void CentreOver(QWidget* window, QWidget* over);
    // Call before show() or exec() (the animation starts when the window is shown), or on a
    // visible window (it starts at once).
    static void GrowFromCentre(QWidget* window, int durationMs = kDurationMs);
    // Both of the above.
    static void CentreAndGrow(QWidget* window, QWidget* over);

    // Hides a visible window by shrinking it to its centre, then runs done (which may
    // deleteLater() the window, but must not delete it at once). A hidden window, or one in
    // a run with animations off, is hidden and done runs before this returns.
    static void ShrinkToCentre(QWidget* window, std::function<void()> done = {},
                               int durationMs = kDurationMs);

    // Off in tests (windows then open at once); on by default.
    static void SetEnabled(bool enabled);
    static bool Enabled();
};

} // namespace quilla::platform
