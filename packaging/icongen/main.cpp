// Draws the icons a desktop shows for Quilla: the program's quill on its rounded blue square,
// and a diary file (a page with the quill) for the ".qli" type. Run at build time; writes an
// icon theme tree "hicolor/<n>x<n>/{apps,mimetypes}/" into the given folder, so that nothing
// drawn is kept in the repository.
//
//     quilla_icongen --out build/icons

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The colours of the default skin's header band, as on the splash window and the window icon.
const QColor kDeep(0x2C, 0x55, 0x84);
const QColor kLight(0x3B, 0x6A, 0x9D);
const QColor kInk(0xFF, 0xFF, 0xFF);
const QColor kPaper(0xFA, 0xFA, 0xF6);
const QColor kPaperEdge(0x9A, 0xA4, 0xB0);

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The quill of the program's window icon, drawn into box on a 24 by 60 grid.
void Quill(QPainter& p, const QRectF& box, const QColor& colour, qreal penWidth, int vaneAlpha)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 60.0);
    QPainterPath vane;
    vane.moveTo(6, 58);
    vane.cubicTo(4, 40, 8, 14, 21, 2);
    vane.cubicTo(23, 16, 20, 40, 8, 52);
    vane.closeSubpath();
    QColor fill = colour;
    fill.setAlpha(vaneAlpha);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(vane);
    QPainterPath shaft;
    shaft.moveTo(5, 59);
    shaft.cubicTo(8, 40, 12, 20, 21, 2);
    p.setPen(QPen(colour, penWidth * 60.0 / box.height(), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
    for (int i = 0; i < 6; ++i) {
        const QPointF on = shaft.pointAtPercent(0.25 + i * 0.11);
        p.drawLine(on, on + QPointF(5.5 - i * 0.4, -3.5));
    }
    p.restore();
}

QImage Canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage ProgramIcon(int side)
{
    QImage image = Canvas(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A small margin, as the desktop's own icons keep.
    const qreal m = side >= 48 ? side / 16.0 : 0.0;
    const QRectF square(m, m, side - 2 * m, side - 2 * m);
    QLinearGradient band(0, square.top(), 0, square.bottom());
    band.setColorAt(0, kLight);
    band.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(square, square.width() * 0.18, square.width() * 0.18);
    const qreal s = square.width();
    Quill(p, QRectF(square.left() + s * 0.30, square.top() + s * 0.08, s * 0.36, s * 0.84), kInk,
          qMax(1.0, s / 24.0), 80);
    return image;
}

QImage DiaryIcon(int side)
{
    QImage image = Canvas(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A page with a folded corner, narrower than high, and the quill written on it.
    const qreal w = side * 0.72;
    const qreal h = side * 0.92;
    const QRectF page((side - w) / 2, (side - h) / 2, w, h);
    const qreal fold = w * 0.28;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    const qreal edge = qMax(1.0, side / 48.0);
    p.setPen(QPen(kPaperEdge, edge));
    p.setBrush(kPaper);
    p.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    p.setBrush(kPaperEdge.lighter(130));
    p.drawPath(corner);
    // Lines of writing, where the page is large enough to show them.
    if (side >= 32) {
        p.setPen(QPen(kLight.lighter(160), edge));
        for (int i = 0; i < 5; ++i) {
            const qreal y = page.top() + h * (0.40 + i * 0.11);
            p.drawLine(QPointF(page.left() + w * 0.12, y), QPointF(page.right() - w * 0.12, y));
        }
    }
    Quill(p, QRectF(page.left() + w * 0.30, page.top() + h * 0.10, w * 0.34, h * 0.80), kDeep,
          qMax(1.0, side / 24.0), 60);
    return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "quilla_icongen: cannot make %s\n", qPrintable(folder));
        return false;
    }
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "quilla_icongen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: quilla_icongen --out FOLDER\n");
        return 2;
    }
    const QDir out(args.at(at + 1));
    for (const int side : kSizes) {
        const QString theme = out.filePath(QStringLiteral("hicolor/%1x%1").arg(side));
        if (!Save(ProgramIcon(side), theme + QStringLiteral("/apps"),
                  QStringLiteral("quilla.png")) ||
            !Save(DiaryIcon(side), theme + QStringLiteral("/mimetypes"),
                  QStringLiteral("application-x-quilla-diary.png"))) {
            return 1;
        }
    }
    return 0;
}
