#pragma once

// The scratch pad drawer's contents: nine buttons named after the open diary's scratch pads,
// each opening its pad in the text window (and closing the drawer), and beside each a small
// button that copies the pad's text to the clipboard. The names are read again at every size
// change, that is at every opening and closing of the drawer, and whenever the diary's scratch
// pad table changes.

#include "controls/CCustomDialog.h"

class CQuillaDlgScratchPadText;
class DiarySession;

class CQuillaDlgExtScratchPad : public CCustomDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 392;
    static constexpr int kFirstSlotId = 2849;
    static constexpr int kFirstCopyId = 2914;
    static constexpr int kSlots = 9;

    explicit CQuillaDlgExtScratchPad(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaDlgExtScratchPad() override;

    // The text window, made hidden on first use.
    CQuillaDlgScratchPadText* TextWindow();
    // Shows the diary's pad names on the slot buttons.
    void RefreshNames();

    void OnSlot(int slot);
    void OnCopy(int slot);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DiarySession& m_session;
    CQuillaDlgScratchPadText* m_text = nullptr;
};
