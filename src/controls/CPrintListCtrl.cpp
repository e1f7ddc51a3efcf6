#include "controls/CPrintListCtrl.h"

#include "controls/CCustomListCtrl.h"
#include "platform/PrintService.h"

#include <QPrinter>
#include <algorithm>

using quilla::platform::PrintRequest;
using quilla::platform::PrintService;

namespace {

constexpr int kSeparatorGap = 2;    // a column's separator stands this far left of it
constexpr int kRowShift = 2;        // row texts after the first column start this far right
constexpr int kColumnLineWidth = 3; // the black line under the column headers

// Where a column's text goes: from its left edge (plus shift) over its width, clipped at the
// printable width. Texts keep a little room from the separators around them: a quarter
// character after the separator on the left, half a character before the next one for
// right-aligned columns (the spare character of each width leaves room for the rest).
QRect TextBox(const CPrintListCtrl::Column& column, bool first, int x, int shift, int y,
              const PrintPager& pager)
{
    const int left = x + shift + (first ? 0 : pager.CharWidth() / 4);
    const int room = column.alignment == Qt::AlignRight ? pager.CharWidth() / 2 : 0;
    const int right = std::min(x + shift + column.width - room, pager.PrintableWidth());
    return QRect(left, y, right - left, pager.BodyHeight());
}

} // namespace

CPrintListCtrl::CPrintListCtrl() : m_settings(PrintPager::Settings::Read())
{
}

CPrintListCtrl::~CPrintListCtrl() = default;

void CPrintListCtrl::AttachList(CCustomListCtrl* list)
{
    m_list = list;
    m_headers.clear();
    m_alignments.clear();
    m_rowCount = list != nullptr ? list->GetRowCount() : 0;
    m_columnCount = list != nullptr ? list->GetColumnCount() : 0;
    for (int column = 0; column < m_columnCount; ++column) {
        m_headers << list->GetColumnHeader(column);
        m_alignments.push_back(list->GetColumnAlignment(column));
    }
}

std::vector<CPrintListCtrl::Column> CPrintListCtrl::PrintedColumns(int charWidth) const
{
    std::vector<Column> columns;
    if (m_list == nullptr) {
        return columns;
    }
    // Rows or columns the owner removed since attaching are not there to print.
    const int rows = std::min(m_rowCount, m_list->GetRowCount());
    const int count = std::min(m_columnCount, m_list->GetColumnCount());
    for (int column = 0; column < count; ++column) {
        if (m_list->GetColumnWidth(column) == 0) {
            continue;
        }
        qsizetype longest = m_headers.at(column).size();
        for (int row = 0; row < rows; ++row) {
            longest = std::max(longest, m_list->GetCellText(row, column).size());
        }
        columns.push_back(Column{column, static_cast<int>(longest + 1) * charWidth,
                                 m_alignments[static_cast<std::size_t>(column)],
                                 m_headers.at(column)});
    }
    return columns;
}

bool CPrintListCtrl::PrintList(QWidget* parent, const QString& title)
{
    if (!m_target) {
        PrintRequest request;
        request.offerSelection = true;
        request.selectionPreset = true;
        request.allowPrintToFile = false;
        m_target = PrintService::Ask(parent, request);
        if (!m_target) {
            return false;
        }
        m_selectionOnly = m_target->SelectionOnly();
    }
    if (m_list == nullptr) {
        return false;
    }

    PrintPager pager(*m_target, m_settings, title);
    if (!pager.Begin()) {
        return false;
    }
    const std::vector<Column> columns = PrintedColumns(pager.CharWidth());
    const int rows = std::min(m_rowCount, m_list->GetRowCount());
    int y = PrintColumnHeader(pager, columns, pager.StartPage());
    bool pageHasRows = false;
    for (int row = 0; row < rows; ++row) {
        if (m_selectionOnly && !m_list->IsRowSelected(row)) {
            continue;
        }
        // A row that does not fit goes on the next page (a page takes at least one row).
        if (pageHasRows && !pager.Fits(y, pager.BodyHeight())) {
            y = PrintColumnHeader(pager, columns, pager.StartPage());
        }
        PrintRow(pager, columns, row, y);
        pageHasRows = true;
        y += pager.BodyHeight() + PrintPager::kAfterRow;
    }
    pager.End();
    return true;
}

int CPrintListCtrl::PrintColumnHeader(PrintPager& pager, const std::vector<Column>& columns,
                                      int y) const
{
    QPainter& painter = pager.Painter();
    const int height = pager.BodyHeight();
    painter.setFont(pager.BodyFont());
    int x = pager.LeftMargin();
    for (std::size_t i = 0; i < columns.size() && x < pager.PrintableWidth(); ++i) {
        const Column& c = columns[i];
        if (i > 0) {
            painter.setPen(QPen(Qt::black, 0));
            painter.drawLine(x - kSeparatorGap, y, x - kSeparatorGap,
                             y + height + PrintPager::kAfterColumnHeader);
        }
        painter.setPen(Qt::black);
        const QRect box = TextBox(c, i == 0, x, 0, y, pager);
        if (box.width() > 0) {
            painter.drawText(box, c.alignment | Qt::AlignVCenter | Qt::TextSingleLine, c.header);
        }
        x += c.width;
    }
    const int lineY = y + height + PrintPager::kAfterColumnHeader / 2;
    painter.fillRect(QRect(pager.LeftMargin(), lineY - kColumnLineWidth / 2,
                           pager.PrintableWidth() - pager.LeftMargin(), kColumnLineWidth),
                     Qt::black);
    return y + height + PrintPager::kAfterColumnHeader;
}

void CPrintListCtrl::PrintRow(PrintPager& pager, const std::vector<Column>& columns, int row,
                              int y) const
{
    QPainter& painter = pager.Painter();
    const int height = pager.BodyHeight();
    painter.setFont(pager.BodyFont());
    int x = pager.LeftMargin();
    for (std::size_t i = 0; i < columns.size() && x < pager.PrintableWidth(); ++i) {
        const Column& c = columns[i];
        const int shift = i > 0 ? kRowShift : 0;
        if (i > 0) {
            painter.setPen(QPen(Qt::black, 0));
            painter.drawLine(x - kSeparatorGap, y, x - kSeparatorGap,
                             y + height + PrintPager::kAfterRow);
        }
        painter.setPen(Qt::black);
        const QRect box = TextBox(c, i == 0, x, shift, y, pager);
        if (box.width() > 0) {
            painter.drawText(box, c.alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                             m_list->GetCellText(row, c.column));
        }
        x += c.width;
    }
}
