#pragma once

// A caption strip: a horizontal gradient from the active caption colour (left) to the
// gradient caption colour (right), drawn in equal vertical bands, with the text on top.

#include <QColor>
#include <QLabel>

class CCustomTitleBar : public QLabel
{
    Q_OBJECT
public:
    explicit CCustomTitleBar(QWidget* parent = nullptr);

    // The caption colours. Until set, they follow the window's palette: its highlight colour,
    // that colour faded halfway into the window colour, and the highlighted-text colour.
    void SetCaptionColours(const QColor& active, const QColor& gradient, const QColor& text);
    QColor ActiveColour() const;
    QColor GradientColour() const;
    QColor TextColour() const;

    // The number of bands: the largest difference between the two colours' red, green and
    // blue values, and at least one.
    static int BandCount(const QColor& from, const QColor& to);

    // A strip the user presses (the drawers' strips): Tab reaches it, Space or Enter presses
    // it, and screen readers see a button named by its text. A press is a left click on the
    // strip, so whoever watches its mouse events sees the keyboard's presses too.
    void SetPressable(bool on);
    bool IsPressable() const { return m_pressable; }
    void Press();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_active;
    QColor m_gradient;
    QColor m_text;
    bool m_pressable = false;
};
