#pragma once

// "Custom Controls 2": the three choice parameters (caption, nine names, how many of them are
// in use, chosen with a vertical count slider) and the weather names, with their graph rows.
// An empty stored caption or name of a choice parameter is shown as its default.

#include "options/CQuillaPPOptionsDiaryPage.h"

#include <array>

class DiarySession;

class CQuillaPPOptionsCustom2 : public CQuillaPPOptionsDiaryPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 335;
    static constexpr int kFirstSlider = 2615;
    static constexpr int kFirstCaption = 2230;
    static constexpr int kFirstName = 2203;
    static constexpr int kChoices = 3;

    CQuillaPPOptionsCustom2(DiarySession& session, const DiaryConfig& config, bool configRead,
                            QWidget* parent = nullptr);

    void ApplyTo(DiaryConfig& record) const override;
    bool TakeValues() override;
    void Reset();
    // Choice parameter k (0..2) has count names in use: the first count name edits are
    // enabled, the others disabled (they keep their texts), and the slider shows count.
    void SetCount(int k, int count);
    int Count(int k) const { return m_counts[static_cast<std::size_t>(k)]; }

protected:
    void customEvent(QEvent* event) override;

private:
    void Show();

    std::array<int, kChoices> m_counts{};
};
