#pragma once

// A button that shows a colour; clicking it (when allowed) asks for a new one.

#include <QColor>
#include <QPushButton>
#include <functional>
#include <optional>

class CColorButton : public QPushButton
{
    Q_OBJECT
public:
    // Asks the user for a colour, starting from the current one; nothing when cancelled.
    using Chooser = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit CColorButton(QWidget* parent = nullptr);

    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);
    bool ChangeAllowed() const { return m_changeAllowed; }
    void SetChangeAllowed(bool allowed) { m_changeAllowed = allowed; }

    // The chooser every colour button uses; the standard colour dialog by default. Tests and
    // the platform layer replace it; an empty function restores the default.
    static void SetChooser(Chooser chooser);

signals:
    void colourChanged(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    QColor m_colour = Qt::black;
    bool m_changeAllowed = true;
};
