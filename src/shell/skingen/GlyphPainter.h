#pragma once

// Small two-tone vector icons for the skin's buttons, drawn on a 24 by 24 grid scaled into
// the target rectangle.

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

struct GlyphColours
{
    QColor ink;    // outlines
    QColor fill;   // light inner areas
    QColor accent; // the one coloured detail
};

class GlyphPainter
{
public:
    // name: a picture base name ("diary", "reminder", ..., "exit").
    static void Draw(QPainter& painter, const QString& name, const QRectF& target,
                     const GlyphColours& colours);
};
