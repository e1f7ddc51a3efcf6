/*
 * Lays out and paints one entry per print job through a QPainter on the target's printer, with all
 * sizes in printer pixels derived from its logical DPI. PrintEntry loads the chosen text into a
 * QTextDocument measured on the printer, shrinks its pictures to fit a page, then loops page by
 * page: header and entry line, parameters on the first page only, then the next slice of text that
 * NextCut says fits whole lines. Once the text is done, the optional body map goes under it or
 * onto a new page. DrawBodyMap and the figure helpers are static so other reports draw the same
 * map.
 */
#include "entries/EntryPrinter.h"

#include "controls/PrintPager.h"
#include "entries/CQuillaPPBody.h"
#include "entries/ParameterTexts.h"
#include "entries/PictureFit.h"
#include "platform/PrintTarget.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"
#include "skin/Skin.h"
#include "storage/CDiaryDatabase.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

// Twips per inch; positions are converted between printer pixels and twips through dpiY.
constexpr int kTwips = 1440;

// The y (document units) up to which whole lines fit when the part from `from` gets `height`;
// `from` itself when not even one line fits.
qreal NextCut(QTextDocument& doc, qreal from, qreal height)
{
    // Walks the blocks in order, skipping any that end at or above `from`, then each line by its
    // absolute bottom (block position plus line y). The first line that would end more than
    // `height` below `from` stops the walk. Example: line bottoms 20, 40, 60, from 0, height 50
    // gives 40.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    qreal cut = from;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.bottom() <= from) {
            continue;
        }
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal top = lines->position().y() + line.y();
            const qreal bottom = top + line.height();
            if (bottom <= from) {
                continue;
            }
            // A line that straddles the limit is not split; the slice ends above it.
            if (bottom - from > height) {
                return cut;
            }
            cut = bottom;
        }
    }
    // Every line from `from` on fits.
    return std::max(cut, std::min(doc.size().height(), from + height));
}

// Draws a plain grey outline at the 110 by 260 pixel size of the skin's figures: head, trunk, two
// arms and two legs. The back view also gets a line down the middle of the trunk.
QPixmap Outline(bool front)
{
    QPixmap figure(110, 260);
    figure.fill(Qt::transparent);
    QPainter p(&figure);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawEllipse(QRectF(40, 5, 30, 34));
    QPainterPath body;
    body.addRoundedRect(QRectF(30, 42, 50, 100), 12, 12);
    p.drawPath(body);
    p.drawRoundedRect(QRectF(14, 46, 14, 90), 7, 7);
    p.drawRoundedRect(QRectF(82, 46, 14, 90), 7, 7);
    p.drawRoundedRect(QRectF(32, 144, 20, 110), 8, 8);
    p.drawRoundedRect(QRectF(58, 144, 20, 110), 8, 8);
    if (!front) {
        p.drawLine(QPointF(55, 46), QPointF(55, 138));
    }
    return figure;
}

QPixmap Figure(const QString& kept, const char* file, bool front)
{
    // A picture path kept in the skin settings wins over the named skin file; when the picture
    // cannot be loaded, the outline is drawn instead.
    QPixmap picture(kept.isEmpty() ? Skin::PicturePath(QString::fromLatin1(file)) : kept);
    return picture.isNull() ? Outline(front) : picture;
}

} // namespace

// Any kind outside 1 to 5 becomes 0, so the main text is printed.
EntryPrinter::EntryPrinter(quilla::platform::PrintTarget& target, int textKind, bool bodyMap)
    : m_target(target), m_textKind(textKind >= 1 && textKind <= 5 ? textKind : 0),
      m_bodyMap(bodyMap)
{
}

QPixmap EntryPrinter::FrontFigure()
{
    return Figure(Skin::BodyFrontPicture(), "body_front.qls", true);
}

QPixmap EntryPrinter::BackFigure()
{
    return Figure(Skin::BodyBackPicture(), "body_back.qls", false);
}

// The configuration is read again for each position. An entry whose configuration or record cannot
// be read is skipped without a job, and only entries that PrintEntry reports as printed are
// counted.
int EntryPrinter::PrintEntries(DiarySession& session, const std::vector<std::int32_t>& positions)
{
    int printed = 0;
    for (std::int32_t position : positions) {
        CDiaryDatabase db = session.Storage();
        if (!db.ReadConfig()) {
            continue;
        }
        db.current_index = position;
        if (!db.ReadEntry(true)) {
            continue;
        }
        if (PrintEntry(db.config, db.entry, QString::fromStdString(db.EntryText(m_textKind)))) {
            ++printed;
        }
    }
    return printed;
}

