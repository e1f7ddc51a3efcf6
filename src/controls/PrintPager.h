#pragma once

// The pages of a printout: half-inch margins, the heading and body fonts of the settings,
// the page header (page number, title, the time printing started, two grey lines) and the
// paging rule. List printing uses it with its column rows; record printouts (contacts) use
// it with their own row layout:
//
//     PrintPager pager(target, PrintPager::Settings::Read(), title);
//     if (!pager.Begin()) return false;
//     int y = pager.StartPage();
//     for (each block of height h) {
//         if (!pager.Fits(y, h)) y = pager.StartPage();
//         ... draw at y with pager.Painter() ...; y += h + PrintPager::kAfterRow;
//     }
//     pager.End();
//
// Every measure is in the printer's device units.

#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QString>

namespace quilla::platform {
class PrintTarget;
}

class PrintPager
{
public:
    static constexpr int kAfterHeader = 20;       // between the page header and the content
    static constexpr int kAfterColumnHeader = 10; // between a column header row and the rows
    static constexpr int kAfterRow = 6;           // between two rows
    static constexpr int kMaxFaceLength = 254;

    // The four print settings: heights in screen pixels and font faces.
    struct Settings
    {
        int headSize = 10;
        int bodySize = 12;
        QString headFace = QStringLiteral("Arial");
        QString bodyFace = QStringLiteral("Arial");

        static Settings Read();
    };

    PrintPager(quilla::platform::PrintTarget& target, const Settings& settings,
               const QString& title);
    ~PrintPager();
    PrintPager(const PrintPager&) = delete;
    PrintPager& operator=(const PrintPager&) = delete;

    // Starts the job named by the title and records the start time; false when the printer
    // cannot be drawn on.
    bool Begin();
    // Starts the next page (the first call starts page 1), draws its header and gives the y
    // where the content starts.
    int StartPage();
    // Whether something of this height starting at y still fits on the page.
    bool Fits(int y, int height) const;
    // Ends the last page and the job.
    void End();

    QPainter& Painter() { return m_painter; }
    int PageNumber() const { return m_page; }
    int LeftMargin() const { return m_left; }
    int TopMargin() const { return m_top; }
    int PrintableWidth() const { return m_printableWidth; }   // text runs up to this x
    int PrintableHeight() const { return m_printableHeight; } // content stays above this y
    const QFont& HeadFont() const { return m_headFont; }
    const QFont& TitleFont() const { return m_titleFont; }
    const QFont& BodyFont() const { return m_bodyFont; }
    int HeadHeight() const { return m_headHeight; }
    int TitleHeight() const { return m_headHeight + 2; }
    int BodyHeight() const { return m_bodyHeight; }
    // The width of "X" in the body font: the unit of printed column widths.
    int CharWidth() const { return m_charWidth; }
    QDateTime StartTime() const { return m_start; }

    // "Monday, December 14, 2026 at 14:03:07".
    static QString FormatStartTime(const QDateTime& time);
    // A setting's height in screen pixels as printer units.
    static int ToPrinterUnits(int screenPixels, int printerDpi);

private:
    void DrawHeader();

    quilla::platform::PrintTarget& m_target;
    Settings m_settings;
    QString m_title;
    QPainter m_painter;
    QFont m_headFont;
    QFont m_titleFont;
    QFont m_bodyFont;
    int m_headHeight = 0;
    int m_bodyHeight = 0;
    int m_charWidth = 0;
    int m_left = 0;
    int m_top = 0;
    int m_printableWidth = 0;
    int m_printableHeight = 0;
    int m_page = 0;
    QDateTime m_start;
};
