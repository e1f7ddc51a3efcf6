/*
 * Turns a linear peak level into a percentage on a 48 dB logarithmic scale and paints that value
 * as 16 coloured lamps inside a sunken frame in skin colours. SetPeak goes through setValue, so
 * paintEvent reads the level back from value().
 */
#include "entries/VoiceLevelMeter.h"

#include "skin/Skin.h"
#include "skin/SkinColour.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kRangeDb = 48.0;
constexpr int kLamps = 16;

} // namespace

VoiceLevelMeter::VoiceLevelMeter(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setAccessibleName(QStringLiteral("Recording level"));
    setToolTip(QStringLiteral("Recording level"));
    setFocusPolicy(Qt::NoFocus);
}

// Worked values: peak 1.0 is 0 dB, giving 100; peak 0.5 is about -6.02 dB, giving (41.98 / 48) *
// 100 = 87; at -48 dB or below the result clamps to 0.
int VoiceLevelMeter::PercentOf(float peak)
{
    // Written as a negated comparison so that zero, negative values and NaN all give 0.
    if (!(peak > 0.0f)) {
        return 0;
    }
    // min caps any peak above full scale at 0 dB, so the result never exceeds 100.
    const double db = 20.0 * std::log10(std::min(1.0, static_cast<double>(peak)));
    return static_cast<int>(std::lround(std::clamp((db + kRangeDb) / kRangeDb, 0.0, 1.0) * 100.0));
}

void VoiceLevelMeter::SetPeak(float peak)
{
    setValue(PercentOf(peak));
}

void VoiceLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), Skin::Colour(SkinColour::ListBackground));
    // Sunken: dark above and left, light below and right.
    painter.setPen(Skin::Colour(SkinColour::BorderShadow));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(Skin::Colour(SkinColour::BorderHighlight));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());

    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // When the inner area is too narrow to give each lamp a pixel, only the frame is drawn.
    if (inner.width() < kLamps || inner.height() < 1) {
        return;
    }
    // Rounds to the nearest lamp: a value of 87 gives (1392 + 50) / 100 = 14 lit lamps.
    const int lit = (value() * kLamps + 50) / 100;
    // The step may be fractional; rounding each boundary spreads the spare pixels, and the -2
    // leaves a gap. With a width of 100 the step is 6.25, so lamp 0 spans pixels 0 to 4.
    const double step = static_cast<double>(inner.width()) / kLamps;
    for (int i = 0; i < kLamps; ++i) {
        const int left = inner.left() + static_cast<int>(std::lround(i * step));
        const int right = inner.left() + static_cast<int>(std::lround((i + 1) * step)) - 2;
        // With 16 lamps the limits are 10 and 14: lamps 0 to 9 are green, 10 to 13 amber and 14 to
        // 15 red.
        QColor lamp = i < kLamps * 5 / 8   ? QColor(40, 190, 60)
                      : i < kLamps * 7 / 8 ? QColor(235, 170, 30)
                                           : QColor(220, 50, 40);
        if (i >= lit) {
            // An unlit lamp: a faint trace of its colour, visible on light and dark skins.
            lamp.setAlpha(55);
        }
        // max keeps the rectangle from turning inside out when a step is under two pixels.
        painter.fillRect(
            QRect(QPoint(left, inner.top()), QPoint(std::max(left, right), inner.bottom())), lamp);
    }
}