// The figures stand 1.5 and 4.5 inches from the left edge. The first figure's ten names go in two
// columns of five, to its left and right; the second figure's eight names go in columns of four.
// Rows are spaced by fifths or quarters of b = h - fontHeight, so the last row ends level with the
// figure's bottom. Example: h 780, font 60 gives b 720 and rows at 144, 288 and so on up to 720
// below top.
void EntryPrinter::DrawBodyMap(QPainter& painter, const QFont& font, int dpiX, int top, int w,
                               int h, const QStringList& regionTexts, const QPixmap& first,
                               const QPixmap& second)
{
    const int firstLeft = dpiX * 3 / 2;
    const int secondLeft = dpiX * 9 / 2;
    painter.drawPixmap(QRect(firstLeft, top, w, h), first);
    painter.drawPixmap(QRect(secondLeft, top, w, h), second);
    painter.setFont(font);
    // Metrics are taken on the printer, so the height is in printer pixels.
    const QFontMetrics metrics(font, painter.device());
    const int fontHeight = metrics.height();
    const int b = h - fontHeight;
    // A gap of 1/20 inch, at least 1 pixel, keeps the names off the figure. Names are
    // right-aligned before the figure and left-aligned after it, each in a 4 inch box. A missing
    // region text prints as empty.
    const int gap = std::max(1, dpiX / 20);
    const auto text = [&](int region) { return regionTexts.value(region); };
    const auto right = [&](int x, int y, const QString& t) {
        painter.drawText(QRect(x - 4 * dpiX, y, 4 * dpiX - gap, fontHeight),
                         Qt::AlignRight | Qt::AlignTop, t);
    };
    const auto left = [&](int x, int y, const QString& t) {
        painter.drawText(QRect(x + gap, y, 4 * dpiX, fontHeight), Qt::AlignLeft | Qt::AlignTop, t);
    };
    for (int i = 0; i < 5; ++i) {
        const int y = top + b * (i + 1) / 5;
        right(firstLeft, y, text(i));
        left(firstLeft + w, y, text(i + 5));
    }
    for (int i = 0; i < 4; ++i) {
        const int y = top + b * (i + 1) / 4;
        right(secondLeft, y, text(10 + i));
        left(secondLeft + w, y, text(14 + i));
    }
}

