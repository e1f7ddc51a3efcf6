#pragma once

// The diary calculator: sums a numerical parameter (the two real-number and the two integer
// parameters, as far as the diary enables them) over the entries of a range of days and
// divides the sum by the number of those entries or by the sum of another parameter.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

#include <QDate>
#include <array>

class CDiaryDatabase;
class DiarySession;

class CQuillaDlgDiaryCalculator : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 319,
        kDividend = 2156,
        kDivisor = 2157,
        kFrom = 2181,
        kTo = 2184,
        kCalculate = 2037,
        kResult = 2201,
        kFinished = 1,
    };
    // The numerical parameters, in list order; kEntries divides by the number of entries.
    enum Parameter { kReal1, kReal2, kInteger1, kInteger2, kParameterCount, kEntries = -1 };

    explicit CQuillaDlgDiaryCalculator(DiarySession& session, QWidget* parent = nullptr);

    // False when the window closed at once (no diary, no entries, no numerical parameter);
    // the user was told why.
    bool Opened() const { return m_opened; }

    // The result text for the entries whose day lies from `from` to `to` (both included).
    static QString Calculate(CDiaryDatabase& db, Parameter dividend, Parameter divisor,
                             const QDate& from, const QDate& to);

    // The parameter of a list's item (the divisor list has "Number of entries" first).
    Parameter DividendAt(int item) const;
    Parameter DivisorAt(int item) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Open();
    void OnCalculate();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    std::array<int, kParameterCount> m_items{};
    bool m_opened = false;
    bool m_shown = false;
};
