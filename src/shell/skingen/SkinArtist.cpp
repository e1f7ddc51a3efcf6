/*
 * Renders every picture of a skin from one SkinDesign, at a pixel scale of 1 or more. The
 * constructor paints the whole window background once. Button pictures are cut from that image at
 * their layout places and drawn over, so each one matches the background behind it. Layout comes
 * from MainWindowPlaces for the design's button height. All drawing is in unscaled client units
 * through a scaled painter, and Pictures gathers everything into one map keyed by picture name.
 */
#include "shell/skingen/SkinArtist.h"

#include "shell/skingen/BodyFigure.h"
#include "shell/skingen/GlyphPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int kTile = 128;
constexpr int kCornerRadius = 14;

// A repeatable pseudo-random value in [-1, 1] for a lattice point.
double Hash(int x, int y, int salt)
{
    // Unsigned arithmetic wraps modulo 2^32, so negative inputs and overflowing products are well
    // defined.
    quint32 h = static_cast<quint32>(x) * 374761393u + static_cast<quint32>(y) * 668265263u +
                static_cast<quint32>(salt) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Taking the low 16 bits maps 0 to -1 and 65535 to 65535 / 32767.5 - 1 = 1.
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

// Smooth noise that repeats every `period` lattice cells, so the tile joins without seams.
double PeriodicNoise(double x, double y, int period, int salt)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    // The smoothstep weights 3f² - 2f³ ease across each cell: f = 0.25 gives 0.15625 and f = 0.5
    // gives 0.5. The slope is zero at both ends, so neighbouring cells meet without creases.
    const double sx = fx * fx * (3 - 2 * fx);
    const double sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int ix, int iy) {
        // The double modulo also wraps negative indices. For example, -1 with period 4 gives ((-1
        // % 4) + 4) % 4 = 3, so lattice point -1 equals point 3.
        return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, salt);
    };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

QColor Shifted(const QColor& base, double delta)
{
    // The same delta is added to red, green and blue, and each channel is rounded and clamped to 0
    // to 255. The result is opaque.
    auto channel = [delta](int value) { return qBound(0, qRound(value + delta), 255); };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()));
}

QFont LabelFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Without hinting, glyph outlines are not snapped to the pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QLinearGradient Vertical(double top, double bottom, const QColor& from, const QColor& to)
{
    // Gradient coordinates are in the painter's user space. Only top and bottom matter, so callers
    // pass the same y values they fill.
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// A quill feather, drawn in a 24 by 60 box.
void Feather(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.save();
    p.translate(box.topLeft());
    // Separate x and y scales stretch the 24 by 60 drawing to any box. The header's 9 by 22 box
    // gives 0.375 and about 0.367.
    p.scale(box.width() / 24.0, box.height() / 60.0);
    QPainterPath vane;
    vane.moveTo(6, 58);
    vane.cubicTo(4, 40, 8, 14, 21, 2);
    vane.cubicTo(23, 16, 20, 40, 8, 52);
    vane.closeSubpath();
    QColor fill = colour;
    fill.setAlpha(70);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(vane);
    p.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shaft;
    shaft.moveTo(5, 59);
    shaft.cubicTo(8, 40, 12, 20, 21, 2);
    p.drawPath(shaft);
    // Six barbs sit at 25 to 80 percent along the shaft. Each is 0.4 shorter than the last in x,
    // and all rise 3.5.
    for (int i = 0; i < 6; ++i) {
        const double t = 0.25 + i * 0.11;
        const QPointF on = shaft.pointAtPercent(t);
        p.drawLine(on, on + QPointF(5.5 - i * 0.4, -3.5));
    }
    p.restore();
}

} // namespace

SkinArtist::SkinArtist(const SkinDesign& design, int scale)
    : m_design(design), m_scale(qMax(1, scale)), m_places(design.buttonHeight)
{
    // The background is built once here because every button picture copies from it. The
    // constructor body runs after m_design, m_scale and m_places are set, and BackLarge reads all
    // three.
    m_backLarge = BackLarge();
}

QRect SkinArtist::Scaled(const QRect& rect) const
{
    // At scale 2, (30, 50, 110, 60) becomes (60, 100, 220, 120).
    return QRect(rect.topLeft() * m_scale, rect.size() * m_scale);
}

