/*
 * Works out a ratio of numeric diary values over a span of days. The constructor calls Open, which
 * reads the diary's configuration and fills the dividend and divisor lists with the enabled
 * numeric parameters. It also limits both date pickers to the days from the first to the last
 * entry. m_items records which dividend row each parameter got; DividendAt and DivisorAt turn the
 * chosen rows back into parameters. Each press of Calculate takes a fresh storage object from the
 * session and writes the formatted sum, quotient and count into the result field.
 */
#include "entries/CQuillaDlgDiaryCalculator.h"

#include "dialogkit/TitledMessage.h"
#include "platform/MessageBox.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QShowEvent>
#include <cmath>

namespace {

// Integer fields are widened to float so both kinds can be summed together; kEntries and any other
// value give 0.
float ValueOf(const EntryRecord& r, CQuillaDlgDiaryCalculator::Parameter p)
{
    switch (p) {
    case CQuillaDlgDiaryCalculator::kReal1:
        return r.Get(EntryRecord::kFloat1);
    case CQuillaDlgDiaryCalculator::kReal2:
        return r.Get(EntryRecord::kFloat2);
    case CQuillaDlgDiaryCalculator::kInteger1:
        return static_cast<float>(r.Get(EntryRecord::kInteger1));
    case CQuillaDlgDiaryCalculator::kInteger2:
        return static_cast<float>(r.Get(EntryRecord::kInteger2));
    default:
        return 0;
    }
}

// A finite dividend and divisor can still give an infinite quotient, which is also shown as "n/a";
// otherwise the result has two decimals.
QString Quotient(float dividend, float divisor)
{
    // A zero divisor (an empty range, or parameters that add up to 0) has no quotient.
    if (divisor == 0) {
        return QStringLiteral("n/a");
    }
    const float q = dividend / divisor;
    return std::isfinite(q) ? QString::asprintf("%0.2f", static_cast<double>(q))
                            : QStringLiteral("n/a");
}

} // namespace

CQuillaDlgDiaryCalculator::CQuillaDlgDiaryCalculator(DiarySession& session, QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Diary Calculator"));
    setAccessibleName(QStringLiteral("Diary Calculator"));
    // -1 marks a parameter that has no row in the dividend list.
    m_items.fill(-1);
    Control<QDateEdit>(kFrom)->setCalendarPopup(true);
    Control<QDateEdit>(kTo)->setCalendarPopup(true);
    OnCommand(kCalculate, [this] { OnCalculate(); });
    m_opened = Open();
}

bool CQuillaDlgDiaryCalculator::Open()
{
    if (!m_session.IsSelected()) {
        return false;
    }
    CDiaryDatabase db = m_session.Storage();
    if (!db.ReadConfig()) {
        return false;
    }
    // Either a failed count or an empty diary ends here with a message, before any list is filled.
    if (!db.EntryCount() || db.entry_count <= 0) {
        quilla::platform::MessageBox::Show(
            this, {QStringLiteral("You need entries in your diary to use the diary calculator!"),
                   QStringLiteral("Quilla Suite v3.10"), quilla::platform::MessageIcon::None,
                   quilla::platform::MessageButtons::Ok, false});
        return false;
    }
    using G = DiaryConfig::Group;
    const G groups[kParameterCount] = {G::Real1, G::Real2, G::Integer1, G::Integer2};
    auto* dividends = Control<QComboBox>(kDividend);
    auto* divisors = Control<QComboBox>(kDivisor);
    // The divisor list starts with this extra row, so each parameter sits one row lower there than
    // in the dividend list. With Real1 off and Real2 and Integer1 on, the dividend rows are Real2
    // and Integer1, the divisor rows are entries, Real2, Integer1, and m_items is {-1, 0, 1, -1}.
    divisors->addItem(QStringLiteral("Number of entries"));
    for (int p = 0; p < kParameterCount; ++p) {
        if (db.config.Enabled(groups[p])) {
            const QString name = QString::fromStdString(db.config.Caption(groups[p]));
            m_items[static_cast<std::size_t>(p)] = dividends->count();
            dividends->addItem(name);
            divisors->addItem(name);
        }
    }
    if (dividends->count() == 0) {
        TitledMessage::Warn(this, QStringLiteral("You must have at least one numerical parameter "
                                                 "visible to use the diary calculator!"));
        return false;
    }
    // The first and last positions in the index give the earliest and latest entry dates, which
    // bound the date pickers.
    db.current_index = 0;
    if (!db.ReadEntryRecord()) {
        return false;
    }
    const QDate first = QDateTime::fromSecsSinceEpoch(db.entry.DateTime()).date();
    db.current_index = db.entry_count - 1;
    if (!db.ReadEntryRecord()) {
        return false;
    }
    const QDate last = QDateTime::fromSecsSinceEpoch(db.entry.DateTime()).date();
    for (int id : {kFrom, kTo}) {
        auto* picker = Control<QDateEdit>(id);
        // std::max keeps the range from being inverted if the last entry is dated before the
        // first.
        picker->setDateRange(first, std::max(first, last));
        picker->setDate(id == kFrom ? first : last);
    }
    dividends->setCurrentIndex(0);
    divisors->setCurrentIndex(0);
    SetItemText(kResult, QStringLiteral("NO DATA"));
    return true;
}

