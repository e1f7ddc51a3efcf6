#include "shell/skingen/BodyFigure.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kMid = BodyFigure::kWidth / 2.0;

// The right half of the silhouette (viewer's right), from the top of the neck down the
// shoulder, arm, hand, back up the inner arm, down the flank and leg, ending at the crotch.
QPainterPath RightHalf()
{
    QPainterPath p;
    p.moveTo(kMid, 31);
    p.lineTo(kMid + 5.5, 31);
    p.cubicTo(kMid + 6, 38, kMid + 9, 41, kMid + 17, 43);        // neck into trapezius
    p.cubicTo(kMid + 25, 45, kMid + 29, 49, kMid + 29.5, 58);    // shoulder cap
    p.cubicTo(kMid + 31, 75, kMid + 33, 92, kMid + 35, 106);     // upper arm, elbow
    p.cubicTo(kMid + 37, 118, kMid + 39, 128, kMid + 40, 138);   // forearm
    p.cubicTo(kMid + 42, 144, kMid + 41, 152, kMid + 37.5, 153); // hand
    p.cubicTo(kMid + 34, 153, kMid + 33, 146, kMid + 33, 139);
    p.cubicTo(kMid + 31, 128, kMid + 28, 116, kMid + 26, 104);   // inner forearm
    p.cubicTo(kMid + 24.5, 92, kMid + 23, 80, kMid + 22, 70);    // armpit
    p.cubicTo(kMid + 20, 86, kMid + 17, 98, kMid + 18, 110);     // waist
    p.cubicTo(kMid + 19, 120, kMid + 23, 128, kMid + 23, 140);   // hip
    p.cubicTo(kMid + 23, 165, kMid + 19, 185, kMid + 17, 200);   // thigh, knee
    p.cubicTo(kMid + 16, 212, kMid + 17, 226, kMid + 14, 240);   // calf
    p.cubicTo(kMid + 13.5, 246, kMid + 17, 249, kMid + 17, 252); // foot
    p.cubicTo(kMid + 17, 255, kMid + 8, 255, kMid + 7.5, 252);
    p.cubicTo(kMid + 7, 246, kMid + 7.5, 242, kMid + 7, 236);
    p.cubicTo(kMid + 5.5, 222, kMid + 6, 210, kMid + 5, 198); // inner leg
    p.cubicTo(kMid + 4, 180, kMid + 2.5, 164, kMid + 1.5, 150);
    p.lineTo(kMid, 148);
    return p;
}

QPainterPath Mirrored(const QPainterPath& half)
{
    QTransform mirror;
    mirror.translate(BodyFigure::kWidth, 0);
    mirror.scale(-1, 1);
    return mirror.map(half);
}

QPainterPath Silhouette()
{
    const QPainterPath right = RightHalf();
    const QPainterPath left = Mirrored(right).toReversed();
    QPainterPath body = right;
    body.connectPath(left);
    body.closeSubpath();
    QPainterPath head;
    head.addEllipse(QPointF(kMid, 18), 10.5, 13.5);
    return body.united(head).simplified();
}

void Marker(QPainter& p, const SkinDesign& d, const QPointF& centre)
{
    QColor halo = d.bodyMarker;
    halo.setAlpha(60);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, 4.2, 4.2);
    p.setBrush(d.bodyMarker);
    p.drawEllipse(centre, 2.0, 2.0);
}

void Symmetric(QPainter& p, const SkinDesign& d, double dx, double y)
{
    Marker(p, d, QPointF(kMid - dx, y));
    Marker(p, d, QPointF(kMid + dx, y));
}

} // namespace

QImage BodyFigure::Draw(const SkinDesign& design, bool back, int scale)
{
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    image.fill(design.bodyCard);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, true);

    p.setPen(QPen(design.bodyCardEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));

    const QPainterPath body = Silhouette();
    p.setPen(QPen(design.bodyLine, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(design.bodyFill);
    p.drawPath(body);

    // A few quiet details tell front from back at a glance.
    QColor detail = design.bodyLine;
    detail.setAlpha(110);
    p.setPen(QPen(detail, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (back) {
        p.drawLine(QPointF(kMid, 40), QPointF(kMid, 126)); // spine
        for (const int side : {-1, 1}) {                   // shoulder blades
            QPainterPath blade;
            blade.moveTo(kMid + side * 7, 52);
            blade.cubicTo(kMid + side * 17, 50, kMid + side * 19, 60, kMid + side * 12, 76);
            p.drawPath(blade);
        }
        p.drawArc(QRectF(kMid - 18, 118, 18, 18), 200 * 16, 120 * 16);
        p.drawArc(QRectF(kMid, 118, 18, 18), 220 * 16, 120 * 16);
    } else {
        for (const int side : {-1, 1}) { // collarbones
            QPainterPath bone;
            bone.moveTo(kMid + side * 3, 44);
            bone.cubicTo(kMid + side * 10, 47, kMid + side * 16, 45, kMid + side * 22, 46);
            p.drawPath(bone);
        }
        p.drawLine(QPointF(kMid, 50), QPointF(kMid, 90)); // sternum line
        p.drawEllipse(QPointF(kMid, 108), 1.0, 1.4);      // navel
        p.drawEllipse(QPointF(kMid - 4, 16), 1.2, 1.2);   // eyes
        p.drawEllipse(QPointF(kMid + 4, 16), 1.2, 1.2);
    }

    // The regions: the back figure has five on each side, the front figure four.
    if (back) {
        Symmetric(p, design, 6, 33);   // base of the skull
        Symmetric(p, design, 15, 46);  // top of the shoulders
        Symmetric(p, design, 14, 62);  // shoulder blades
        Symmetric(p, design, 12, 134); // buttocks
        Symmetric(p, design, 11, 200); // backs of the knees
    } else {
        Symmetric(p, design, 5, 37);   // lower neck
        Symmetric(p, design, 13, 55);  // upper chest
        Symmetric(p, design, 33, 104); // elbows
        Symmetric(p, design, 21, 140); // hips
    }

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(font);
    p.setPen(design.bodyCaption);
    p.drawText(QRectF(4, 3, kWidth - 8, 12), Qt::AlignLeft | Qt::AlignTop,
               back ? QStringLiteral("BACK") : QStringLiteral("FRONT"));
    return image;
}