QImage SkinArtist::BackAll() const
{
    const int s = m_scale;
    QImage image(kTile * s, kTile * s, QImage::Format_RGB32);
    const double strength = m_design.textureStrength;
    for (int py = 0; py < kTile * s; ++py) {
        for (int px = 0; px < kTile * s; ++px) {
            // Broad clouds, a finer weave and a little grain, all repeating with the tile; the
            // grain keeps its size in window pixels.
            const double x = static_cast<double>(px) / s;
            const double y = static_cast<double>(py) / s;
            // Every term repeats within the 128-unit tile: broad noise has 4 cells of 32, fine
            // noise has 16 cells of 8, and the diagonal weave has a period of 8.
            const double broad = PeriodicNoise(x / 32.0, y / 32.0, kTile / 32, 1);
            const double fine = PeriodicNoise(x / 8.0, y / 8.0, kTile / 8, 2);
            const double weave = std::sin((x + y) * 2 * M_PI / 8.0) * 0.25;
            // Integer division gives each s by s block of pixels a single grain value.
            const double grain = Hash(px / s, py / s, 3) * 0.35;
            // The terms reach at most 0.5 + 0.3 + 0.1 + 0.35 = 1.25 in size, so a strength of 8
            // shifts channels by up to 10.
            const double delta = strength * (0.5 * broad + 0.3 * fine + weave * 0.4 + grain);
            image.setPixelColor(px, py, Shifted(m_design.background, delta));
        }
    }
    return image;
}

