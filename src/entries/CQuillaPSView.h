#pragma once

// The entry viewer under the entries list: a sheet without caption or buttons with the shown
// entry's text and basic parameters, its fibromyalgia ratings, its body pain map, and the
// diary's medication list.

#include "controls/CCustomPropertySheet.h"

#include <QStringList>
#include <cstdint>

class CQuillaPPViewBody;
class CQuillaPPViewDiary;
class CQuillaPPViewMedication;
class CQuillaPPViewParams;
class DiarySession;

class CQuillaPSView : public CCustomPropertySheet
{
    Q_OBJECT
public:
    explicit CQuillaPSView(DiarySession& session, QWidget* parent = nullptr);

    // Fills the placeholder of a dialog template.
    static CQuillaPSView* CreateIn(QWidget* placeholder, DiarySession& session);

    // Reads the entry at this index position and shows it; false (nothing changed) when no
    // diary is open or the entry or the diary's configuration cannot be read.
    bool ShowEntry(std::int32_t position, const QString& found);
    void ShowBanner(const QStringList& lines);
    void Clear();

    CQuillaPPViewDiary* DiaryPage() const { return m_diary; }
    CQuillaPPViewParams* ParamsPage() const { return m_params; }
    CQuillaPPViewBody* BodyPage() const { return m_body; }
    CQuillaPPViewMedication* MedicationPage() const { return m_medication; }

private:
    DiarySession& m_session;
    CQuillaPPViewDiary* m_diary;
    CQuillaPPViewParams* m_params;
    CQuillaPPViewBody* m_body;
    CQuillaPPViewMedication* m_medication;
};
