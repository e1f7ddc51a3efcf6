/*
 * A desk-calculator state machine. m_display is the number being typed or the last result,
 * m_accumulator is the left operand, m_operand the right one, and m_pending the operation waiting
 * to run. Two-operand keys store the left operand and wait; one-operand keys and "=" run Compute,
 * which adds a history line, selects it and shows the result. m_newEntry, m_resultShown,
 * m_pointPending and m_pointPresent decide whether the next digit starts a new number and where
 * the point goes. The arithmetic is done in float.
 */
#include "toolwindows/CalculatorEngine.h"

#include <cmath>
#include <cstdlib>

namespace {

// Widens a float for the %f formats.
double D(float v)
{
    return static_cast<double>(v);
}

} // namespace

float CalculatorEngine::DisplayValue() const
{
    // Like reading a number from the front of the text: "Divide by zero!" reads as 0.
    const QByteArray text = m_display.toLatin1();
    // strtof stops at the first character that cannot continue a number, so "12abc" gives 12.
    return std::strtof(text.constData(), nullptr);
}

void CalculatorEngine::Digit(int d)
{
    // After an operator or a shown result the digit replaces the display; otherwise it is
    // appended, so "12" then 3 gives "123".
    QString text = m_newEntry || m_resultShown ? QString() : m_display;
    // Point only sets a mark. The '.' is written before the next digit, once per number: "1",
    // point, "5" gives "1.5", and a second point adds nothing.
    if (m_pointPending && !m_pointPresent) {
        text += QLatin1Char('.');
        m_pointPresent = true;
    }
    text += QString::number(d);
    m_display = text;
    m_newEntry = false;
    m_resultShown = false;
}

void CalculatorEngine::Point()
{
    m_pointPending = true;
}

void CalculatorEngine::TwoOperand(Operation op)
{
    m_newEntry = true;
    m_resultShown = false;
    // The same operation pressed again chains: 5 + 3 + computes 8 and waits for the next number to
    // add. Another operation only takes the display as the new left operand.
    if (m_pending == op) {
        m_newEntry = false;
        m_operand = DisplayValue();
        Compute();
    } else {
        m_accumulator = DisplayValue();
    }
    m_pending = op;
    m_pointPending = false;
    m_pointPresent = false;
}

void CalculatorEngine::OneOperand(Operation op)
{
    m_resultShown = false;
    m_newEntry = true;
    // Through m_newEntry, Compute uses the accumulator as the operand: 9 then square root shows 3.
    m_accumulator = DisplayValue();
    m_pending = op;
    Compute();
    m_pointPending = false;
    m_pointPresent = false;
}

void CalculatorEngine::Percent()
{
    // After a two-operand key, % acts on the right operand. Otherwise it becomes a pending percent
    // that Compute finishes: 50 % 200 = gives 100.
    if (m_pending == kAdd || m_pending == kSubtract || m_pending == kMultiply ||
        m_pending == kDivide) {
        PercentOfPending();
        return;
    }
    m_resultShown = false;
    m_newEntry = true;
    m_accumulator = DisplayValue();
    m_pending = kPercent;
    m_pointPending = false;
    m_pointPresent = false;
}

void CalculatorEngine::PercentOfPending()
{
    // As on a desk calculator: after "+" or "-" the number typed is a share of the left
    // operand (200 + 10 % is 200 + 20), after "*" or "/" it is a fraction (200 * 10 % is
    // 200 * 0.1). The share becomes the right operand and is shown; "=" finishes.
    const float typed = DisplayValue();
    QString line;
    if (m_pending == kAdd || m_pending == kSubtract) {
        m_operand = m_accumulator * (typed / 100);
        line =
            QString::asprintf("%0.2f %% of %0.2f=%0.2f", D(typed), D(m_accumulator), D(m_operand));
    } else {
        m_operand = typed / 100;
        line = QString::asprintf("%0.2f %%=%0.2f", D(typed), D(m_operand));
    }
    m_history.append(line);
    // The newest history line becomes the selected one.
    m_selected = static_cast<int>(m_history.size()) - 1;
    Show(m_operand);
    // The shown share is the operand: "=" must not read it back from the rounded display,
    // and the next digit starts a new number.
    m_newEntry = false;
    m_resultShown = true;
    m_pointPending = false;
    m_pointPresent = false;
}

void CalculatorEngine::Equals()
{
    Compute();
}

void CalculatorEngine::Negate()
{
    // Negate makes the negated display the new left operand and drops any pending operation: 5 + 3
    // then negate shows -3, and "=" then only signals.
    m_accumulator = -DisplayValue();
    Show(m_accumulator);
    m_pending = kNone;
    m_newEntry = true;
    m_resultShown = false;
}

void CalculatorEngine::ClearEntry()
{
    // Only the typed number is cleared; the accumulator and pending operation stay, so 5 + 3 CE 4
    // = gives 9.
    m_display = QStringLiteral("0");
    m_operand = 0;
    m_newEntry = true;
    m_pointPending = false;
    m_pointPresent = false;
}

void CalculatorEngine::Clear()
{
    ClearEntry();
    m_accumulator = 0;
    m_history.clear();
    m_selected = -1;
    m_pending = kNone;
}

