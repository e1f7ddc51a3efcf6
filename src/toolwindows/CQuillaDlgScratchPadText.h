#pragma once

// The scratch pad's text window: the name and the text of one of the diary's nine pads. A
// modeless window of its own that the scratch pad drawer creates hidden and shows for a slot.
// Choosing another slot, "Close" and the close box save the shown one: its name into the
// diary's scratch pad table, its text into the pad's file (never a file shown read-only).
// What is saved goes back to the diary it was read from, even if another diary was opened
// meanwhile (then nothing is saved). A read-only diary's pads are shown but not changed.

#include "controls/CCustomDialog.h"
#include "toolwindows/PadFile.h"

class DiarySession;
class QLineEdit;
class QPlainTextEdit;

class CQuillaDlgScratchPadText : public CCustomDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 393;
    static constexpr int kNameId = 2916;
    static constexpr int kTextId = 2915;
    static constexpr int kNoteId = 2917;
    enum { kIdCopy = 2042, kIdCut = 2049, kIdPaste = 2084, kIdUndo = 2101, kIdChooseFile = 2 };

    explicit CQuillaDlgScratchPadText(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaDlgScratchPadText() override;

    // Saves the slot shown, then shows slot 1..9 of the open diary.
    void SelectSlot(int slot);
    // Saves the slot shown (nothing without one).
    void Save();
    int Slot() const { return m_slot; }
    const QString& FilePath() const { return m_path; }

    QLineEdit* NameEdit() const;
    QPlainTextEdit* TextEdit() const;

public slots:
    // Escape closes the window like "Close" (2 is "Choose File" here).
    void reject() override { OnOK(); }

protected:
    void OnOK() override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Load(int slot);
    void OnChooseFile();
    void KeepWithinLimit();

    DiarySession& m_session;
    int m_slot = 0;
    QString m_diary; // the diary the slot was read from
    QString m_path;  // the slot's file, empty for none
    PadFile::Contents m_contents;
};
