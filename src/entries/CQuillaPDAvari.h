#pragma once

// The entry editor: a modal sheet with the pages "Diary Text and Basic Parameters", "Body
// Pain Map" and "Fibromyalgia Parameters". The entries list runs it with "Create a new entry"
// or, after SetEditPosition, "Edit an entry"; after "Save" it reads Record() and Text(i) and
// stores the entry. While the sheet exists the main window's shortcut keys are suspended and
// the session knows that the entry editor is open.
//
// What is typed is kept in a draft beside the diary while the editor is open (EntryDraft), so
// that closing the window or a crash loses nothing; "Save" and "Discard" remove it.

#include "appstate/AppState.h"
#include "controls/CCustomPropertySheet.h"
#include "entries/EntryEditorValues.h"

#include <QTimer>
#include <cstdint>
#include <memory>

class CQuillaPPBody;
class CQuillaPPDiary;
class CQuillaPPParams;
class DiarySession;
class EntryDraft;

class CQuillaPDAvari : public CCustomPropertySheet
{
    Q_OBJECT
public:
    CQuillaPDAvari(const QString& caption, DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaPDAvari() override;

    // A new entry's texts are protected with this password in the draft.
    void SetPassword(const QString& password);
    // Edit mode: reads the entry at that index position and opens on that diary type.
    bool SetEditPosition(std::int32_t position, int diaryType);
    // Continues from a kept draft (its values replace the page values).
    void TakeValues(const EntryEditorValues& values);

    const EntryRecord& Record() const { return m_values.record; }
    QString Text(int i) const;
    const EntryEditorValues& Values() const { return m_values; }
    // After "Save": the new voice recording's file for the voice clip store, or empty when the
    // entry keeps the clip it had (or has none).
    const QString& NewVoiceRecording() const { return m_newVoice; }

    CQuillaPPDiary* DiaryPage() const { return m_diary; }
    CQuillaPPBody* BodyPage() const { return m_body; }
    CQuillaPPParams* ParamsPage() const { return m_params; }

    // "Save": collects the values of every page; stays open when one refuses.
    void accept() override;
    // "Discard" (not the window's close box): forgets the entry and its draft.
    void Discard();
    // The list window tells whether the entry reached the diary; then the draft goes.
    void EntryStored(bool stored);
    // Writes the draft now (also done a moment after each change).
    void KeepDraft();
    EntryDraft* Draft() const { return m_draft.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadPages();
    // Asks before a changed text drops pictures or objects that cannot be kept.
    bool ConfirmDroppedPictures();
    void ScheduleDraft();

    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    EntryEditorValues m_values;
    CQuillaPPDiary* m_diary;
    CQuillaPPBody* m_body;
    CQuillaPPParams* m_params;
    std::unique_ptr<EntryDraft> m_draft;
    QTimer m_draftTimer;
    bool m_stored = false;
    std::string m_startDescription;
    QString m_newVoice;
};
