#pragma once

// Asks for the range of days of a health report: the first and the last day, limited to the
// days the diary's entries cover.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

#include <QDate>

class CQuillaDlgHealthReport : public CCustomDialog
{
    Q_OBJECT
public:
    enum { IDD = 968, kFrom = 2980, kTo = 2981, kMake = 1, kCancel = 2 };

    // first, last: the days of the diary's first and last entries.
    CQuillaDlgHealthReport(const QDate& first, const QDate& last, QWidget* parent = nullptr);

    QDate From() const;
    QDate To() const;

protected:
    void OnOK() override;

private:
    app::ShortcutSuspension m_suspension;
};
