/*
 * Lays out printed pages on the printer that the print target hands out. Begin opens the painter
 * and derives the margins, font heights and character width from the printer's resolution.
 * StartPage moves to the next page and draws its three-band header, Fits checks the remaining
 * height, and End closes the painter. The start time is fixed in Begin and repeated in every page
 * header.
 */
#include "controls/PrintPager.h"

#include "platform/Clock.h"
#include "platform/PrintTarget.h"
#include "platform/SettingsStore.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPrinter>
#include <QScreen>
#include <algorithm>

using quilla::platform::Clock;
using quilla::platform::PrintTarget;
using quilla::platform::SettingsStore;

namespace {

const QColor kHeaderLine(128, 128, 128);

// Falls back to 96 when there is no primary screen or it reports no positive density, so the unit
// conversion never divides by zero.
int ScreenDpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? dpi : 96;
}

// The pixel size is at least 1, and the weight and slant are set explicitly so the face's own
// defaults do not carry into the printout.
QFont MakeFont(const QString& face, int height)
{
    QFont font(face);
    font.setPixelSize(std::max(height, 1));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace

PrintPager::Settings PrintPager::Settings::Read()
{
    Settings s;
    // A damaged settings file must not make fonts without height.
    s.headSize = std::max(SettingsStore::ReadSettingInt(QStringLiteral("Print Head Size")), 1);
    s.bodySize = std::max(SettingsStore::ReadSettingInt(QStringLiteral("Print Body Size")), 1);
    s.headFace =
        SettingsStore::ReadSettingString(QStringLiteral("Print Head Font")).left(kMaxFaceLength);
    s.bodyFace =
        SettingsStore::ReadSettingString(QStringLiteral("Print Body Font")).left(kMaxFaceLength);
    return s;
}

PrintPager::PrintPager(PrintTarget& target, const Settings& settings, const QString& title)
    : m_target(target), m_settings(settings), m_title(title)
{
}

PrintPager::~PrintPager()
{
    End();
}

int PrintPager::ToPrinterUnits(int screenPixels, int printerDpi)
{
    // Scales by printer density over screen density, with the product taken in 64 bits before
    // dividing. Example: 12 screen pixels on a 600 dpi printer with a 96 dpi screen gives 12 * 600
    // / 96 = 75 units.
    return static_cast<int>(static_cast<long long>(screenPixels) * printerDpi / ScreenDpiY());
}

QString PrintPager::FormatStartTime(const QDateTime& time)
{
    // The C locale keeps day and month names in English and the time in 24-hour form, whatever the
    // user's locale.
    const QLocale c = QLocale::c();
    return c.toString(time.date(), QStringLiteral("dddd, MMMM d, yyyy")) + QStringLiteral(" at ") +
           c.toString(time.time(), QStringLiteral("HH:mm:ss"));
}

bool PrintPager::Begin()
{
    QPrinter& printer = m_target.BeginDocument(m_title);
    if (!m_painter.begin(&printer)) {
        return false;
    }
    // Half an inch in from the printable area's edges.
    m_left = printer.logicalDpiX() / 2;
    m_top = printer.logicalDpiY() / 2;
    // At 600 dpi the margin is 300 units, so the printable width is the page width less 600.
    m_printableWidth = printer.width() - 2 * m_left;
    m_printableHeight = printer.height() - 2 * m_top;

    const int dpiY = printer.logicalDpiY();
    // Heights follow the vertical density and are at least 1; the title font is 2 units taller,
    // matching TitleHeight.
    m_headHeight = std::max(ToPrinterUnits(m_settings.headSize, dpiY), 1);
    m_bodyHeight = std::max(ToPrinterUnits(m_settings.bodySize, dpiY), 1);
    m_headFont = MakeFont(m_settings.headFace, m_headHeight);
    m_titleFont = MakeFont(m_settings.headFace, m_headHeight + 2);
    m_bodyFont = MakeFont(m_settings.bodyFace, m_bodyHeight);
    // Never below 1, so dividing by it is always defined.
    m_charWidth =
        std::max(QFontMetrics(m_bodyFont, &printer).horizontalAdvance(QLatin1Char('X')), 1);
    // Taken once, so every page header shows the same start time; the page count restarts so the
    // next StartPage draws page 1.
    m_start = Clock::Now();
    m_page = 0;
    return true;
}

int PrintPager::StartPage()
{
    // With no active painter (Begin failed or End already ran), nothing is drawn and the top
    // margin is returned.
    if (!m_painter.isActive()) {
        return m_top;
    }
    // The printer starts with its first page open, so only later pages call newPage.
    if (m_page > 0) {
        static_cast<QPrinter*>(m_painter.device())->newPage();
    }
    ++m_page;
    DrawHeader();
    // The header's bands plus the gap: with a top of 300 and a heading height of 62, content
    // starts at 300 + 62 + 64 + 62 + 20 = 508.
    return m_top + m_headHeight + TitleHeight() + m_headHeight + kAfterHeader;
}

void PrintPager::DrawHeader()
{
    const int width = m_printableWidth - m_left;
    int y = m_top;
    // A zero-width pen gives a cosmetic one-device-pixel line; one grey line sits above the page
    // number band and one below the start time band, with the title centred between them.
    m_painter.setPen(QPen(kHeaderLine, 0));
    m_painter.drawLine(m_left, y, m_printableWidth, y);

    m_painter.setPen(Qt::black);
    m_painter.setFont(m_headFont);
    m_painter.drawText(QRect(m_left, y, width, m_headHeight),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       QStringLiteral("Page # %1").arg(m_page));
    y += m_headHeight;
    m_painter.setFont(m_titleFont);
    m_painter.drawText(QRect(m_left, y, width, TitleHeight()),
                       Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    y += TitleHeight();
    m_painter.setFont(m_headFont);
    m_painter.drawText(QRect(m_left, y, width, m_headHeight),
                       Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       FormatStartTime(m_start));
    y += m_headHeight;
    m_painter.setPen(QPen(kHeaderLine, 0));
    m_painter.drawLine(m_left, y, m_printableWidth, y);
}

bool PrintPager::Fits(int y, int height) const
{
    return y + height <= m_printableHeight;
}

void PrintPager::End()
{
    // The check lets the destructor call End again after an explicit End.
    if (m_painter.isActive()) {
        m_painter.end();
    }
}
