#pragma once

// The stepping editor a report list opens over a spin cell: invisible (the list draws the
// cell), it takes the click that opened it, so the same click already steps. A click in the
// left square (as wide as the cell is high) lowers the value by one, not below the minimum; a
// click in the right square raises it, not above the maximum. The edit ends after every
// click on a square and when the focus leaves; Escape cancels, Enter gives the focus back.

#include "controls/ListCell.h"

#include <QWidget>

class CInPlaceSpin : public QWidget
{
    Q_OBJECT
public:
    CInPlaceSpin(QWidget* parent, const ListCell& cell);

    int Value() const { return m_value; }
    // A click at pos (the editor's coordinates).
    void Click(const QPoint& pos);
    // One step down (-1) or up (+1) within the bounds, then the edit ends.
    void Step(int step);
    // Ends the edit now with the current value (its label left out when cancelled). Once only.
    void Finish();

signals:
    // A click landed on one of the squares (the list draws them pressed for a moment).
    void squarePressed();
    // The edit ended: the label of the value (unless cancelled) and the value.
    void finished(bool hasText, const QString& text, int value);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReturnFocus();

    ListCell m_cell;
    int m_value;
    bool m_cancelled = false;
    bool m_finished = false;
};
