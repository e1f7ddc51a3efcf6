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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_active;
    QColor m_gradient;
    QColor m_text;
};
