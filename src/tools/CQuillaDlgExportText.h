#pragma once

// "Export to text": the open diary's reminders, planned items or contacts into a text file
// (TextExport), replaced in one step.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"
#include "tools/TextExport.h"

class DiarySession;

class CQuillaDlgExportText : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 964,
        kTable = 3401,
        kChooseDestination = 3402,
        kProgress = 3403,
        kStatus = 3404,
        kStart = 3405,
        kExit = 2,
    };

    explicit CQuillaDlgExportText(DiarySession& session, QWidget* parent = nullptr);

    void SetDestination(const QString& path);
    void SelectTable(TextExport::Table table);
    QString Status() const { return ItemText(kStatus); }
    bool Start();

private:
    void ChooseDestination();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    QString m_destination;
};
