/*
 * Drives CalculatorEngine through key strings and checks its display, last history line, selected
 * history row and beeps. Press maps each character to one engine call, so each case reads as the
 * keys a user would press. Completed results show two decimals, while a number still being typed
 * shows as typed. History gains one line per completed calculation, conversions included, and C
 * empties it.
 */
#include "toolwindows/CalculatorEngine.h"

#include <gtest/gtest.h>

namespace {

// Presses keys: digits and ".", "+-*/%=", and letters for the other buttons:
// n "+/-", c "CE", C "C", S "x^2", R "sqrt", I "1/x", M "Min -> H", H "H -> Min",
// K "Km -> M", L "M -> Km".
void Press(CalculatorEngine& calc, const std::string& keys)
{
    using E = CalculatorEngine;
    // Digits go straight to Digit as 0 to 9. Any character with no mapping fails the test, so a
    // typo in a case is reported rather than ignored.
    for (const char key : keys) {
        if (key >= '0' && key <= '9') {
            calc.Digit(key - '0');
            continue;
        }
        switch (key) {
        case '.':
            calc.Point();
            break;
        case '+':
            calc.TwoOperand(E::kAdd);
            break;
        case '-':
            calc.TwoOperand(E::kSubtract);
            break;
        case '/':
            calc.TwoOperand(E::kDivide);
            break;
        case '*':
            calc.TwoOperand(E::kMultiply);
            break;
        case '%':
            calc.Percent();
            break;
        case '=':
            calc.Equals();
            break;
        case 'n':
            calc.Negate();
            break;
        case 'c':
            calc.ClearEntry();
            break;
        case 'C':
            calc.Clear();
            break;
        case 'S':
            calc.OneOperand(E::kSquare);
            break;
        case 'R':
            calc.OneOperand(E::kSquareRoot);
            break;
        case 'I':
            calc.OneOperand(E::kReciprocal);
            break;
        case 'M':
            calc.OneOperand(E::kMinutesToHours);
            break;
        case 'H':
            calc.OneOperand(E::kHoursToMinutes);
            break;
        case 'K':
            calc.OneOperand(E::kKmToMiles);
            break;
        case 'L':
            calc.OneOperand(E::kMilesToKm);
            break;
        default:
            FAIL() << "no key " << key;
        }
    }
}

} // namespace

TEST(CalculatorEngine, KeysGiveTheDisplayAndTheHistoryLine)
{
    // Beeps default to 0; only a "=" with no operation pending expects one. In the cases, "2+3+"
    // completes 2+3 and shows 5.00, while "2+3-" still shows 3 with no history line. Percent after
    // + or - takes that share of the first number: in 200+10%, 10 % of 200 is 20, and = then gives
    // 220. After * or /, the percent becomes a fraction, so 200/10% is 200/0.10 = 2000. "1.30H"
    // reads the fraction as minutes: 1 hour 30 min is 90.
    const struct
    {
        const char* keys;
        const char* display;
        const char* lastLine; // "" for no history
        int beeps = 0;
    } cases[] = {
        {"2+3=", "5.00", "2.00+3.00=5.00"},
        {"2+3+", "5.00", "2.00+3.00=5.00"},
        {"2+3+4=", "9.00", "5.00+4.00=9.00"},
        {"2+3-", "3", ""},
        {"2+3-1=", "2.00", "3.00-1.00=2.00"},
        {"6*7=", "42.00", "6.00*7.00=42.00"},
        {"7/2=", "3.50", "7.00/2.00=3.50"},
        {"1.5+1.25=", "2.75", "1.50+1.25=2.75"},
        {"1/0=", "Divide by zero!", "Divide by zero!"},
        {"200%50=", "100.00", "50.00 % of 200.00=100.00"},
        // Percent after an operator, as on a desk calculator.
        {"200+10%", "20.00", "10.00 % of 200.00=20.00"},
        {"200+10%=", "220.00", "200.00+20.00=220.00"},
        {"200-10%=", "180.00", "200.00-20.00=180.00"},
        {"200*10%=", "20.00", "200.00*0.10=20.00"},
        {"200/10%=", "2000.00", "200.00/0.10=2000.00"},
        {"200+12.5%=", "225.00", "200.00+25.00=225.00"},
        {"200+10%+", "220.00", "200.00+20.00=220.00"},
        {"200+10%5=", "205.00", "200.00+5.00=205.00"},
        {"3S", "9.00", "3.00^2=9.00"},
        {"9R", "3.00", "sqrt(9.00)=3.00"},
        {"4nR", "Negative square root!", "Negative square root!"},
        {"4I", "0.25", "1/4.00=0.25"},
        {"0I", "Divide by zero!", "Divide by zero!"},
        // Conversions of time and distance.
        // Every conversion shows its result: minutes as hours on the display.
        {"90M", "1.50", "90 min(s)=1 hours 30 min(s)"},
        {"59M", "0.98", "59 min(s)=0 hours 59 min(s)"},
        {"150M", "2.50", "150 min(s)=2 hours 30 min(s)"},
        {"90MH", "90.00", "1.50 hour(s)=90 min(s)"},
        {"90M*2=", "3.00", "1.50*2.00=3.00"},
        {"1.30H", "90.00", "1 hour(s) 30 min(s)=90 min(s)"},
        {"2.05H", "125.00", "2 hour(s) 5 min(s)=125 min(s)"},
        {"1H", "60.00", "1 hour(s)=60 min(s)"},
        {"10K", "6.21", "10.000 km(s)=6.214 mile(s)"},
        {"10L", "16.09", "10.000 mile(s)=16.090 km(s)"},
        {"26.2L", "42.16", "26.200 mile(s)=42.156 km(s)"},
        // Sign, clearing, a bare "=".
        {"5n", "-5.00", ""},
        {"12c3", "3", ""},
        {"2+3=C", "0", ""},
        {"=", "0", "", 1},
        {"5=", "5", "", 1},
    };
    // Each case uses a fresh engine with its own beep counter. Selected must be the last history
    // row, which is -1 when the history is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        CalculatorEngine calc;
        int beeps = 0;
        calc.SetBeep([&beeps] { ++beeps; });
        Press(calc, c.keys);
        EXPECT_EQ(calc.Display().toStdString(), c.display);
        EXPECT_EQ(calc.History().isEmpty() ? std::string() : calc.History().last().toStdString(),
                  c.lastLine);
        EXPECT_EQ(calc.Selected(), calc.History().size() - 1);
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST(CalculatorEngine, HistoryKeepsEveryCalculationUntilClear)
{
    // Three calculations give three lines in order. C then empties the history, leaves nothing
    // selected and clears the pending operation.
    CalculatorEngine calc;
    Press(calc, "2+3=4*2=90M");
    EXPECT_EQ(calc.History(),
              (QStringList{"2.00+3.00=5.00", "4.00*2.00=8.00", "90 min(s)=1 hours 30 min(s)"}));
    Press(calc, "C");
    EXPECT_TRUE(calc.History().isEmpty());
    EXPECT_EQ(calc.Selected(), -1);
    EXPECT_EQ(calc.Pending(), CalculatorEngine::kNone);
}
