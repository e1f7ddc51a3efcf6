#pragma once

// Draws every cell of a report list in the skin's colours: plain cells, sunken edit cells,
// combo cells with their arrow square, spin cells with two arrow squares, and, in lists with
// check boxes, the check box and the row colours that follow the check state and "Important".

#include "controls/ListCell.h"

#include <QColor>
#include <QStyledItemDelegate>

class ListRowsModel;

class ListCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The colours a list draws with, taken from the skin when the list is made.
    struct Colours
    {
        QColor listBackground;
        QColor listText;
        QColor checkedText;
        QColor importantText;
        QColor importantBackground;
        QColor editorText;
        QColor editorBackground;
        QColor buttonFace;
        QColor arrow;
        QColor borderHighlight;
        QColor borderShadow;

        static Colours FromSkin();
    };

    ListCellDelegate(const ListRowsModel* model, QObject* parent);

    const Colours& Palette() const { return m_colours; }
    void SetFullRowSelect(bool on) { m_fullRowSelect = on; }

    // The row's text and background colour for plain cells.
    void RowColours(int row, QColor* text, QColor* background) const;
    // The check box square of a row whose cell 0 lies at cellRect.
    static QRect CheckBoxRect(const QRect& cellRect);
    // Where the text of a row's first cell starts in lists with check boxes.
    static int CheckBoxRoom(const QRect& cellRect);

    // The pieces, for the list's own drawing (the empty-list box) and for tests.
    static void PaintSunkenOutline(QPainter& painter, const QRect& rect, const Colours& colours);
    static void PaintArrowSquare(QPainter& painter, const QRect& square, Qt::ArrowType arrow,
                                 bool pressed, const Colours& colours);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Clicks are the list's own business; the delegate never toggles or edits.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void PaintPlain(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& rect, const QString& text, bool highlighted) const;
    void PaintEdit(QPainter& painter, const QModelIndex& index, const QRect& rect,
                   const ListCell& cell, const QString& text) const;
    void PaintCombo(QPainter& painter, const QModelIndex& index, const QRect& rect,
                    const ListCell& cell, const QString& text) const;
    void PaintSpin(QPainter& painter, const QRect& rect, const ListCell& cell,
                   const QString& text) const;
    void PaintCheckBox(QPainter& painter, const QRect& cellRect, int row) const;

    const ListRowsModel* m_model;
    Colours m_colours;
    bool m_fullRowSelect = false;
};