QImage SkinArtist::BackLarge() const
{
    const SkinDesign& d = m_design;
    const QSize size = m_places.WindowSize();
    const int h = m_places.ButtonHeight();
    QImage image(size * m_scale, QImage::Format_RGB32);
    QPainter p(&image);
    // The image is size times scale, but all drawing below uses unscaled window units.
    p.scale(m_scale, m_scale);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Frame.
    p.fillRect(QRect(QPoint(0, 0), size), Vertical(0, size.height(), d.frameTop, d.frameBottom));
    p.fillRect(QRect(0, 0, size.width(), 30), Vertical(0, 30, d.headerTop, d.headerBottom));

    // Brand in the header: a quill and the name.
    Feather(p, QRectF(32, 4, 9, 22), d.headerText);
    p.setFont(LabelFont(14, true));
    p.setPen(d.headerText);
    p.drawText(QRectF(46, 0, 200, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quilla"));
    // The width is measured with a trailing space, so the lighter second word starts one space
    // after the bold one.
    const int nameWidth = QFontMetrics(LabelFont(14, true)).horizontalAdvance("Quilla ");
    p.setFont(LabelFont(14, false));
    p.setPen(d.headerTextSoft);
    p.drawText(QRectF(46 + nameWidth, 0, 200, 30), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Suite"));
    p.setFont(LabelFont(10, false));
    p.drawText(QRectF(450, 0, 296, 30), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("your days, kept safe"));

    // Toolbar: title row and module buttons.
    const QRect toolbar(30, 30, 720, h + 20);
    p.fillRect(toolbar, Vertical(toolbar.top(), toolbar.bottom(), d.bandTop, d.bandBottom));
    p.setPen(QPen(d.bandLine, 1));
    // Smoothing is turned off so the straight 1-unit lines fall on whole pixels. It is switched
    // back on before the decorations.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(toolbar.adjusted(-1, -1, 0, 0));
    QColor separator = d.bandLine;
    separator.setAlpha(150);
    for (const ButtonPlace& place : m_places.ModuleButtons()) {
        // The first button starts at the toolbar's left edge, so it gets no separator. Each other
        // button gets a dark line just left of its edge and a light line on the edge, running from
        // y 56 to h + 43, inside the button row from 50 to 50 + h.
        if (place.rect.left() == 30) {
            continue;
        }
        p.setPen(separator);
        p.drawLine(place.rect.left() - 1, 56, place.rect.left() - 1, h + 43);
        p.setPen(d.frameInnerLight);
        p.drawLine(place.rect.left(), 56, place.rect.left(), h + 43);
    }

    // Side columns and module area.
    const QRect panel(30, h + 50, 720, 486);
    // The panel spans x 30 to 750 and y h + 50 to h + 536, which is the bottom of the tool strips.
    // The edge lines run just outside it.
    p.fillRect(panel, Vertical(panel.top(), panel.bottom(), d.panelTop, d.panelBottom));
    p.setPen(d.panelEdge);
    p.drawLine(29, h + 50, 29, h + 536);
    p.drawLine(750, h + 50, 750, h + 536);
    p.drawLine(29, h + 536, 750, h + 536);
    p.setPen(d.bandLine);
    p.drawLine(30, h + 50, 749, h + 50);

    p.setRenderHint(QPainter::Antialiasing, true);
    DrawDecorations(p);

    // A soft edge along the rounded outline.
    p.setPen(QPen(d.frameEdge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), kCornerRadius, kCornerRadius);
    QColor inner = d.frameInnerLight;
    inner.setAlpha(90);
    p.setPen(QPen(inner, 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), kCornerRadius - 1,
                      kCornerRadius - 1);
    // The painter must end before the pixel loop below rewrites the image.
    p.end();

    // Round the corners: everything outside the rounded shape takes the outline colour. The
    // shape is filled without smoothing, so every pixel is plainly in or out; a larger picture
    // takes the same shape enlarged, so both give the window the same outline.
    QImage shape(size, QImage::Format_RGB32);
    shape.fill(Qt::black);
    QPainter s(&shape);
    s.setRenderHint(QPainter::Antialiasing, false);
    s.setPen(Qt::NoPen);
    s.setBrush(Qt::white);
    s.drawRoundedRect(QRect(QPoint(0, 0), size), kCornerRadius, kCornerRadius);
    s.end();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // At scale 2, pixels (0, 0) to (1, 1) all read mask pixel (0, 0).
            if (shape.pixel(x / m_scale, y / m_scale) != qRgb(255, 255, 255)) {
                image.setPixelColor(x, y, d.outline);
            }
        }
    }
    return image;
}

void SkinArtist::DrawDecorations(QPainter& p) const
{
    const SkinDesign& d = m_design;
    const int h = m_places.ButtonHeight();
    QColor soft = d.iconInk;
    soft.setAlpha(90);
    // Left column: the quill again, quietly, at the foot.
    Feather(p, QRectF(44, h + 430, 28, 70), soft);
    // Right column: the name, written upwards.
    p.save();
    // After rotating by -90 degrees around (726, h + 500), the text runs from that point upward
    // for up to 300 units. The 16-unit text box is centred on x 726.
    p.translate(726, h + 500);
    p.rotate(-90);
    QFont font = LabelFont(11, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(font);
    p.setPen(soft);
    p.drawText(QRectF(0, -8, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QUILLA SUITE"));
    p.restore();
}

QImage SkinArtist::ModuleButton(const ButtonPlace& place, bool pushed) const
{
    const SkinDesign& d = m_design;
    QImage image = m_backLarge.copy(Scaled(place.rect));
    QPainter p(&image);
    p.scale(m_scale, m_scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area(0, 0, place.rect.width(), place.rect.height());
    if (pushed) {
        const QRectF pill = area.adjusted(4.5, 4.5, -4.5, -4.5);
        p.setPen(QPen(d.activeBorder, 1));
        p.setBrush(Vertical(pill.top(), pill.bottom(), d.activeTop, d.activeBottom));
        p.drawRoundedRect(pill, 7, 7);
        QColor bar = d.iconAccent;
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(pill.center().x() - 14, pill.bottom() - 3, 28, 3), 1.5, 1.5);
    }
    const int h = place.rect.height();
    const double icon = qBound(16.0, h * 0.44, 44.0);
    const double labelHeight = 14;
    // The icon is 44 percent of the height, bounded to 16 to 44. For h = 60 that gives 26.4, with
    // top = (60 - 26.4 - 14 - 2) / 2 = 8.8 and the label starting at 36.2. For h = 30 the icon is
    // 16 and the computed top is negative, so it is raised to 2.
    const double top = qMax(2.0, (h - icon - labelHeight - 2) / 2.0);
    GlyphColours colours{d.iconInk, d.iconFill, d.iconAccent};
    GlyphPainter::Draw(p, QString::fromLatin1(place.base),
                       QRectF((area.width() - icon) / 2, top, icon, icon), colours);
    p.setFont(LabelFont(11, true));
    p.setPen(pushed ? d.labelActive : d.label);
    p.drawText(QRectF(0, top + icon + 1, area.width(), labelHeight), Qt::AlignCenter,
               QString::fromLatin1(place.label));
    return image;
}

QImage SkinArtist::TitleButton(const ButtonPlace& place, bool pushed) const
{
    const SkinDesign& d = m_design;
    QImage image = m_backLarge.copy(Scaled(place.rect));
    QPainter p(&image);
    p.scale(m_scale, m_scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area(0, 0, place.rect.width(), place.rect.height());
    GlyphColours colours{d.iconInk, d.iconFill, d.iconAccent};
    QColor text = d.label;
    if (pushed) {
        p.setPen(Qt::NoPen);
        p.setBrush(d.smallActiveFill);
        p.drawRoundedRect(area.adjusted(3, 2, -3, -2), 8, 8);
        // When pushed, the icon's outline and accent take the active text colour and its fill
        // takes the active fill, so the icon matches the filled pill.
        colours = {d.smallActiveText, d.smallActiveFill, d.smallActiveText};
        text = d.smallActiveText;
    }
    const QFont font = LabelFont(11, true);
    const QString label = QString::fromLatin1(place.label);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label);
    const double icon = 13;
    // The icon, a 5-unit gap and the label are centred as one group. A 100-wide button with a
    // 40-wide label gives left = 21, the icon at 21 to 34 and the text from 39.
    const double left = (area.width() - icon - 5 - textWidth) / 2;
    GlyphPainter::Draw(p, QString::fromLatin1(place.base), QRectF(left, 3.5, icon, icon), colours);
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(left + icon + 5, 0, textWidth + 2, area.height()),
               Qt::AlignVCenter | Qt::AlignLeft, label);
    return image;
}

QImage SkinArtist::SideButton(const ButtonPlace& place, bool pushed) const
{
    const SkinDesign& d = m_design;
    QImage image = m_backLarge.copy(Scaled(place.rect));
    QPainter p(&image);
    p.scale(m_scale, m_scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area(0, 0, place.rect.width(), place.rect.height());
    if (pushed) {
        const QRectF pill = area.adjusted(2.5, 3.5, -2.5, -3.5);
        p.setPen(QPen(d.activeBorder, 1));
        p.setBrush(Vertical(pill.top(), pill.bottom(), d.activeTop, d.activeBottom));
        p.drawRoundedRect(pill, 6, 6);
    }
    GlyphColours colours{d.iconInk, d.iconFill, d.iconAccent};
    GlyphPainter::Draw(p, QString::fromLatin1(place.base), QRectF(4, 9, 22, 22), colours);
    // The label runs upwards along the button.
    p.save();
    // After rotating -90 degrees about (15, 86), the 50-long text box runs from y 86 up to y 36.
    // The centred label therefore sits around y 61, below the icon at 9 to 31.
    p.translate(area.width() / 2, 86);
    p.rotate(-90);
    p.setFont(LabelFont(10, true));
    p.setPen(pushed ? d.labelActive : d.label);
    p.drawText(QRectF(0, -8, 50, 16), Qt::AlignCenter, QString::fromLatin1(place.label));
    p.restore();
    return image;
}

QImage SkinArtist::Radio(bool pushed) const
{
    const SkinDesign& d = m_design;
    // Drawn with smooth edges on transparency, then laid on the dialog background colour; what
    // stays fully transparent takes the skin's transparency colour.
    const int size = 16 * m_scale;
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.scale(m_scale, m_scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(pushed ? d.activeBorder.darker(115) : d.borderShadow, 1.2));
    p.setBrush(Vertical(1, 15, d.listBackground, pushed ? d.activeBottom : d.buttonFace));
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    if (pushed) {
        p.setPen(Qt::NoPen);
        p.setBrush(d.iconAccent);
        p.drawEllipse(QPointF(8, 8), 3.3, 3.3);
    }
    p.end();
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(d.background);
    QPainter over(&image);
    over.drawImage(0, 0, layer);
    over.end();
    // Edge pixels with partial alpha keep their blend with the background. Only fully transparent
    // pixels, outside the circle and its smoothed edge, take the transparency colour.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (qAlpha(layer.pixel(x, y)) == 0) {
                image.setPixelColor(x, y, d.transparency);
            }
        }
    }
    return image;
}

QMap<QString, QImage> SkinArtist::Pictures() const
{
    QMap<QString, QImage> pictures;
    pictures.insert(QStringLiteral("back_all"), BackAll());
    // BackAll is painted anew on each call, while back_large reuses the image built in the
    // constructor.
    pictures.insert(QStringLiteral("back_large"), m_backLarge);
    // The fourteen base names across the three button sets are all different, so no entry
    // overwrites another, and the map ends with 34 pictures.
    for (const ButtonPlace& place : m_places.ModuleButtons()) {
        const QString base = QString::fromLatin1(place.base);
        pictures.insert(base + "_normal", ModuleButton(place, false));
        pictures.insert(base + "_pushed", ModuleButton(place, true));
    }
    for (const ButtonPlace& place : m_places.TitleButtons()) {
        const QString base = QString::fromLatin1(place.base);
        pictures.insert(base + "_normal", TitleButton(place, false));
        pictures.insert(base + "_pushed", TitleButton(place, true));
    }
    for (const ButtonPlace& place : m_places.SideButtons()) {
        const QString base = QString::fromLatin1(place.base);
        pictures.insert(base + "_normal", SideButton(place, false));
        pictures.insert(base + "_pushed", SideButton(place, true));
    }
    pictures.insert(QStringLiteral("radio_normal"), Radio(false));
    pictures.insert(QStringLiteral("radio_pushed"), Radio(true));
    pictures.insert(QStringLiteral("body_back"), BodyFigure::Draw(m_design, true, m_scale));
    pictures.insert(QStringLiteral("body_front"), BodyFigure::Draw(m_design, false, m_scale));
    return pictures;
}
