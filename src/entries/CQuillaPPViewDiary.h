#pragma once

// The viewer's "Diary Text and Basic Parameters" page: the shown entry's date and time, a
// selector of which of its texts to show (the main text under the entry's description, the
// five diary-type texts, and "Voice" when it has a clip), its mood picture, the chosen text
// read-only with the last search's words marked, and its enabled basic parameters.

#include "controls/CCustomPropertyPage.h"
#include "storage/DiaryConfig.h"
#include "storage/EntryRecord.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>

class CCustomListCtrl;
class CCustomRichEdit;
class DamagedTextNotice;
class QComboBox;
class DiarySession;
class ViewerVoicePlayback;

class CQuillaPPViewDiary : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 341,
        kDateFrame = 2687,
        kDateTime = 2170,
        kTypeFrame = 2688,
        kType = 2929,
        kMood = 2331,
        kNoVoicePicture = 2933,
        kPlayVoice = 2089,
        kCalculator = 2057,
        kText = 2298,
        kParameters = 2325,
    };
    static constexpr const char* kListKey = "listViewParams";
    static constexpr int kVoiceItem = 6;

    explicit CQuillaPPViewDiary(DiarySession& session, QWidget* parent = nullptr);
    ~CQuillaPPViewDiary() override;

    // Shows an entry read with its texts decoded; found: words to mark in the text.
    void ShowEntry(std::int32_t position, const EntryRecord& record, const QString& mainText,
                   const DiaryConfig& config, const QString& found);
    void ShowBanner(const QStringList& lines);
    void Clear();

    // Picks an item of the type selector as the user does.
    void ChooseText(int item);
    // The text the selector shows: 0 main text, 1..5 a diary type, 6 "Voice", -1 none.
    int ChosenText() const;
    std::int32_t Position() const { return m_position; }

    QComboBox* TypeSelector() const;
    CCustomRichEdit* TextView() const { return m_text; }
    CCustomListCtrl* Parameters() const { return m_params; }
    QString PlainText() const;
    int MarkedCount() const;
    ViewerVoicePlayback* VoicePlayback() const { return m_voice; }
    // Shown over the text while the text shown is damaged.
    DamagedTextNotice* Notice() const { return m_notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One of the entry's texts (`which`: 0 the main text, 1..5 the diary types); of a damaged
    // one only what can still be read, under the notice.
    void ShowText(const QString& stored, int which);
    QSizeF PictureBox() const;
    void Mark();
    void ShowVoiceButton(bool voice);

    DiarySession& m_session;
    CCustomListCtrl* m_params = nullptr;
    CCustomRichEdit* m_text = nullptr;
    std::int32_t m_position = -1;
    QString m_found;
    ViewerVoicePlayback* m_voice = nullptr;
    DamagedTextNotice* m_notice = nullptr;
};
