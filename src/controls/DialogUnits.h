#pragma once

// Dialog templates measure in dialog units: a horizontal unit is a quarter of the dialog
// font's average character width, a vertical unit an eighth of its character height.

#include <QFont>
#include <QRect>
#include <QSize>

class DialogUnits
{
public:
    // Base units in pixels: average character width and character height.
    DialogUnits(int baseX, int baseY);

    static DialogUnits FromFont(const QFont& font);
    // The font dialogs use unless their template names one: a small sans font whose base
    // units are 6 by 13 pixels where one is installed, so that a 400 by 290 page is 600 by
    // 471 pixels.
    static QFont DefaultDialogFont();

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QSize ToPixels(const QSize& units) const;
    QRect ToPixels(const QRect& units) const;

    // a * b / c rounded to the nearest integer, halves away from zero.
    static int MulDiv(int a, int b, int c);

private:
    int m_baseX;
    int m_baseY;
};
