#pragma once

// "Import old diary entries": a version 2 diary's entries, reminders and planned items added
// to the open diary (V2Import); all of them or, on any problem, none.

#include "appstate/AppState.h"
#include "controls/CCustomDialog.h"

class DiarySession;

class CQuillaDlgImportV2 : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 965,
        kSourceText = 3501,
        kChooseSource = 3502,
        kPassword = 3503,
        kProgress = 3504,
        kStatus = 3505,
        kStart = 3506,
        kExit = 2,
    };

    explicit CQuillaDlgImportV2(DiarySession& session, QWidget* parent = nullptr);

    void SetSource(const QString& path);
    QString Status() const { return ItemText(kStatus); }
    bool Start();

private:
    void ChooseSource();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    QString m_source;
};