void CalculatorEngine::Compute()
{
    // After a shown result the unrounded m_operand is kept; otherwise the display is read. With
    // nothing typed since the operator, the operand is the accumulator, so 5 + = gives 10 and a
    // second = gives 15.
    if (!m_resultShown) {
        m_operand = DisplayValue();
    }
    if (m_newEntry) {
        m_newEntry = false;
        m_operand = m_accumulator;
    }
    QString line;
    float result = 0;
    bool showResult = true;
    const auto failure = [&](const char* text) {
        line = QString::fromLatin1(text);
        m_display = line;
        m_newEntry = true;
        showResult = false;
    };
    switch (m_pending) {
    // With no operation pending, Compute only signals: no history line is added and the display
    // stays, though the next digit still starts a new number.
    case kNone:
        if (m_beep) {
            m_beep();
        }
        break;
    case kAdd:
    case kSubtract:
    case kDivide:
    case kMultiply: {
        // The accumulator is reset to 0 and the message is shown; read back from the display, that
        // message reads as 0.
        if (m_pending == kDivide && m_operand == 0) {
            m_accumulator = 0;
            failure("Divide by zero!");
            break;
        }
        // The sign is chosen by m_pending's value, which holds only while these four operations
        // are 0 to 3 in this order.
        static const char* const kSigns[] = {"+", "-", "/", "*"};
        result = m_pending == kAdd        ? m_accumulator + m_operand
                 : m_pending == kSubtract ? m_accumulator - m_operand
                 : m_pending == kDivide   ? m_accumulator / m_operand
                                          : m_accumulator * m_operand;
        line = QString::asprintf("%0.2f%s%0.2f=%0.2f", D(m_accumulator), kSigns[m_pending],
                                 D(m_operand), D(result));
        m_accumulator = result;
        break;
    }
    case kSquare:
        result = m_operand * m_operand;
        line = QString::asprintf("%0.2f^2=%0.2f", D(m_operand), D(result));
        // The result becomes the operand, so "=" repeats the operation: 3 square gives 9, then =
        // gives 81.
        m_operand = result;
        break;
    case kSquareRoot:
        if (m_operand < 0) {
            m_operand = 0;
            failure("Negative square root!");
            break;
        }
        result = std::sqrt(m_operand);
        line = QString::asprintf("sqrt(%0.2f)=%0.2f", D(m_operand), D(result));
        m_operand = result;
        break;
    case kPercent:
        result = m_accumulator * (m_operand / 100);
        line =
            QString::asprintf("%0.2f %% of %0.2f=%0.2f", D(m_operand), D(m_accumulator), D(result));
        m_operand = result;
        break;
    case kReciprocal:
        if (m_operand == 0) {
            m_operand = 0;
            failure("Divide by zero!");
            break;
        }
        result = 1 / m_operand;
        line = QString::asprintf("1/%0.2f=%0.2f", D(m_operand), D(result));
        m_operand = result;
        break;
    case kMinutesToHours: {
        const float minutes = m_operand;
        // 90 minutes gives trunc(1.5) = 1 hour and fmod(90, 60) = 30 minutes, while the display
        // shows 1.50.
        const double hours = std::trunc(D(minutes) / 60);
        const double rest = std::trunc(std::fmod(D(minutes), 60.0));
        line = QString::asprintf("%0.0f min(s)=%0.0f hours %0.0f min(s)", D(minutes), hours, rest);
        // The display shows the hours as a number (90 min: 1.50), so it can be used further.
        result = minutes / 60;
        m_operand = result;
        break;
    }
    case kHoursToMinutes:
        // m_pointPresent still reflects the typing here, because OneOperand calls Compute before
        // clearing it. The part after the point is read as whole minutes, so "1.5" gives 1 hour 5
        // minutes, which is 65.
        if (m_pointPresent) {
            // "1.30" is one hour and thirty minutes.
            const int hours = m_display.section(QLatin1Char('.'), 0, 0).toInt();
            const int minutes = m_display.section(QLatin1Char('.'), -1).toInt();
            result = static_cast<float>(hours * 60 + minutes);
            line =
                QString::asprintf("%d hour(s) %d min(s)=%0.0f min(s)", hours, minutes, D(result));
        } else {
            result = m_operand * 60;
            // Hours that came from a result may have a fraction (1.50): shown, not rounded.
            const char* format = m_operand == std::trunc(m_operand) ? "%0.0f hour(s)=%0.0f min(s)"
                                                                    : "%0.2f hour(s)=%0.0f min(s)";
            line = QString::asprintf(format, D(m_operand), D(result));
        }
        m_operand = result;
        break;
    case kKmToMiles:
        result = m_operand * 0.6214f;
        line = QString::asprintf("%0.3f km(s)=%0.3f mile(s)", D(m_operand), D(result));
        m_operand = result;
        break;
    case kMilesToKm:
        result = m_operand * 1.609f;
        line = QString::asprintf("%0.3f mile(s)=%0.3f km(s)", D(m_operand), D(result));
        m_operand = result;
        break;
    }
    // With no pending operation, nothing is added to the history and the display keeps what it
    // showed.
    if (m_pending != kNone) {
        m_history.append(line);
        m_selected = static_cast<int>(m_history.size()) - 1;
        if (showResult) {
            Show(result);
        }
    }
    m_pointPending = false;
    m_pointPresent = false;
    // Every Compute ends with the result marked as shown, so the next digit starts a new number
    // and the next Compute keeps m_operand.
    m_resultShown = true;
}
