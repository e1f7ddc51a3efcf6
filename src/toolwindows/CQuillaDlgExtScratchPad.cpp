/*
 * Nine slot buttons and nine copy buttons, with consecutive ids from kFirstSlotId and
 * kFirstCopyId, stand for slots 1 to 9. Both kinds go through one text window made on first need,
 * so opening a pad and copying one share its saving of the pad it showed before. Names are
 * refreshed at each resize and whenever the session reports a change to the scratch pad table.
 */
#include "toolwindows/CQuillaDlgExtScratchPad.h"

#include "messages/RegisteredMessages.h"
#include "modulekit/ShellServices.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"
#include "toolwindows/CQuillaDlgScratchPadText.h"
#include "toolwindows/PadIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

CQuillaDlgExtScratchPad::CQuillaDlgExtScratchPad(DiarySession& session, QWidget* parent)
    : CCustomDialog(kTemplate, SkinBackground::kBackAll, parent), m_session(session)
{
    EmbedIn(parent);
    for (int slot = 1; slot <= kSlots; ++slot) {
        // Slot 1 is kFirstSlotId and slot 9 is kFirstSlotId + 8, that is 2849 to 2857.
        OnCommand(kFirstSlotId + slot - 1, [this, slot] { OnSlot(slot); });
        OnCommand(kFirstCopyId + slot - 1, [this, slot] { OnCopy(slot); });
        if (auto* copy = Control<QAbstractButton>(kFirstCopyId + slot - 1)) {
            // 2042 is the text window's copy id, so both copy buttons get the same icon.
            PadIcons::Decorate(copy, 2042);
        }
    }
    AddAccelerator(QKeySequence(Qt::Key_F1), 9001);
    OnCommand(9001, [] { ShellServices::ShowHelp(QStringLiteral("HIDD_ROOT_DIALOG.htm")); });
    connect(&m_session, &DiarySession::changed, this, [this](DiaryTable table) {
        if (table == DiaryTable::ScratchPads) {
            RefreshNames();
        }
    });
    RefreshNames();
}

CQuillaDlgExtScratchPad::~CQuillaDlgExtScratchPad() = default;

CQuillaDlgScratchPadText* CQuillaDlgExtScratchPad::TextWindow()
{
    if (m_text == nullptr) {
        // A window of its own, destroyed with the drawer.
        m_text = new CQuillaDlgScratchPadText(m_session, this);
        m_text->setWindowFlag(Qt::Window, true);
        m_text->hide();
    }
    return m_text;
}

void CQuillaDlgExtScratchPad::RefreshNames()
{
    // Without an open diary, the buttons keep the names they already show.
    if (!m_session.IsSelected()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    if (!db.ReadScratchPads()) {
        return;
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        // The table counts from 0 and the slots from 1.
        SetItemText(kFirstSlotId + slot - 1,
                    QString::fromStdString(db.scratch_pads.Name(slot - 1)));
    }
}

void CQuillaDlgExtScratchPad::OnSlot(int slot)
{
    CQuillaDlgScratchPadText* text = TextWindow();
    text->SelectSlot(slot);
    text->show();
    text->raise();
    text->activateWindow();
    // The drawer closes once its pad is open.
    RegisteredMessages::Post(window(), QStringLiteral("QLSScratchPadOut"));
}

void CQuillaDlgExtScratchPad::OnCopy(int slot)
{
    // SelectSlot first saves the pad shown, then loads this slot, so the copied text is the pad
    // file's text without the window being shown.
    CQuillaDlgScratchPadText* text = TextWindow();
    text->SelectSlot(slot);
    text->TextEdit()->selectAll();
    QApplication::clipboard()->setText(text->TextEdit()->toPlainText());
}

void CQuillaDlgExtScratchPad::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    RefreshNames();
}
