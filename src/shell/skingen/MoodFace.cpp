/*
 * Paints one 48 by 48 face for a mood expected in the range -3 to 3. The mood sets the face
 * colour. Thresholds on it then choose closed or open eyes, brows, a laughing or curved mouth,
 * blush and a tear, each drawn in turn over a shaded disc.
 */
#include "shell/skingen/MoodFace.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

QColor Mix(const QColor& a, const QColor& b, double t)
{
    // A straight per-channel blend: t = 0 gives a, t = 1 gives b. Alpha is not carried over.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Face colour: a cool blue for sorrow, through a pale sand, to a warm sun-yellow for joy.
QColor FaceColour(int mood)
{
    const QColor sad(0x8F, 0xB1, 0xDB);
    const QColor calm(0xEE, 0xDF, 0xA6);
    const QColor happy(0xFF, 0xC8, 0x3A);
    // Mood 0 gives the calm colour itself. Mood -2 moves two thirds of the way to the sad blue,
    // and mood 3 goes all the way to the yellow.
    return mood < 0 ? Mix(calm, sad, -mood / 3.0) : Mix(calm, happy, mood / 3.0);
}

} // namespace

QImage MoodFace::Draw(int mood)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(QColor(0xF3, 0xF4, 0xF6));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    const QPointF centre(24, 24);
    const QColor face = FaceColour(mood);
    QRadialGradient shade(QPointF(19, 17), 28);
    shade.setColorAt(0, face.lighter(118));
    shade.setColorAt(1, face.darker(108));
    const QColor ink(0x3A, 0x33, 0x2C);
    p.setPen(QPen(face.darker(150), 1.4));
    p.setBrush(shade);
    p.drawEllipse(centre, 21, 21);

    // Eyes; the sadder the face, the more the brows slope down at the outside.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (mood >= 3) { // closed, smiling eyes
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(13, 16, 7, 6), 20 * 16, 140 * 16);
        p.drawArc(QRectF(28, 16, 7, 6), 20 * 16, 140 * 16);
    } else {
        p.drawEllipse(QPointF(17, 19.5), 2.3, 2.8);
        p.drawEllipse(QPointF(31, 19.5), 2.3, 2.8);
    }
    if (mood < 0) {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Mood -3 gives a slope of 3.9, so each brow runs from y 17.9 at its outer end up to 12.83
        // at its inner end.
        const double slope = -mood * 1.3;
        p.drawLine(QPointF(13, 14 + slope), QPointF(20, 14 - slope * 0.3));
        p.drawLine(QPointF(35, 14 + slope), QPointF(28, 14 - slope * 0.3));
    }

    // Mouth: a curve from a deep frown to a wide smile; the happiest face laughs.
    const double curve = mood * 3.2;
    if (mood >= 3) {
        QPainterPath mouth;
        mouth.moveTo(14, 28);
        mouth.cubicTo(16, 40, 32, 40, 34, 28);
        mouth.closeSubpath();
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0x8E, 0x2F, 0x2A));
        p.drawPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // A white strip under the upper lip stands for teeth.
        p.drawRect(QRectF(16, 28.6, 16, 2.6));
    } else {
        const double width = 8 + qAbs(mood) * 1.5;
        QPainterPath mouth;
        const double y = mood < 0 ? 33.5 : 31;
        mouth.moveTo(24 - width, y - curve * 0.25);
        mouth.quadTo(24, y + curve, 24 + width, y - curve * 0.25);
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mouth);
    }

    // Cheeks for the happy faces, a tear for the saddest.
    if (mood >= 2) {
        QColor blush(0xF2, 0x7C, 0x62, 90);
        p.setPen(Qt::NoPen);
        p.setBrush(blush);
        p.drawEllipse(QPointF(11.5, 27), 3.2, 2.2);
        p.drawEllipse(QPointF(36.5, 27), 3.2, 2.2);
    }
    if (mood <= -3) {
        QPainterPath tear;
        tear.moveTo(31.5, 23);
        tear.cubicTo(29.5, 27, 29.5, 30, 31.5, 30);
        tear.cubicTo(33.5, 30, 33.5, 27, 31.5, 23);
        p.setPen(QPen(QColor(0x2F, 0x6E, 0xB5), 0.8));
        p.setBrush(QColor(0x6F, 0xB4, 0xF0));
        p.drawPath(tear);
    }
    return image;
}
