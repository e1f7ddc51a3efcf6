#pragma once

// The program's logo, drawn rather than shipped: a quill and the name on the deep blue of the
// skins' header band. The splash window shows it; the main window uses the quill as its icon.

#include <QIcon>
#include <QPixmap>
#include <QSize>

class LogoPicture
{
public:
    // The banner at the given size in device-independent pixels, sharp at devicePixelRatio.
    static QPixmap Banner(const QSize& size, qreal devicePixelRatio = 1.0);
    // The program icon: the quill on a rounded blue square, in the usual sizes.
    static QIcon ProgramIcon();
};
