/*
 * Shows one slot at a time. Load reads the pad's name from the diary's table and its text from the
 * pad file through PadFile, and remembers the diary, the file path and the contents. Save writes
 * these back only under the same conditions. SelectSlot, Close, Cancel, Escape and the close box
 * all save before the slot is left, and closing only hides the window. m_slot is 0 until the first
 * Load.
 */
#include "toolwindows/CQuillaDlgScratchPadText.h"

#include "controls/CCustomStatic.h"
#include "platform/FileDialog.h"
#include "platform/FileErrorMessage.h"
#include "platform/MessageBox.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"
#include "toolwindows/PadIcons.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

CQuillaDlgScratchPadText::CQuillaDlgScratchPadText(DiarySession& session, QWidget* parent)
    : CCustomDialog(kTemplate, SkinBackground::kBackAll, parent), m_session(session)
{
    setModal(false);
    for (const int id : {int(kIdCopy), int(kIdCut), int(kIdPaste), int(kIdUndo)}) {
        if (auto* button = Control<QAbstractButton>(id)) {
            PadIcons::Decorate(button, id);
        }
    }
    QPlainTextEdit* text = TextEdit();
    // The text stays disabled until a slot whose file opened has been loaded.
    text->setEnabled(false);
    // Every change is checked, and an edit that goes past kEditorLimit is undone.
    connect(text, &QPlainTextEdit::textChanged, this, [this] { KeepWithinLimit(); });
    OnCommand(kIdCopy, [this] { TextEdit()->copy(); });
    OnCommand(kIdCut, [this] { TextEdit()->cut(); });
    OnCommand(kIdPaste, [this] { TextEdit()->paste(); });
    OnCommand(kIdUndo, [this] { TextEdit()->undo(); });
    OnCommand(kIdChooseFile, [this] { OnChooseFile(); });
    setWindowTitle(QStringLiteral("Scratch Pad"));
}

CQuillaDlgScratchPadText::~CQuillaDlgScratchPadText() = default;

QLineEdit* CQuillaDlgScratchPadText::NameEdit() const
{
    return Control<QLineEdit>(kNameId);
}

QPlainTextEdit* CQuillaDlgScratchPadText::TextEdit() const
{
    return Control<QPlainTextEdit>(kTextId);
}

void CQuillaDlgScratchPadText::KeepWithinLimit()
{
    QPlainTextEdit* edit = TextEdit();
    // Text that is read-only has no edits to undo, and the text set in Load arrives with signals
    // blocked.
    if (edit->isReadOnly() || edit->toPlainText().size() <= PadFile::kEditorLimit) {
        return;
    }
    // Typing or pasting past the limit: what does not fit is not taken.
    edit->undo();
}

void CQuillaDlgScratchPadText::SelectSlot(int slot)
{
    // m_slot is 0 before the first Load, so there is nothing to save yet.
    if (m_slot != 0) {
        Save();
    }
    Load(slot);
}

void CQuillaDlgScratchPadText::Load(int slot)
{
    m_slot = slot;
    m_path.clear();
    m_contents = {};
    // Only slots 6 to 9 can be pointed at a file of the user's choosing, and never in a read-only
    // diary.
    Item(kIdChooseFile)->setEnabled(slot >= 6 && !m_session.IsReadOnly());
    QPlainTextEdit* text = TextEdit();
    auto* note = Control<CCustomStatic>(kNoteId);
    note->hide();
    // Remembered so that Save can refuse if another diary has been opened since.
    m_diary = m_session.Path();
    NameEdit()->setReadOnly(m_session.IsReadOnly());
    QString name;
    if (!m_diary.isEmpty()) {
        CDiaryDatabase db = m_session.Storage();
        if (db.ReadScratchPads()) {
            name = QString::fromStdString(db.scratch_pads.Name(slot - 1));
        }
        NameEdit()->setText(name);
        text->setEnabled(false);
        text->setReadOnly(false);
        // The path comes from the diary. When it is empty, the slot has no file and the text stays
        // empty and disabled.
        m_path = QString::fromStdString(db.ScratchPadPath(slot - 1));
        if (!m_path.isEmpty()) {
            m_contents = PadFile::Load(m_path, m_session.IsReadOnly());
            if (!m_contents.opened) {
                // A file that could not be opened is reported, and the text stays disabled below.
                quilla::platform::FileErrorMessage::Show(this, m_path, m_contents.error);
            }
            // Blocking signals keeps KeepWithinLimit from undoing the load. Clearing the undo
            // stacks stops Undo from stepping back past the loaded text.
            const QSignalBlocker quiet(text);
            text->setPlainText(m_contents.text);
            text->document()->clearUndoRedoStacks();
            text->setEnabled(m_contents.opened);
            // The text is read-only when PadFile marks the file as not editable or the diary is
            // read-only.
            text->setReadOnly(!m_contents.editable || m_session.IsReadOnly());
            if (!m_contents.note.isEmpty()) {
                note->setText(m_contents.note);
                note->setToolTip(m_contents.note);
                note->show();
            }
        }
    }
    setWindowTitle(QStringLiteral("Scratch Pad - ") + name);
}

