#pragma once

// The calculator drawer's arithmetic, without its window: the display, the values behind it
// (32-bit floats, as the calculator always kept them), the pending operation and the history of
// results. Each button of the window calls one function here.

#include <QString>
#include <QStringList>
#include <functional>

class CalculatorEngine
{
public:
    enum Operation {
        kNone = -1,
        kAdd = 0,
        kSubtract = 1,
        kDivide = 2,
        kMultiply = 3,
        kSquare = 4,
        kSquareRoot = 5,
        kPercent = 6,
        kReciprocal = 7,
        kMinutesToHours = 8,
        kHoursToMinutes = 9,
        kKmToMiles = 10,
        kMilesToKm = 11,
    };

    void Digit(int d);
    void Point();
    // "+", "-", "/", "*".
    void TwoOperand(Operation op);
    // "x^2", "sqrt", "1/x" and the four conversions.
    void OneOperand(Operation op);
    // After "+", "-", "*" or "/": the typed number as a percentage, shown at once (200 + 10 %
    // shows 20.00, then "=" gives 220.00). Otherwise "a % b =" gives b per cent of a.
    void Percent();
    void Equals();
    void Negate();
    void ClearEntry();
    void Clear();

    const QString& Display() const { return m_display; }
    const QStringList& History() const { return m_history; }
    // The selected history line, -1 for none.
    int Selected() const { return m_selected; }
    void Select(int line) { m_selected = line; }
    Operation Pending() const { return m_pending; }

    // Called where the calculator beeps (= with nothing pending).
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

private:
    float DisplayValue() const;
    void Compute();
    void PercentOfPending();
    void Show(float value) { m_display = QString::asprintf("%0.2f", static_cast<double>(value)); }

    QString m_display = QStringLiteral("0");
    float m_accumulator = 0;
    float m_operand = 0;
    Operation m_pending = kNone;
    bool m_newEntry = true;
    bool m_pointPending = false;
    bool m_pointPresent = false;
    bool m_resultShown = false;
    QStringList m_history;
    int m_selected = -1;
    std::function<void()> m_beep;
};
