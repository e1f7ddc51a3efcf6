#pragma once

// A horizontal slider that selects a range: moving the thumb while Shift is held selects the
// span between where Shift was first held and the thumb; moving it without Shift clears the
// selection. Every new range is told to the parent window.

#include <QSlider>

class CCustomSliderCtrl : public QSlider
{
    Q_OBJECT
public:
    explicit CCustomSliderCtrl(QWidget* parent = nullptr);

    bool HasSelection() const { return m_selStart >= 0; }
    int SelectionStart() const { return m_selStart; }
    int SelectionEnd() const { return m_selEnd; }
    // Shows a range (as a window does when it sets the slider up); tells nobody.
    void SetSelection(int low, int high);
    void ClearSelection();

signals:
    // The selected range changed through the user: the smaller end, the larger end and the
    // slider's control id. A SliderRangeEvent is posted to the parent as well.
    void rangeSelected(int low, int high, int controlId);
    // The user moved the thumb without Shift and the selection went away.
    void selectionCleared(int controlId);

protected:
    void sliderChange(SliderChange change) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs one user input with its Shift state; value changes inside it move the selection.
    template <class Handler> void WithInput(bool shift, Handler handler);

    int m_selStart = -1;
    int m_selEnd = -1;
    int m_anchor = -1;
    int m_lastValue = 0;
    bool m_inInput = false;
    bool m_shift = false;
};
