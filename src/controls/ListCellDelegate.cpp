/*
 * Paints report-list cells itself instead of leaving them to the style. paint asks ListRowsModel
 * for the cell's kind and text, draws the check box area in column 0 of checkable lists, and
 * passes the rest of the rectangle to the painter for that kind. Colours come from the skin once,
 * in the constructor, and stay in m_colours. Edit, combo and spin cells may override them with
 * their own colours, while plain cells take theirs from RowColours. Clicks are left to the list,
 * which changes the model, and the model's change signals bring the repaint.
 */
#include "controls/ListCellDelegate.h"

#include "controls/ListRowsModel.h"
#include "skin/Skin.h"
#include "controls/SkinBackground.h"

#include <QPainter>

namespace {

constexpr int kPlainInset = 4;   // text of ordinary cells, from the cell's sides
constexpr int kEditInsetX = 3;   // text of edit, combo and spin cells
constexpr int kEditInsetY = 1;   //
constexpr int kCheckBoxLeft = 2; // the check box square stands this far in from the row's left
constexpr int kCheckBoxGap = 3;  // room between the check box and the first cell's text
const QString kImportant = QStringLiteral("Important");

void DrawText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text,
              const QColor& colour)
{
    // Empty text or a rectangle with no width draws nothing. Otherwise the text is cut at the
    // right with an ellipsis to fit, and it is always one line, centred vertically.
    if (text.isEmpty() || rect.width() <= 0) {
        return;
    }
    painter.setPen(colour);
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     shown);
}

Qt::Alignment ColumnAlignment(const QModelIndex& index)
{
    // Only the horizontal part of the model's alignment is kept, because DrawText adds vertical
    // centring itself. No alignment means left.
    const Qt::Alignment alignment =
        qvariant_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole)) & Qt::AlignHorizontal_Mask;
    return alignment ? alignment : Qt::AlignLeft;
}

} // namespace

// The colours are copied here, and m_colours has no setter, so a skin change after the delegate is
// made does not reach it.
ListCellDelegate::Colours ListCellDelegate::Colours::FromSkin()
{
    Colours c;
    c.listBackground = Skin::Colour(SkinColour::ListBackground);
    c.listText = Skin::Colour(SkinColour::ListText);
    c.checkedText = Skin::Colour(SkinColour::CheckedRowText);
    c.importantText = Skin::Colour(SkinColour::ImportantRowText);
    c.importantBackground = Skin::Colour(SkinColour::ImportantRowBackground);
    c.editorText = Skin::Colour(SkinColour::InPlaceEditorText);
    c.editorBackground = Skin::Colour(SkinColour::InPlaceEditorBackground);
    c.buttonFace = Skin::Colour(SkinColour::ButtonFace);
    c.arrow = Skin::Colour(SkinColour::ButtonText);
    c.borderHighlight = Skin::Colour(SkinColour::BorderHighlight);
    c.borderShadow = Skin::Colour(SkinColour::BorderShadow);
    return c;
}

ListCellDelegate::ListCellDelegate(const ListRowsModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_colours(Colours::FromSkin())
{
}

void ListCellDelegate::RowColours(int row, QColor* text, QColor* background) const
{
    *text = m_colours.listText;
    *background = m_colours.listBackground;
    if (!m_model->Checkable()) {
        return;
    }
    // Lists without check boxes always keep the list colours. A checked row takes the checked text
    // colour even when column 1 reads "Important". Only unchecked rows whose column 1 is exactly
    // that text get the important text and background.
    if (m_model->Checked(row)) {
        *text = m_colours.checkedText;
    } else if (m_model->Text(row, 1) == kImportant) {
        *text = m_colours.importantText;
        *background = m_colours.importantBackground;
    }
}

QRect ListCellDelegate::CheckBoxRect(const QRect& cellRect)
{
    // The square is one pixel shorter than the row and never less than 1 pixel: a 20-pixel row
    // gives a 19-pixel square.
    const int side = std::max(cellRect.height() - 1, 1);
    return QRect(cellRect.left() + kCheckBoxLeft, cellRect.top(), side, side);
}

int ListCellDelegate::CheckBoxRoom(const QRect& cellRect)
{
    // The left gap, the square and the gap after it: for a 20-pixel row that is 2 + 19 + 3 = 24
    // pixels.
    return kCheckBoxLeft + CheckBoxRect(cellRect).width() + kCheckBoxGap;
}

void ListCellDelegate::PaintSunkenOutline(QPainter& painter, const QRect& rect,
                                          const Colours& colours)
{
    // Top and left in the shadow colour, bottom and right in the highlight: a sunken box.
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colours.borderShadow);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colours.borderShadow);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colours.borderHighlight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colours.borderHighlight);
}

