#pragma once

// The options sheet: the general page and, while a diary is selected, the five pages that
// customise it. The sheet itself stores nothing; after "Save" the main window calls
// StoreSettings and StoreDiaryConfig, "Discard" drops the values (the graph rows the pages
// stored on being left stay stored, and so do picked print fonts). Lives for one showing;
// the main window's shortcut keys are off while it exists. For a read-only diary the per-diary
// pages show the diary's values, disabled, and nothing of the diary is stored.

#include "appstate/AppState.h"
#include "controls/CCustomPropertySheet.h"
#include "options/CQuillaPPOptionsNaming.h"

#include <functional>
#include <vector>

class CQuillaPPOptionsCustom;
class CQuillaPPOptionsDiaryPage;
class CQuillaPPOptionsGeneral;
class DiarySession;

class CQuillaPSOptions : public CCustomPropertySheet
{
    Q_OBJECT
public:
    // faces: the main window's mood pictures; help: opens the options' help topic (F1).
    explicit CQuillaPSOptions(DiarySession& session, QWidget* parent = nullptr,
                              CQuillaPPOptionsNaming::MoodFace faces = {},
                              std::function<void()> help = {});
    ~CQuillaPSOptions() override;

    CQuillaPPOptionsGeneral* General() const { return m_general; }
    // The per-diary pages in the order of their tabs; empty without a diary.
    const std::vector<CQuillaPPOptionsDiaryPage*>& DiaryPages() const { return m_diaryPages; }

    // Writes the general page's settings and the print sizes; true when the skin changed.
    bool StoreSettings() const;
    // Reads the diary's configuration, puts the pages' values in and writes it back through
    // the storage's safe rewrite. Nothing without a diary, and nothing when the configuration
    // could not be read as the sheet was built (its pages then hold empty values). False
    // when the configuration could not be written; the old one is then kept and was reported.
    bool StoreDiaryConfig() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    app::ShortcutSuspension m_suspension;
    DiarySession& m_session;
    CQuillaPPOptionsGeneral* m_general;
    CQuillaPPOptionsCustom* m_custom = nullptr;
    std::vector<CQuillaPPOptionsDiaryPage*> m_diaryPages;
    bool m_configRead = false;
    std::function<void()> m_help;
};