bool EntryPrinter::PrintEntry(const DiaryConfig& config, const EntryRecord& record,
                              const QString& text)
{
    // Reset for each entry, so MapLeftOut reports only the last one.
    m_mapLeftOut = false;
    QPrinter& printer = m_target.BeginDocument(QString::fromLatin1(kDocumentName));
    // Kept at 1 or more, because every size below divides by these.
    const int dpiX = std::max(printer.logicalDpiX(), 1);
    const int dpiY = std::max(printer.logicalDpiY(), 1);

    QTextDocument doc;
    // Laying out against the printer measures the fonts in printer pixels, the same units the page
    // is painted in.
    doc.documentLayout()->setPaintDevice(&printer);
    quilla::richtext::LoadIntoDocument(text, doc);
    // With no margin, document y 0 is the first line's top, which the translation below relies on.
    doc.setDocumentMargin(0);

    QPainter painter;
    // When painting cannot start, nothing is printed and false keeps PrintEntries from counting
    // the entry.
    if (!painter.begin(&printer)) {
        return false;
    }
    // Rounded down to whole inches: 4960 pixels at 600 dpi gives 4800.
    const int pageWidth = printer.width() / dpiX * dpiX;
    const int pageHeight = printer.height() / dpiY * dpiY;
    const int margin = dpiX / 2;
    const int marginY = dpiY / 2;
    const PrintPager::Settings settings = PrintPager::Settings::Read();
    // Head size is in points (1/72 inch): 10 points at 600 dpi gives 83 pixels, which is 199 twips
    // below.
    const int fontHeight = std::max(1, settings.headSize * dpiY / 72);
    QFont font(settings.headFace);
    font.setPixelSize(fontHeight);
    font.setWeight(QFont::Normal);
    const int fontTwips = fontHeight * kTwips / dpiY;
    doc.setTextWidth(std::max(1, pageWidth - 2 * margin));

    const QString kind = m_textKind == 0
                             ? QStringLiteral("Diary Entry")
                             : QString::fromStdString(config.DiaryTypeName(m_textKind - 1));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(record.DateTime());
    const QString description = QString::fromStdString(record.Description());
    const QString entryLine =
        QStringLiteral("%1 at %2 - Description: %3 - Voice: %4")
            .arg(QLocale::c().toString(when.date(), QStringLiteral("dddd, MMMM d, yyyy")),
                 QLocale::c().toString(when.time(), QStringLiteral("HH:mm:ss")),
                 description.isEmpty() ? QStringLiteral("n/a") : description,
                 record.HasVoice() ? QStringLiteral("Yes") : QStringLiteral("No"));
    QStringList parameterLines;
    // Basic parameters are printed only with the main text.
    if (m_textKind == 0) {
        for (const ParameterTexts::Item& item : ParameterTexts::Enabled(config, record)) {
            parameterLines << ParameterTexts::PrintedLine(item);
        }
    }
    QStringList regionTexts;
    const QStringList pains = CQuillaPPBody::PainNames();
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        const int k = record.BodyRegion(r);
        // A region value picks a pain name; 0 or a value past the list prints "n/a".
        regionTexts << (k >= 1 && k < pains.size() ? pains[k] : QStringLiteral("n/a"));
    }
    const int figureW = FigureWidth(dpiX);
    const int figureH = FigureHeight(dpiY);
    {
        // The least room text gets on a page: under the first page's header and parameters,
        // less a line for the text beside a picture.
        const int firstTextTop =
            marginY +
            (fontTwips * (1 + static_cast<int>(parameterLines.size()) + 2)) * dpiY / kTwips;
        const qreal room = pageHeight - marginY - firstTextTop - 2 * fontHeight;
        // FitInto takes 1/96 inch units: a 4200 pixel wide text area at 600 dpi gives 672.
        PictureFit::FitInto(doc, QSizeF((pageWidth - 2 * margin) * 96.0 / dpiX,
                                        std::max<qreal>(room, fontHeight) * 96.0 / dpiY));
    }

    // Measured after FitInto, because shrinking pictures changes the height.
    const qreal total = doc.size().height();
    const bool empty = doc.isEmpty();
    qreal printedTo = 0;
    // An empty document counts as already printed, so the first page goes straight to the map, if
    // any.
    bool textDone = empty;
    bool firstPage = true;
    bool done = false;
    while (!done) {
        // Header and entry line.
        painter.setFont(font);
        painter.setPen(Qt::black);
        int y = marginY;
        painter.drawText(QRect(margin, y, pageWidth - 2 * margin, fontHeight),
                         Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Quilla (tm) Suite - ") + kind);
        y += fontHeight + 5;
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.drawLine(margin, y, pageWidth - margin, y);
        painter.setPen(Qt::black);
        y += 5;
        painter.drawText(QRect(margin, y, pageWidth - 2 * margin, fontHeight),
                         Qt::AlignLeft | Qt::AlignTop, entryLine);
        int lines = 1;
        if (firstPage) {
            for (const QString& line : parameterLines) {
                y += fontHeight + 1;
                painter.drawText(QRect(margin, y, pageWidth - 2 * margin, fontHeight),
                                 Qt::AlignLeft | Qt::AlignTop, line);
                ++lines;
            }
        }
        // The text starts (lines + 2) header lines below the top margin. Example: 199 twips, one
        // line: 597 twips, which is 248 pixels at 600 dpi, plus a 300 pixel margin gives 548.
        const int textTop = marginY + (fontTwips * (lines + 2)) * dpiY / kTwips;
        int mapFrom = -1; // P in twips
        int textBottom = y + fontHeight;
        bool printedText = false;
        if (!textDone) {
            const qreal room = std::max(0, pageHeight - marginY - textTop);
            qreal cut = NextCut(doc, printedTo, room);
            if (cut <= printedTo) {
                // Not one line fits under this page's header: take what fits anyway, so
                // that printing goes on.
                cut = std::min(total, printedTo + std::max<qreal>(room, 1));
            }
            painter.save();
            // Shifts document y `printedTo` to the page's textTop.
            painter.translate(margin, textTop - printedTo);
            // Lines that only touch the clip's edges belong to the page before or after.
            const QRectF clip(0, printedTo + 0.5, pageWidth - 2 * margin,
                              std::max<qreal>(cut - printedTo - 1, 0.5));
            doc.drawContents(&painter, clip);
            painter.restore();
            const int bottom = textTop + static_cast<int>(cut - printedTo);
            textBottom = bottom;
            printedTo = cut;
            printedText = true;
            // Half a pixel of slack absorbs rounding in the fractional layout heights.
            textDone = printedTo >= total - 0.5;
            // The text bottom in twips, half an inch (720 twips) further down on the first page.
            mapFrom = bottom * kTwips / dpiY + (firstPage ? 720 : 0);
        }
        if (textDone) {
            if (!m_bodyMap) {
                done = true;
            } else {
                if (!printedText) {
                    // On a page with no text, the map is measured from half an inch plus three
                    // header lines.
                    mapFrom = 720 + 3 * fontTwips;
                }
                // Whole inches as the layout rule has it, but never over what this page
                // already holds.
                const int below = (printedText ? textBottom : y + fontHeight) + dpiY / 8;
                // mapFrom / kTwips drops to whole inches, then a quarter inch is added: 3000 twips
                // at 600 dpi gives 1200 + 150 = 1350. `below` keeps the map under what is already
                // on the page.
                const int mapTop = std::max(mapFrom / kTwips * dpiY + dpiY / 4, below);
                // When the map does not fit, the loop goes on to a new page. There no text is
                // printed, so the map is either drawn or left out.
                if (mapTop + figureH <= pageHeight) {
                    DrawBodyMap(painter, font, dpiX, mapTop, figureW, figureH, regionTexts,
                                FirstFigure(), SecondFigure());
                    done = true;
                } else if (!printedText) {
                    // Not even a page with nothing but its header holds the figures.
                    m_mapLeftOut = true;
                    done = true;
                }
            }
        }
        firstPage = false;
        // When the printer cannot start a new page, the loop stops; the painter is still ended and
        // true is returned.
        if (!done && !printer.newPage()) {
            break;
        }
    }
    painter.end();
    return true;
}