void ListCellDelegate::PaintArrowSquare(QPainter& painter, const QRect& square, Qt::ArrowType arrow,
                                        bool pressed, const Colours& colours)
{
    painter.fillRect(square, colours.buttonFace);
    SkinBackground::PaintFrame(painter, square, pressed);
    // A pressed square moves its arrow one pixel right and down, so it looks pushed in.
    const QPoint c = square.center() + (pressed ? QPoint(1, 1) : QPoint(0, 0));
    // Three lines of 5, 3 and 1 pixels (down) or 1, 3 and 5 pixels (left), and so on.
    for (int i = 0; i < 3; ++i) {
        // Each line loses one pixel at both ends, so the widest line is the base and the single
        // pixel is the tip. Other arrow types get only the face and frame.
        switch (arrow) {
        case Qt::DownArrow:
            painter.fillRect(c.x() - 2 + i, c.y() - 1 + i, 5 - 2 * i, 1, colours.arrow);
            break;
        case Qt::LeftArrow:
            painter.fillRect(c.x() - 1 + i, c.y() - i, 1, 1 + 2 * i, colours.arrow);
            break;
        case Qt::RightArrow:
            painter.fillRect(c.x() - 1 + i, c.y() - 2 + i, 1, 5 - 2 * i, colours.arrow);
            break;
        default:
            break;
        }
    }
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    const ListCell* cell = m_model->Cell(row, column);
    // Positions outside the table draw nothing at all.
    if (cell == nullptr) {
        return;
    }
    painter->save();
    // Clipping keeps elided text, frames and the tick inside this cell. save and restore undo the
    // clip and the font before the next cell.
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    QRect rect = option.rect;
    if (m_model->Checkable() && column == 0) {
        QColor text;
        QColor background;
        RowColours(row, &text, &background);
        // The check box area takes the row background, so checked and important rows look
        // unbroken, and the cell's own painter then gets only the part to the right of it.
        painter->fillRect(rect.left(), rect.top(), CheckBoxRoom(rect), rect.height(), background);
        PaintCheckBox(*painter, rect, row);
        rect.setLeft(rect.left() + CheckBoxRoom(rect));
    }
    const QString text = m_model->Text(row, column);
    switch (cell->kind) {
    case ListCellKind::Plain: {
        // Plain cells show selection only in column 0 unless full-row select is on.
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        PaintPlain(*painter, option, index, rect, text,
                   selected && (m_fullRowSelect || column == 0));
        break;
    }
    case ListCellKind::Edit:
        PaintEdit(*painter, index, rect, *cell, text);
        break;
    case ListCellKind::Combo:
        PaintCombo(*painter, index, rect, *cell, text);
        break;
    case ListCellKind::Spin:
        PaintSpin(*painter, rect, *cell, text);
        break;
    }
    painter->restore();
}

