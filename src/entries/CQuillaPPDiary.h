#pragma once

// The "Diary Text and Basic Parameters" page of the entry editor: the entry's date, time and
// description, its six texts (the main text and the five diary types) in one rich-text editor
// with its formatting tools, the basic parameters, the items planned for the entry's day, the
// voice buttons and the spelling check.
//
// The page works on the editor's values (EntryEditorValues): Load shows them, switching the
// diary type stores the text in front, Collect takes everything back.

#include "controls/CCustomPropertyPage.h"
#include "storage/DiaryConfig.h"

#include <QPixmap>
#include <array>
#include <memory>

class CCustomListCtrl;
class CCustomRichEdit;
class DamagedTextNotice;
class DiarySession;
class EntryEditorValues;
class EntryPictures;
class EntryVoiceRecording;
class ParameterList;
class SpellingSupport;
class TodaysPlanner;

class CQuillaPPDiary : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 333,
        kDate = 2292,
        kTime = 2299,
        kDescription = 2293,
        kMoodPicture = 2331,
        kFontName = 2305,
        kFontSize = 2306,
        kDiaryType = 2307,
        kBold = 2117,
        kItalic = 2137,
        kUnderline = 2154,
        kColour = 2040,
        kSingleSpacing = 2146,
        kOneAndHalfSpacing = 2147,
        kDoubleSpacing = 2148,
        kSuperscript = 2153,
        kSubscript = 2152,
        kAlignLeft = 2071,
        kAlignCentre = 2038,
        kAlignRight = 2096,
        kUndo = 2101,
        kCopy = 2042,
        kPaste = 2084,
        kCut = 2049,
        kSpellNow = 2041,
        kAutoSpelling = 2155,
        kText = 2173,
        kInsertPicture = 2174,
        kParameters = 2319,
        kPlanned = 2323,
        kVoiceRecord = 2112,
        kVoiceListen = 2114,
        kVoiceClear = 2113,
        kNothing = 9000, // keys the page swallows
        kHelpCommand = 9001,
    };
    static constexpr int kSmallestSize = 8;
    static constexpr int kLargestSize = 98;

    CQuillaPPDiary(EntryEditorValues& values, DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaPPDiary() override;

    // Shows the values (reads the configuration, the planner and the settings).
    void Load();
    // Takes the values back; false when the configuration cannot be read (the user was told).
    bool Collect();
    // Stores the text in front as the text of the current diary type.
    void StoreCurrentText();
    void SwitchDiaryType(int type);

    CCustomRichEdit* TextEdit() const { return m_text; }
    ParameterList* Parameters() const { return m_parameters.get(); }
    TodaysPlanner* Planner() const { return m_planner.get(); }
    SpellingSupport* Spelling() const { return m_spelling.get(); }
    EntryPictures* Pictures() const { return m_pictures.get(); }
    EntryVoiceRecording* Voice() const { return m_voice; }
    // Shown over the text while the text in front is damaged.
    DamagedTextNotice* Notice() const { return m_notice; }
    // The mood the picture shows, or nothing when it is hidden.
    int ShownMood() const;

    bool OnKillActive() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BindTools();
    void BindPictures();
    void NameControls();
    void FillFonts();
    void ApplyDefaultFormat();
    void UpdateTools();
    void ShowMood(int mood);
    void PickColour();
    void OpenLinkAt(const QPoint& position);
    // Loads text `type` into the editor: of a damaged one only what can still be read, under
    // the notice. Unchanged, the stored text stays as it was.
    void LoadText(int type);
    QDateTime ChosenMoment() const;

    EntryEditorValues& m_values;
    DiarySession& m_session;
    CCustomRichEdit* m_text;
    CCustomListCtrl* m_parameterList;
    CCustomListCtrl* m_plannedList;
    std::unique_ptr<ParameterList> m_parameters;
    std::unique_ptr<TodaysPlanner> m_planner;
    std::unique_ptr<SpellingSupport> m_spelling;
    std::unique_ptr<EntryPictures> m_pictures;
    EntryVoiceRecording* m_voice;
    DamagedTextNotice* m_notice;
    DiaryConfig m_config;
    bool m_configured = false;
    bool m_updatingTools = false;
    QPoint m_pressAt;
};
