#pragma once

// The main window's outline: every pixel of "back_large" that has the skin's outline colour
// lies outside the window.

#include <QImage>
#include <QRegion>
#include <QSize>

class QWidget;
class SkinReporter;

class WindowOutline
{
public:
    // The region of a window of the given size: all of it but the pixels whose picture pixel
    // has the outline colour. Pixels outside the picture belong to the window.
    static QRegion Region(const QImage& picture, const QSize& windowSize, QRgb outlineColour);

    // Loads "back_large" from the skin folder and gives the window its outline as a mask.
    // A picture that does not load is reported and leaves the window rectangular.
    static bool ComputeWindowOutline(QWidget* window, SkinReporter* reporter = nullptr);
};
