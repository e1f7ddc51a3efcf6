/*
 * Builds the dialog that picks a health report's range of days. Both calendar pickers are limited
 * to the days from the diary's first to its last entry. The range is preset to the last month, and
 * OnOK refuses a range whose start is after its end. The caller reads From() and To() once the
 * dialog closes.
 */
#include "entries/CQuillaDlgHealthReport.h"

#include "dialogkit/TitledMessage.h"

#include <QDateEdit>

CQuillaDlgHealthReport::CQuillaDlgHealthReport(const QDate& first, const QDate& last,
                                               QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    setWindowTitle(QStringLiteral("Health Report"));
    setAccessibleName(QStringLiteral("Health Report"));
    for (int id : {kFrom, kTo}) {
        auto* picker = Control<QDateEdit>(id);
        picker->setCalendarPopup(true);
        // std::max keeps the range valid when last is before first: both ends then collapse to
        // first.
        picker->setDateRange(first, std::max(first, last));
    }
    // A month back from the last entry: what a doctor's visit usually looks at.
    Control<QDateEdit>(kFrom)->setDate(std::max(first, last.addMonths(-1)));
    Control<QDateEdit>(kTo)->setDate(last);
}

QDate CQuillaDlgHealthReport::From() const
{
    return Control<QDateEdit>(kFrom)->date();
}

QDate CQuillaDlgHealthReport::To() const
{
    return Control<QDateEdit>(kTo)->date();
}

void CQuillaDlgHealthReport::OnOK()
{
    // The dialog stays open on a reversed range, so a closed dialog never hands back a From()
    // later than To().
    if (From() > To()) {
        TitledMessage::Warn(this, QStringLiteral("Your 'from' date is greater than your 'to' "
                                                 "date! Please check your dates and try again!"));
        return;
    }
    CCustomDialog::OnOK();
}
