#pragma once

// The tip of the day: one tip of TIPS.TXT (in the program folder) at each start. The read
// position and the file's time stamp are kept in the settings ("TipsFilePos",
// "TipsTimeStamp"), so each run shows the following tip and an edited file starts again at its
// first tip. The main window's initialisation reads:
//
//     CQuillaDlgTips tips(mainWindow);             // reads the next tip
//     if (tips.ShowAtStartup()) ModalRunner::Exec(tips);
//                                                   // the position is kept when it goes
//
// "Close" stores the "Show On Startup" box in "TipsStartup"; Escape and the close box do not.

#include "controls/CCustomDialog.h"
#include "shell/dialogs/TipsFile.h"

class CQuillaDlgTips : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 391,
        kIcon = 350,
        kTipText = 2908,
        kShowOnStartup = 2909,
        kNextTip = 2,
        kClose = 1,
    };

    explicit CQuillaDlgTips(QWidget* parent = nullptr);
    ~CQuillaDlgTips() override;

    // "TipsStartup" was 0 when the window was made (the box as it started).
    bool ShowAtStartup() const { return m_showAtStartup; }
    QString TipText() const;
    bool HasFile() const { return m_file.IsOpen(); }

    // Reads the next tip into the window.
    void NextTip();

public slots:
    // Escape and the close box close without touching "TipsStartup".
    void reject() override;

protected:
    void OnOK() override;
    void showEvent(QShowEvent* event) override;

private:
    void CorruptFile();

    TipsFile m_file;
    bool m_showAtStartup = true;
};