void CQuillaDlgDiaryCalculator::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    // The opening animation runs only on the first show, centred on the parent's top-level window
    // when there is one.
    if (!m_shown) {
        m_shown = true;
        quilla::platform::OpeningAnimation::CentreAndGrow(
            this, parentWidget() != nullptr ? parentWidget()->window() : nullptr);
    }
}

// Row 1 with m_items {-1, 0, 1, -1} matches p = 2 and gives kInteger1; a row found in no slot,
// including -1, gives kEntries.
CQuillaDlgDiaryCalculator::Parameter CQuillaDlgDiaryCalculator::DividendAt(int item) const
{
    for (int p = 0; p < kParameterCount; ++p) {
        if (m_items[static_cast<std::size_t>(p)] == item && item >= 0) {
            return static_cast<Parameter>(p);
        }
    }
    return kEntries;
}

CQuillaDlgDiaryCalculator::Parameter CQuillaDlgDiaryCalculator::DivisorAt(int item) const
{
    // Row 0 is "Number of entries"; row 2 maps to dividend row 1, the same parameter.
    return item <= 0 ? kEntries : DividendAt(item - 1);
}

QString CQuillaDlgDiaryCalculator::Calculate(CDiaryDatabase& db, Parameter dividend,
                                             Parameter divisor, const QDate& from, const QDate& to)
{
    // A number the user never entered is stored as 0, so 0 means "no value": such entries
    // stay out of the sums and the count, or one missing weight drags the average down.
    float dividendSum = 0;
    float divisorSum = 0;
    int valued = 0;
    int total = 0;
    db.ForEachEntry(false, [&] {
        const QDate day = QDateTime::fromSecsSinceEpoch(db.entry.DateTime()).date();
        // Both ends of the span count, compared by calendar day rather than by time.
        if (day >= from && day <= to) {
            ++total;
            const float a = ValueOf(db.entry, dividend);
            // For an entry count every entry has divisor 1, so only the dividend must be nonzero.
            const float b = divisor == kEntries ? 1.0f : ValueOf(db.entry, divisor);
            if (a != 0 && b != 0) {
                dividendSum += a;
                divisorSum += b;
                ++valued;
            }
        }
        return true;
    });
    // total counts every entry in the span, while valued counts only those that have the needed
    // values.
    if (total == 0) {
        return QStringLiteral("n/a (no entries on these days)");
    }
    const QString had =
        QStringLiteral(" (%1 of %2 %3 had %4)")
            .arg(valued)
            .arg(total)
            .arg(total == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
            .arg(divisor == kEntries ? QStringLiteral("a value") : QStringLiteral("both values"));
    if (valued == 0) {
        return QStringLiteral("n/a") + had;
    }
    // With dividend values 4, 0 and 6 in the span, this gives "10.00 / 2 = 5.00 (2 of 3 entries
    // had a value)".
    if (divisor == kEntries) {
        return QString::asprintf("%0.2f / %d = ", static_cast<double>(dividendSum), valued) +
               Quotient(dividendSum, static_cast<float>(valued)) + had;
    }
    return QString::asprintf("%0.2f / %0.2f = ", static_cast<double>(dividendSum),
                             static_cast<double>(divisorSum)) +
           Quotient(dividendSum, divisorSum) + had;
}

void CQuillaDlgDiaryCalculator::OnCalculate()
{
    const QDate from = Control<QDateEdit>(kFrom)->date();
    const QDate to = Control<QDateEdit>(kTo)->date();
    // A reversed span is refused before any storage is read.
    if (from > to) {
        TitledMessage::Warn(this, QStringLiteral("Your 'from' date is greater than your 'to' "
                                                 "date! Please check your dates and try again!"));
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    SetItemText(kResult,
                Calculate(db, DividendAt(Control<QComboBox>(kDividend)->currentIndex()),
                          DivisorAt(Control<QComboBox>(kDivisor)->currentIndex()), from, to));
}
