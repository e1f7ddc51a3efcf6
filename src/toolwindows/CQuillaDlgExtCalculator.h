#pragma once

// The calculator drawer's contents: a display, the history of results (one line per
// calculation, a line can be selected and copied) and the buttons, including the time and
// distance conversions. The arithmetic is CalculatorEngine's; this window shows it.

#include "controls/CCustomDialog.h"
#include "toolwindows/CalculatorEngine.h"

class QLineEdit;
class QListWidget;

class CQuillaDlgExtCalculator : public CCustomDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 388;
    static constexpr int kDisplayId = 2905;
    static constexpr int kHistoryId = 2906;
    enum {
        kIdDigit0 = 2, // "0" .. "9" are 2 .. 11
        kIdAdd = 12,
        kIdSubtract = 13,
        kIdClear = 14,
        kIdDivide = 15,
        kIdMultiply = 16,
        kIdNegate = 17,
        kIdSquare = 18,
        kIdSquareRoot = 19,
        kIdClearEntry = 20,
        kIdPercent = 21,
        kIdReciprocal = 22,
        kIdPoint = 23,
        kIdEquals = 24,
        kIdCopy = 25,
        kIdMinutesToHours = 26,
        kIdHoursToMinutes = 27,
        kIdKmToMiles = 28,
        kIdMilesToKm = 29,
    };

    explicit CQuillaDlgExtCalculator(QWidget* parent = nullptr);

    const CalculatorEngine& Engine() const { return m_engine; }
    QLineEdit* Display() const;
    QListWidget* History() const;

private:
    void Bind(int id, std::function<void()> action);
    void ShowEngine();
    void OnCopy();

    CalculatorEngine m_engine;
};
