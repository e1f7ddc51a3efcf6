#pragma once

// What the five per-diary pages of the options sheet share: their working copy of the diary's
// configuration (read once when the sheet is built), the graph rows that edit how a series is
// drawn, and the rule for storing those rows: every time the page is left after the sheet
// cycled through its pages on opening, the rows go into the graph settings at once, whichever
// button later ends the sheet. Lives as long as the sheet. While the diary is read-only the
// page shows its values but takes no changes, and nothing is stored.

#include "controls/CCustomPropertyPage.h"
#include "storage/DiaryConfig.h"

#include <QString>
#include <vector>

class DiarySession;
class GraphConfig;
class QLineEdit;

class CQuillaPPOptionsDiaryPage : public CCustomPropertyPage
{
    Q_OBJECT
public:
    static constexpr int kReset = 2095;
    static constexpr int kMaxName = 14;

    // A parameter group of the configuration and the controls that show it: the "Enabled"
    // box, the caption edit (0: none) and the first of the name edits, which follow in order.
    struct GroupIds
    {
        DiaryConfig::Group group;
        int enable;
        int caption;
        int firstName;
    };

    // Copies the configuration fields this page edits into a record read just before it is
    // written back; other fields keep what the record holds.
    virtual void ApplyTo(DiaryConfig& record) const;

    bool OnSetActive() override;
    bool OnKillActive() override;
    // Set once the page was left for the first time (the sheet's opening cycle).
    bool LeftOnce() const { return m_leftOnce; }

    // Takes the page's values from its controls, checking the limits; a refused value is said
    // with the toolkit's prompt and gets the focus.
    virtual bool TakeValues() { return true; }

protected:
    // config: the working copy; configRead: whether it came from the diary.
    CQuillaPPOptionsDiaryPage(int templateId, DiarySession& session, const DiaryConfig& config,
                              bool configRead, QWidget* parent);
    DiarySession& Session() const { return m_session; }

    struct GraphRow
    {
        int check;
        int colour;
        int type;  // 0: check and colour only
        int width; // 0: check and colour only
        int series;
        bool fibro;
    };
    void AddGraphRow(int check, int colour, int type, int width, int series, bool fibro = false);
    void SetBackgroundButton(int id) { m_backgroundButton = id; }

    // Reads the graph settings and shows them in the rows; unreadable: the rows keep theirs.
    void ShowGraphRows();
    // Reads the graph settings, puts the rows in and writes them back; nothing when they
    // cannot be read. A line width outside 1 to 7 keeps the stored width.
    void StoreGraphRows();
    virtual void BecomeActive() {}

    void ShowGroup(const GroupIds& ids);
    bool TakeGroup(const GroupIds& ids);
    static void CopyGroup(const GroupIds& ids, const DiaryConfig& from, DiaryConfig& to);
    // The line widths of the rows, checked before the page's own values.
    bool CheckGraphWidths();

    QLineEdit* Edit(int id) const;
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    void EnableItem(int id, bool enabled);

    // The prompts of the toolkit's checks; each gives false after saying so.
    bool Refuse(int id, const QString& text);
    bool CheckLength(int id, int maxChars);
    // The edit's number in *value when it lies in lo..hi.
    bool CheckRange(int id, int lo, int hi, int* value);

    static QString FromRecord(const std::string& utf8) { return QString::fromStdString(utf8); }
    static std::string ToRecord(const QString& text) { return text.toStdString(); }

    DiaryConfig m_config;
    bool m_configRead;

private:
    DiarySession& m_session;
    std::vector<GraphRow> m_rows;
    int m_backgroundButton = 0;
    bool m_leftOnce = false;
};
