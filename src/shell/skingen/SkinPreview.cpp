/*
 * Builds images for checking a generated skin by eye, from the artist's picture map keyed by base
 * name. Sheet walks SkinLoader::PictureNames, skipping back_large, and lays each picture out in
 * wrapped rows under its name, masked over a checkerboard. MainWindow paints on a copy of
 * back_large: a caption strip, every button in its normal or pushed state, and a sample module
 * page. It then shows a checkerboard wherever the original back_large holds the outline colour.
 * Faces puts the seven mood faces in one row.
 */
#include "shell/skingen/SkinPreview.h"

#include "shell/skingen/MainWindowPlaces.h"
#include "shell/skingen/MoodFace.h"
#include "skin/SkinLoader.h"

#include <QPainter>

namespace {

void Checkerboard(QPainter& p, const QRect& area)
{
    for (int y = area.top(); y < area.bottom(); y += 8) {
        for (int x = area.left(); x < area.right(); x += 8) {
            // A square's colour follows its absolute position, so neighbours alternate whatever
            // the area's origin. At (0,0), (0+0)/8 is 0 and the square is white; one square to the
            // right, 8/8 is 1 and it is grey.
            p.fillRect(QRect(x, y, 8, 8), ((x + y) / 8) % 2 ? QColor(200, 200, 200) : Qt::white);
        }
    }
}

// A button picture drawn through its transparency colour, as the program draws it.
QImage Masked(const QImage& picture, const QColor& key)
{
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // Only the RGB bits are compared, so the alpha byte of the converted pixel never
            // spoils a match with the key.
            if ((argb.pixel(x, y) & 0xFFFFFF) == (key.rgb() & 0xFFFFFF)) {
                argb.setPixel(x, y, 0);
            }
        }
    }
    return argb;
}

} // namespace