void CQuillaDlgScratchPadText::Save()
{
    // Nothing is saved without a slot, without an open diary, when a different diary is open now,
    // or when the diary is read-only.
    if (m_slot == 0 || !m_session.IsSelected() || m_session.Path() != m_diary ||
        m_session.IsReadOnly()) {
        return;
    }
    CDiaryDatabase db = m_session.Storage();
    if (db.ReadScratchPads()) {
        db.scratch_pads.SetName(m_slot - 1, NameEdit()->text().toStdString());
        db.WriteScratchPads();
    }
    // The text goes back only to a file that opened and may be edited.
    if (!m_path.isEmpty() && m_contents.opened && m_contents.editable) {
        QString error;
        if (!PadFile::Save(m_path, TextEdit()->toPlainText(), m_contents, error)) {
            quilla::platform::FileErrorMessage::Show(
                this, m_path, error, quilla::platform::FileErrorMessage::Action::Write);
        }
    }
}

void CQuillaDlgScratchPadText::OnChooseFile()
{
    quilla::platform::FileDialogRequest request;
    request.filter = QStringLiteral("All files (*.*)|*.*||");
    request.initialName = QStringLiteral("*.*");
    const auto chosen = quilla::platform::FileDialog::OpenFile(this, request);
    // A cancelled dialog, no open diary, a read-only diary or no slot shown leaves everything as
    // it was.
    if (!chosen || !m_session.IsSelected() || m_session.IsReadOnly() || m_slot == 0) {
        return;
    }
    // The shown text belongs to the old file: it goes there, never into the chosen one.
    Save();
    CDiaryDatabase db = m_session.Storage();
    if (!db.ReadScratchPads()) {
        return;
    }
    db.scratch_pads.SetPath(m_slot - 1, chosen->path.toStdString());
    // When the table cannot hold the path whole, the warning is shown and nothing is written.
    if (!ScratchPadTable::PathStoredWhole(db.scratch_pads.Path(m_slot - 1))) {
        quilla::platform::MessageBox::Warn(
            this, QStringLiteral("The diary cannot keep the name of this file (it is too long "
                                 "or holds characters it cannot store). Please choose another "
                                 "file."));
        return;
    }
    // The table was read again after Save, so the name in the edit is written with the new path.
    db.scratch_pads.SetName(m_slot - 1, NameEdit()->text().toStdString());
    db.WriteScratchPads();
    // Loading the slot again opens the newly chosen file.
    Load(m_slot);
}

void CQuillaDlgScratchPadText::OnOK()
{
    Save();
    hide();
}

void CQuillaDlgScratchPadText::OnCancel()
{
    // Cancel saves as well, so any way of leaving keeps the edits.
    OnOK();
}

void CQuillaDlgScratchPadText::closeEvent(QCloseEvent* event)
{
    Save();
    hide();
    // Ignoring the event keeps the window alive, only hidden, so the drawer can show it again.
    event->ignore();
}
