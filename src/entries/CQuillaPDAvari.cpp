#include "entries/CQuillaPDAvari.h"

#include "controls/CCustomButton.h"
#include "controls/CCustomRichEdit.h"
#include "entries/CQuillaPPBody.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/CQuillaPPParams.h"
#include "entries/EntryDraft.h"
#include "entries/EntryVoiceRecording.h"
#include "entries/ParameterList.h"
#include "modulekit/ShellServices.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;

CQuillaPDAvari::CQuillaPDAvari(const QString& caption, DiarySession& session, QWidget* parent)
    : CCustomPropertySheet(caption, parent), m_session(session),
      m_draft(std::make_unique<EntryDraft>(session.Path(), session.ExtLoc()))
{
    setAccessibleName(caption);
    m_session.SetEntryEditorOpen(true);
    Button(kOK)->setText(QStringLiteral("Save"));
    Button(kCancel)->setText(QStringLiteral("Discard"));
    Button(kHelp)->setVisible(false);
    disconnect(Button(kCancel), nullptr, this, nullptr);
    connect(Button(kCancel), &QAbstractButton::clicked, this, &CQuillaPDAvari::Discard);

    // A new entry: now, empty, no rating chosen, spins at their lower bounds.
    m_values.record.Clear();
    m_values.record.SetDateTime(quilla::platform::Clock::NowSeconds());
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        m_values.record.SetRating(r, -1);
    }
    if (m_session.IsSelected()) {
        CDiaryDatabase db = m_session.Storage();
        if (db.ReadConfig()) {
            ParameterList::ApplyNewEntryDefaults(db.config, m_values.record);
        }
    }

    m_diary = new CQuillaPPDiary(m_values, m_session);
    m_body = new CQuillaPPBody;
    m_params = new CQuillaPPParams;
    AddPage(m_diary);
    AddPage(m_body);
    AddPage(m_params);
    LoadPages();

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ShellServices::ShowHelp(QStringLiteral("hlpDiary.html")); });

    m_draftTimer.setSingleShot(true);
    m_draftTimer.setInterval(1500);
    connect(&m_draftTimer, &QTimer::timeout, this, &CQuillaPDAvari::KeepDraft);
    connect(m_diary->TextEdit(), &QTextEdit::textChanged, this, &CQuillaPDAvari::ScheduleDraft);
    connect(m_diary->Control<QLineEdit>(CQuillaPPDiary::kDescription), &QLineEdit::textEdited, this,
            &CQuillaPDAvari::ScheduleDraft);
    // Logging out or quitting with the editor open: what was typed stays in the draft.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this] { KeepDraft(); });
        connect(gui, &QCoreApplication::aboutToQuit, this, [this] { KeepDraft(); });
    }
}

CQuillaPDAvari::~CQuillaPDAvari()
{
    m_session.SetEntryEditorOpen(false);
}

void CQuillaPDAvari::LoadPages()
{
    m_startDescription = m_values.record.Description();
    m_diary->Load();
    m_body->Load(m_values.record);
    m_params->Load(m_values.record);
}

void CQuillaPDAvari::SetPassword(const QString& password)
{
    m_draft->SetPassword(password);
}

bool CQuillaPDAvari::SetEditPosition(std::int32_t position, int diaryType)
{
    CDiaryDatabase db = m_session.Storage();
    db.current_index = position;
    m_values.position = position;
    m_values.diaryType = diaryType;
    const bool read = db.ReadEntry(true);
    if (read) {
        m_values.record = db.entry;
        for (int i = 0; i < EntryRecord::kTextCount; ++i) {
            m_values.texts[static_cast<std::size_t>(i)] = QString::fromStdString(db.EntryText(i));
        }
        m_values.original = m_values.texts;
        m_values.originalTime = db.entry.DateTime();
        m_draft->SetPassword(QString::fromStdString(db.entry.Password()));
    }
    LoadPages();
    return read;
}

