#pragma once

// Pictures for looking at a generated skin: every picture on one sheet, and the main window
// as its pictures compose it.

#include "shell/skingen/SkinDesign.h"

#include <QImage>
#include <QMap>
#include <QString>

class SkinPreview
{
public:
    static QImage Sheet(const SkinDesign& design, const QMap<QString, QImage>& pictures);
    // hovered: the base name of a button shown in its pushed state.
    static QImage MainWindow(const SkinDesign& design, const QMap<QString, QImage>& pictures,
                             const QString& hovered);
    static QImage Faces();
};
