/*
 * Builds the entry viewer as a tabbed sheet of four pages: diary text, parameters, body map and
 * medications. ShowEntry opens storage at the entry's position, reads the configuration and graph
 * configuration, then the entry, and hands the record to the first three pages; the medication
 * page fills itself from the session. Clear and ShowBanner reset those three pages and leave the
 * medication list alone.
 */
#include "entries/CQuillaPSView.h"

#include "controls/CCustomTabCtrl.h"
#include "entries/CQuillaPPViewBody.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPPViewMedication.h"
#include "entries/CQuillaPPViewParams.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QVBoxLayout>

CQuillaPSView::CQuillaPSView(DiarySession& session, QWidget* parent)
    : CCustomPropertySheet(QString(), parent, false), m_session(session),
      m_diary(new CQuillaPPViewDiary(session)), m_params(new CQuillaPPViewParams),
      m_body(new CQuillaPPViewBody), m_medication(new CQuillaPPViewMedication(session))
{
    setAccessibleName(QStringLiteral("Entry viewer"));
    TabControl()->setAccessibleName(QStringLiteral("Entry viewer pages"));
    AddPage(m_diary);
    AddPage(m_params);
    AddPage(m_body);
    AddPage(m_medication);
    // The entry pages start empty until an entry or banner is shown.
    Clear();
}

CQuillaPSView* CQuillaPSView::CreateIn(QWidget* placeholder, DiarySession& session)
{
    auto* view = new CQuillaPSView(session);
    view->EmbedIn(placeholder);
    // A zero-margin layout makes the viewer fill the whole placeholder.
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->show();
    return view;
}

bool CQuillaPSView::ShowEntry(std::int32_t position, const QString& found)
{
    // A negative position is refused before any storage is opened.
    if (!m_session.IsSelected() || position < 0) {
        return false;
    }
    CDiaryDatabase db = m_session.Storage({}, position);
    if (!db.ReadConfig() || !db.ReadGraphConfig()) {
        return false;
    }
    // The entry index is set before ReadEntry, which reads the entry at that index.
    db.current_index = position;
    if (!db.ReadEntry(true)) {
        return false;
    }
    // Text 0 is the entry's main text.
    m_diary->ShowEntry(position, db.entry, QString::fromStdString(db.EntryText(0)), db.config,
                       found);
    m_params->Load(db.entry);
    m_body->Load(db.entry);
    return true;
}

void CQuillaPSView::ShowBanner(const QStringList& lines)
{
    // Cleared first so the parameters and body map of an earlier entry do not stay under the
    // banner.
    Clear();
    m_diary->ShowBanner(lines);
}

void CQuillaPSView::Clear()
{
    m_diary->Clear();
    m_params->Clear();
    m_body->Clear();
}
