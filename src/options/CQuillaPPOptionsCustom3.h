#pragma once

// "Custom Controls 3": the three spin parameters: caption, the names of the values -3 to +3,
// and the range the entry editor lets the user step through, chosen on a range slider whose
// positions 0 to 6 stand for the values -3 to +3. Only the names inside the range are
// enabled.

#include "options/CQuillaPPOptionsDiaryPage.h"

#include <array>

class DiarySession;

class CQuillaPPOptionsCustom3 : public CQuillaPPOptionsDiaryPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 336;
    static constexpr int kFirstSlider = 2618;
    static constexpr int kFirstLabel = 2786;
    static constexpr int kFirstName = 2262;
    static constexpr int kSpins = 3;

    CQuillaPPOptionsCustom3(DiarySession& session, const DiaryConfig& config, bool configRead,
                            QWidget* parent = nullptr);

    void ApplyTo(DiaryConfig& record) const override;
    bool TakeValues() override;
    void Reset();
    // A new range from a slider: positions a and b in either order.
    void SetRange(int a, int b, int sliderId);

protected:
    void customEvent(QEvent* event) override;

private:
    void Show();
    void SelectRanges();

    // The bounds as slider positions (value + 3); a stored bound outside -3..+3 stays as it
    // is until the user picks a new range on that slider.
    std::array<int, kSpins> m_low{};
    std::array<int, kSpins> m_high{};
};
