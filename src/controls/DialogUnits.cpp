/*
 * Converts dialog-template units to pixels for a font and chooses the font dialogs use by default.
 * FromFont measures a font's base units, DefaultDialogFont tries candidate families until one
 * gives the wanted base units, and every conversion scales one coordinate through MulDiv, so all
 * rounding follows one rule.
 */
#include "controls/DialogUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cstdlib>

DialogUnits::DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY)
{
}

DialogUnits DialogUnits::FromFont(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width of the 52 letters, rounded, as the dialog manager measures it.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters is the width of 52 letters, so letters / 26 is twice the average width, and adding 1
    // before halving rounds it: a total of 325 pixels gives 12, then (12 + 1) / 2 = 6.
    return DialogUnits((letters / 26 + 1) / 2, metrics.height());
}

QFont DialogUnits::DefaultDialogFont()
{
    // Worked out once on the first call and kept for the program's life. The first candidate
    // measuring exactly 6 by 13 wins; otherwise the first whose width is 6; otherwise a
    // default-constructed font set to 11 pixels.
    static const QFont chosen = [] {
        struct Candidate
        {
            const char* family;
            int pixelSize;
        };
        const Candidate candidates[] = {
            {"DejaVu Sans Condensed", 11}, {"Liberation Sans", 11}, {"DejaVu Sans", 10}};
        const QStringList installed = QFontDatabase::families();
        QFont fallback;
        bool haveFallback = false;
        for (const Candidate& candidate : candidates) {
            if (!installed.contains(QString::fromLatin1(candidate.family))) {
                continue;
            }
            QFont font(QString::fromLatin1(candidate.family));
            font.setPixelSize(candidate.pixelSize);
            const DialogUnits units = FromFont(font);
            if (units.BaseX() == 6 && units.BaseY() == 13) {
                return font;
            }
            if (!haveFallback && units.BaseX() == 6) {
                fallback = font;
                haveFallback = true;
            }
        }
        if (!haveFallback) {
            fallback.setPixelSize(11);
        }
        return fallback;
    }();
    return chosen;
}

int DialogUnits::MulDiv(int a, int b, int c)
{
    if (c == 0) {
        return 0;
    }
    // Widened so the product cannot overflow before the division, with rounding done on
    // magnitudes: MulDiv(3, 6, 4) is (18 + 2) / 4 = 5, and MulDiv(-3, 6, 4) is -5.
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int DialogUnits::ToPixelsX(int units) const
{
    // Four units per average character width: with base 6, 400 units give 2400 / 4 = 600 pixels.
    return MulDiv(units, m_baseX, 4);
}

int DialogUnits::ToPixelsY(int units) const
{
    // Eight units per character height: with base 13, 290 units give 3770 / 8, rounded to 471.
    return MulDiv(units, m_baseY, 8);
}

QSize DialogUnits::ToPixels(const QSize& units) const
{
    return {ToPixelsX(units.width()), ToPixelsY(units.height())};
}

QRect DialogUnits::ToPixels(const QRect& units) const
{
    // Position and size are converted each on its own, as the dialog manager does.
    return QRect(ToPixelsX(units.x()), ToPixelsY(units.y()), ToPixelsX(units.width()),
                 ToPixelsY(units.height()));
}