QImage SkinPreview::Sheet(const SkinDesign& design, const QMap<QString, QImage>& pictures)
{
    const int width = 1100;
    QImage sheet(width, 1000, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    int x = 10;
    int y = 10;
    int rowHeight = 0;
    for (const char* name : SkinLoader::PictureNames()) {
        const QString picture = QString::fromLatin1(name);
        // back_large is the whole main window background. It is left to MainWindow, which paints
        // on it.
        if (picture == QLatin1String("back_large")) {
            continue;
        }
        const QImage image = pictures.value(picture);
        // Wraps before any picture that would come within 10 pixels of the right edge. For
        // example, at x 1000 a 120-wide picture needs 1130 > 1100, so it starts the next row at x
        // 10.
        if (x + image.width() + 10 > width) {
            x = 10;
            y += rowHeight + 24;
            rowHeight = 0;
        }
        p.setPen(Qt::white);
        p.drawText(QPoint(x, y + 9), picture);
        Checkerboard(p, QRect(x, y + 12, image.width(), image.height()));
        p.drawImage(x, y + 12, Masked(image, design.transparency));
        // Each slot is at least 90 wide plus 12 of spacing. A 20-wide picture therefore still
        // moves x on by 102, which leaves room for its label.
        x += qMax(image.width(), 90) + 12;
        rowHeight = qMax(rowHeight, image.height());
    }
    p.end();
    return sheet.copy(0, 0, width, y + rowHeight + 30);
}

QImage SkinPreview::MainWindow(const SkinDesign& design, const QMap<QString, QImage>& pictures,
                               const QString& hovered)
{
    const MainWindowPlaces places(design.buttonHeight);
    const QSize size = places.WindowSize();
    // This is a converted copy, so painting on it leaves the back_large in the map untouched. The
    // outline test below reads that untouched original.
    QImage window =
        pictures.value(QStringLiteral("back_large")).convertToFormat(QImage::Format_ARGB32);
    QPainter p(&window);

    // The title strip with its default caption colours.
    QLinearGradient caption(places.TitleStrip().topLeft(), places.TitleStrip().topRight());
    caption.setColorAt(0, QColor(0x30, 0x8C, 0xC6));
    caption.setColorAt(1, QColor(0x9F, 0xCB, 0xE6));
    p.fillRect(places.TitleStrip(), caption);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(places.TitleStrip().adjusted(4, 0, 0, 0), Qt::AlignVCenter,
               QStringLiteral("Quilla Suite v3.10 - My Diary"));

    // Only the button whose base name equals hovered shows its _pushed picture. Each picture is
    // centred across its place and aligned to the place's top.
    auto button = [&](const ButtonPlace& place) {
        const QString base = QString::fromLatin1(place.base);
        const QString state =
            base == hovered ? QStringLiteral("_pushed") : QStringLiteral("_normal");
        const QImage picture = Masked(pictures.value(base + state), design.transparency);
        p.drawImage(place.rect.left() + (place.rect.width() - picture.width()) / 2,
                    place.rect.top(), picture);
    };
    for (const ButtonPlace& place : places.ModuleButtons()) {
        button(place);
    }
    for (const ButtonPlace& place : places.TitleButtons()) {
        button(place);
    }
    for (const ButtonPlace& place : places.SideButtons()) {
        button(place);
    }

    // A module page with its frame and the three collapsed tool strips.
    const QRect page = places.ModuleArea();
    p.drawTiledPixmap(page, QPixmap::fromImage(pictures.value(QStringLiteral("back_all"))));
    p.setPen(QColor(design.borderHighlight));
    p.drawLine(page.topLeft(), page.topRight());
    p.drawLine(page.topLeft(), page.bottomLeft());
    p.setPen(QColor(design.borderDarkShadow));
    p.drawLine(page.bottomLeft(), page.bottomRight());
    p.drawLine(page.topRight(), page.bottomRight());
    p.drawImage(page.left() + 20, page.top() + 30, pictures.value(QStringLiteral("body_back")));
    p.drawImage(page.left() + 160, page.top() + 30, pictures.value(QStringLiteral("body_front")));
    p.drawImage(page.left() + 300, page.top() + 30,
                Masked(pictures.value(QStringLiteral("radio_pushed")), design.transparency));
    p.drawImage(page.left() + 300, page.top() + 50,
                Masked(pictures.value(QStringLiteral("radio_normal")), design.transparency));
    p.setPen(QColor(design.buttonText));
    p.drawText(page.left() + 320, page.top() + 42, QStringLiteral("Important"));
    p.drawText(page.left() + 320, page.top() + 62, QStringLiteral("Normal"));
    const int strip = places.ToolStrips().top();
    // The three strips sit side by side. The first runs from 90 to 90+150 = 240, where the second
    // starts; the second ends at 240+130 = 370, where the third starts.
    const QRect strips[] = {{90, strip, 150, 15}, {240, strip, 130, 15}, {370, strip, 320, 15}};
    for (const QRect& r : strips) {
        p.fillRect(r, caption);
        p.setPen(Qt::white);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.end();

    // Outside the outline: a checkerboard, to show the window's shape.
    QImage shown(size, QImage::Format_RGB32);
    QPainter s(&shown);
    Checkerboard(s, shown.rect());
    s.end();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = window.pixel(x, y);
            const QRgb back = pictures.value(QStringLiteral("back_large")).pixel(x, y);
            // Tests the original back_large rather than the painted window. Pixels covered by the
            // caption, buttons or page therefore keep the window's shape.
            if ((back & 0xFFFFFF) != (design.outline.rgb() & 0xFFFFFF)) {
                shown.setPixel(x, y, pixel);
            }
        }
    }
    return shown;
}

QImage SkinPreview::Faces()
{
    QImage sheet(7 * 64 + 16, 64 + 16, QImage::Format_RGB32);
    sheet.fill(QColor(96, 96, 96));
    QPainter p(&sheet);
    for (int mood = -3; mood <= 3; ++mood) {
        // Each face gets a 64-pixel slot: mood -3 starts at x 16, and mood 3 at 16 + 6 × 64 = 400.
        p.drawImage(8 + (mood + 3) * 64 + 8, 16, MoodFace::Draw(mood));
    }
    return sheet;
}
