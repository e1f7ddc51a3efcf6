#pragma once

// Labels and group frames over skinned windows: no background of their own, so the window's
// picture shows through them; the text is drawn in the window's text colour.

#include <QLabel>

class CCustomStatic : public QLabel
{
    Q_OBJECT
public:
    enum class Kind { Label, GroupFrame };

    explicit CCustomStatic(QWidget* parent = nullptr, Kind kind = Kind::Label);
    CCustomStatic(const QString& text, QWidget* parent, Kind kind = Kind::Label);

    Kind StaticKind() const { return m_kind; }
    // A label can instead be drawn on a plain colour (an invalid colour restores the skin).
    void SetBackgroundColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QColor m_background;
};
