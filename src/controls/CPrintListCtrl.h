#pragma once

// Prints the rows of a report list page by page: the page header of PrintPager, a row of
// column headers, then the rows, each column as wide as its longest text. Columns that are 0
// pixels wide on screen are left out. When the user chose "Selection" in the print dialog,
// only the selected rows are printed.
//
//     CPrintListCtrl printout;          // reads the print settings
//     printout.AttachList(list);
//     printout.PrintList(this, QStringLiteral("Quilla (tm) Suite - Reminders"));
//
// The print dialog is asked once per object; printing again uses the same printer and range.

#include "controls/PrintPager.h"
#include "platform/PrintTarget.h"

#include <QPointer>
#include <QStringList>
#include <optional>
#include <vector>

class CCustomListCtrl;
class QWidget;

class CPrintListCtrl
{
public:
    CPrintListCtrl();
    ~CPrintListCtrl();
    CPrintListCtrl(const CPrintListCtrl&) = delete;
    CPrintListCtrl& operator=(const CPrintListCtrl&) = delete;

    // Takes the list with its headers and its row and column counts as they are now.
    void AttachList(CCustomListCtrl* list);
    // Asks for a printer (first time only) and prints; false when no printer was chosen,
    // nothing is attached or the printer cannot be drawn on.
    bool PrintList(QWidget* parent, const QString& title);

    const PrintPager::Settings& Settings() const { return m_settings; }
    bool SelectionOnly() const { return m_selectionOnly; }

    // One printed column: its list column, printed width, alignment and header text.
    struct Column
    {
        int column = 0;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString header;
    };
    // The columns that will be printed, with a character width of charWidth units.
    std::vector<Column> PrintedColumns(int charWidth) const;

private:
    int PrintColumnHeader(PrintPager& pager, const std::vector<Column>& columns, int y) const;
    void PrintRow(PrintPager& pager, const std::vector<Column>& columns, int row, int y) const;

    PrintPager::Settings m_settings;
    QPointer<CCustomListCtrl> m_list;
    QStringList m_headers;
    std::vector<Qt::Alignment> m_alignments;
    int m_rowCount = 0;
    int m_columnCount = 0;
    std::optional<quilla::platform::PrintTarget> m_target;
    bool m_selectionOnly = false;
};
