#pragma once

// "Create a backup copy": every file of the open diary into a folder the user chooses, laid
// out as the diary is (NAME.qli beside NAME/), or sealed with a passphrase into one archive
// NAME.qlsealed there. A copy is written whole beside an older one in that folder and takes
// its place only when every file was copied and read back; a failure leaves the older copy
// as it was and names the file that failed.

#include "appstate/AppState.h"
#include "backup/DiarySet.h"
#include "controls/CCustomDialog.h"

#include <optional>

class DiarySession;

class CQuillaDlgBackup : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 962,
        kDestination = 3201,
        kChooseDestination = 3202,
        kSeal = 3203,
        kSealNote = 3204,
        kPassphrase = 3205,
        kPassphraseAgain = 3206,
        kProgress = 3207,
        kStatus = 3208,
        kStart = 3209,
        kExit = 2,
    };
    static constexpr int kMinPassphrase = 8;

    explicit CQuillaDlgBackup(DiarySession& session, QWidget* parent = nullptr);

    void SetDestination(const QString& folder);
    QString Destination() const { return m_destination; }
    QString Status() const;
    // "Total backup size: 1234 bytes (1 KB)"
    static QString TotalLine(std::uint64_t bytes);

    bool Start();

private:
    void ChooseDestination();
    void ShowSealing();
    bool StartPlain();
    bool StartSealed();
    void Finish(bool ok, const QString& detail);

    // Lets a change cut short be finished first, unless the diary is read-only.
    void FinishInterruptedChange();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    std::optional<quilla::backup::DiarySet> m_diary;
    QString m_destination;
};