void CQuillaPDAvari::TakeValues(const EntryEditorValues& values)
{
    m_values = values;
    LoadPages();
    // The draft's texts differ from what is stored: they count as changed.
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_values.changed[k] = m_values.texts[k] != m_values.original[k];
    }
}

QString CQuillaPDAvari::Text(int i) const
{
    const auto k = static_cast<std::size_t>(i);
    // A text the user did not change is stored again exactly as it was.
    return m_values.changed[k] ? m_values.texts[k] : m_values.original[k];
}

bool CQuillaPDAvari::ConfirmDroppedPictures()
{
    bool dropped = false;
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Pictures and objects are kept; only damaged or oversized ones cannot be.
        if (m_values.changed[k] && quilla::richtext::LosesPicturesOrObjects(m_values.original[k])) {
            dropped = true;
        }
    }
    if (!dropped) {
        return true;
    }
    const MessageAnswer answer = MessageBox::Show(
        this, {QStringLiteral("This entry holds damaged or oversized pictures or objects that "
                              "Quilla Suite cannot keep in a changed text. Save it without "
                              "them?\n\nYes saves the entry "
                              "without the pictures; No keeps the entry unchanged; Cancel goes "
                              "back to the editor."),
               QStringLiteral("Quilla Suite v3.10"), quilla::platform::MessageIcon::Warning,
               quilla::platform::MessageButtons::YesNoCancel, true});
    if (answer == MessageAnswer::No) {
        Discard();
        return false;
    }
    return answer == MessageAnswer::Yes;
}

void CQuillaPDAvari::accept()
{
    // "Save" during a recording asks first, as leaving the page does.
    if (!m_diary->Voice()->ConfirmLeaving()) {
        return;
    }
    // A refused measurement is shown on its own page.
    if (!m_params->Validate(false)) {
        if (ActiveIndex() != 2) {
            SetActivePage(2);
        }
        m_params->Validate(true);
        return;
    }
    if (!m_diary->Collect()) {
        return;
    }
    m_body->Collect(m_values.record);
    m_params->Collect(m_values.record);
    if (m_values.IsEdit() && !ConfirmDroppedPictures()) {
        return;
    }
    m_newVoice = m_diary->Voice()->RecordingToStore();
    KeepDraft();
    m_draftTimer.stop();
    QDialog::accept();
}

void CQuillaPDAvari::Discard()
{
    // A recording goes with the entry, and the device is free again at once.
    m_diary->Voice()->Abort();
    m_draftTimer.stop();
    m_draft->Remove();
    QDialog::reject();
}

void CQuillaPDAvari::EntryStored(bool stored)
{
    m_stored = stored;
    if (stored) {
        m_draft->Remove();
    }
}

void CQuillaPDAvari::ScheduleDraft()
{
    m_draftTimer.start();
}

void CQuillaPDAvari::KeepDraft()
{
    if (m_stored) {
        return;
    }
    EntryEditorValues now = m_values;
    // The text in front, as it is now, without marking it stored.
    const auto type = static_cast<std::size_t>(now.diaryType);
    if (m_diary->TextEdit()->document()->isModified()) {
        now.texts[type] = m_diary->TextEdit()->document()->isEmpty()
                              ? QString()
                              : quilla::richtext::ToRtf(*m_diary->TextEdit()->document());
    }
    now.record.SetDescription(
        m_diary->ItemText(CQuillaPPDiary::kDescription).left(29).toStdString());
    // Only what the user wrote is worth a draft: an editor opened and closed leaves none.
    bool typed = now.record.Description() != m_startDescription;
    for (int i = 0; i < EntryRecord::kTextCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        typed = typed || now.texts[k] != now.original[k];
    }
    if (typed) {
        m_draft->Write(now);
    }
}

void CQuillaPDAvari::closeEvent(QCloseEvent* event)
{
    // The window's close box keeps the draft for the next time the diary opens; a recording
    // cannot be kept in it and is dropped.
    m_diary->Voice()->Abort();
    KeepDraft();
    m_draftTimer.stop();
    CCustomPropertySheet::closeEvent(event);
}
