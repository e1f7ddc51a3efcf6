#pragma once

// "Custom Controls / Shortcuts / Diary Type Names / Printing": the names and switches of the
// yes/no, real-number and integer parameters with their graph rows, the five shortcut texts
// (Alt+1 to Alt+5), the five diary type names and the fonts for printing. An empty stored
// text is shown as its default, and so stored as that default. A picked font is written to
// the settings at once; the sizes are written with the other settings on "Save".

#include "options/CQuillaPPOptionsDiaryPage.h"

class DiarySession;

class CQuillaPPOptionsCustom : public CQuillaPPOptionsDiaryPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 334;
    static constexpr int kHeadFont = 2860;
    static constexpr int kHeadSize = 2861;
    static constexpr int kBodyFont = 2862;
    static constexpr int kBodySize = 2863;
    static constexpr int kFirstShortcut = 2241;
    static constexpr int kFirstTypeName = 2930;
    static constexpr int kMaxShortcut = 299;
    static constexpr int kMaxTypeName = 49;

    CQuillaPPOptionsCustom(DiarySession& session, const DiaryConfig& config, bool configRead,
                           QWidget* parent = nullptr);

    void ApplyTo(DiaryConfig& record) const override;
    bool TakeValues() override;
    void Reset();

    int HeadSize() const { return m_headSize; }
    int BodySize() const { return m_bodySize; }

protected:
    void BecomeActive() override;

private:
    void Show();
    void FillFonts();

    int m_headSize;
    int m_bodySize;
};