void ListCellDelegate::PaintPlain(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index, const QRect& rect, const QString& text,
                                  bool highlighted) const
{
    QColor foreground;
    QColor background;
    RowColours(index.row(), &foreground, &background);
    if (highlighted) {
        // When the window is not active, the palette's inactive highlight is used, so the
        // selection dims.
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        background = option.palette.color(group, QPalette::Highlight);
        foreground = option.palette.color(group, QPalette::HighlightedText);
    }
    painter.fillRect(rect, background);
    DrawText(painter, rect.adjusted(kPlainInset, 0, -kPlainInset, 0), ColumnAlignment(index), text,
             foreground);
    if (option.state & QStyle::State_HasFocus) {
        // The focused row's dotted frame, as list views draw it.
        painter.setPen(QPen(foreground, 0, Qt::DotLine));
        // Shrunk by one so the right and bottom edges fall inside this cell and not on the
        // neighbour's first pixel.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void ListCellDelegate::PaintEdit(QPainter& painter, const QModelIndex& index, const QRect& rect,
                                 const ListCell& cell, const QString& text) const
{
    // An invalid per-cell colour means the list's own colour. The combo and spin painters follow
    // the same rule.
    painter.fillRect(rect, cell.background.isValid() ? cell.background : m_colours.listBackground);
    PaintSunkenOutline(painter, rect, m_colours);
    DrawText(painter, rect.adjusted(kEditInsetX, kEditInsetY, -kEditInsetX, -kEditInsetY),
             ColumnAlignment(index), text,
             cell.foreground.isValid() ? cell.foreground : m_colours.listText);
}

void ListCellDelegate::PaintCombo(QPainter& painter, const QModelIndex& index, const QRect& rect,
                                  const ListCell& cell, const QString& text) const
{
    painter.fillRect(rect, cell.background.isValid() ? cell.background : m_colours.listBackground);
    PaintSunkenOutline(painter, rect, m_colours);
    const int side = rect.height();
    // The arrow square is as wide as the row is high and ends at the cell's right edge. The text
    // stops two pixels before it.
    const QRect square(rect.right() - side + 1, rect.top(), side, side);
    PaintArrowSquare(painter, square, Qt::DownArrow, false, m_colours);
    QRect textRect = rect.adjusted(kEditInsetX, kEditInsetY, 0, -kEditInsetY);
    textRect.setRight(square.left() - 2);
    DrawText(painter, textRect, ColumnAlignment(index), text,
             cell.foreground.isValid() ? cell.foreground : m_colours.listText);
}

void ListCellDelegate::PaintSpin(QPainter& painter, const QRect& rect, const ListCell& cell,
                                 const QString& text) const
{
    const int side = rect.height();
    const QRect left(rect.left(), rect.top(), side, side);
    const QRect right(rect.right() - side + 1, rect.top(), side, side);
    // The value box fills the space between two row-high squares. In a cell narrower than two
    // heights it has no width, so the box and text are skipped and the squares overlap.
    const QRect middle(left.right() + 1, rect.top(), right.left() - left.right() - 1,
                       rect.height());
    if (middle.width() > 0) {
        painter.fillRect(middle,
                         cell.background.isValid() ? cell.background : m_colours.listBackground);
        PaintSunkenOutline(painter, middle, m_colours);
        // Spin values are centred, whatever the column's alignment.
        DrawText(painter, middle.adjusted(kEditInsetX, kEditInsetY, -kEditInsetX, -kEditInsetY),
                 Qt::AlignHCenter, text,
                 cell.foreground.isValid() ? cell.foreground : m_colours.listText);
    }
    // Both squares read the same spinPressed, so a click on either one sinks both.
    PaintArrowSquare(painter, left, Qt::LeftArrow, cell.spinPressed, m_colours);
    PaintArrowSquare(painter, right, Qt::RightArrow, cell.spinPressed, m_colours);
}

void ListCellDelegate::PaintCheckBox(QPainter& painter, const QRect& cellRect, int row) const
{
    const QRect box = CheckBoxRect(cellRect);
    painter.fillRect(box, m_colours.listBackground);
    // The list background makes a one-pixel frame, the sunken edge lies inside it.
    const QRect edge = box.adjusted(1, 1, -1, -1);
    // The sunken frame is drawn only when at least 4 by 4 pixels remain inside the one-pixel
    // border.
    if (edge.width() >= 4 && edge.height() >= 4) {
        SkinBackground::PaintFrame(painter, edge, true);
    }
    if (!m_model->Checked(row)) {
        return;
    }
    QColor text;
    QColor background;
    // This is only reached in checkable lists for checked rows, where RowColours gives the checked
    // text colour, so the tick is drawn in that colour.
    RowColours(row, &text, &background);
    const QRectF inner = QRectF(edge.adjusted(2, 2, -2, -2));
    // The stroke is a sixth of the inner width but never thinner than 1.5 pixels. Antialiasing is
    // on only between save and restore, so later cells still draw sharp edges.
    QPen pen(text, std::max(1.5, inner.width() / 6.0));
    pen.setCapStyle(Qt::SquareCap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    // Three points, given as fractions of the inner square, make a short down stroke and a long up
    // stroke at any box size.
    const QPointF tick[] = {
        {inner.left() + inner.width() * 0.18, inner.top() + inner.height() * 0.52},
        {inner.left() + inner.width() * 0.42, inner.top() + inner.height() * 0.76},
        {inner.left() + inner.width() * 0.82, inner.top() + inner.height() * 0.24},
    };
    painter.drawPolyline(tick, 3);
    painter.restore();
}

// The width is a fixed 64, since the view sets column widths. The height is the font height plus
// 5, at least 16: a 13-pixel font gives 18.
QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // One line of text with room for the sunken box and arrow squares of editable cells.
    return QSize(64, std::max(option.fontMetrics.height() + 5, 16));
}

bool ListCellDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                   const QModelIndex&)
{
    // Returning false without calling the base class stops the standard delegate from toggling
    // user-checkable cells on a click.
    return false;
}
