/*
 * Runs the options page for three spin parameters, each with seven named steps and a selected
 * range of them. m_low and m_high keep each range as slider positions 0 to 6, which is a stored
 * value plus 3. SetRange is reached from SelectRanges or a SliderRangeEvent; it orders the bounds,
 * updates the label and enables only the names inside the range. TakeValues and ApplyTo subtract 3
 * again when storing.
 */
#include "options/CQuillaPPOptionsCustom3.h"

#include "appstate/AppState.h"
#include "controls/CCustomSliderCtrl.h"
#include "messages/SliderRangeEvent.h"
#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <algorithm>

namespace {

constexpr std::array<DiaryConfig::Group, 3> kSpinGroups = {DiaryConfig::Spin1, DiaryConfig::Spin2,
                                                           DiaryConfig::Spin3};
constexpr std::array<std::array<int, 4>, 3> kRows = {
    {{2887, 2890, 2888, 2889}, {2891, 2892, 2893, 2894}, {2895, 2896, 2897, 2898}}};
constexpr int kFirstCaption = 2283;
constexpr int kFirstEnable = 2149;
constexpr int kSpinSeries = 11;
constexpr int kOffset = 3; // position = value + 3

// Spin k uses seven name edits starting at kFirstName + 7 * k.
CQuillaPPOptionsDiaryPage::GroupIds Spin(int k)
{
    return {kSpinGroups[static_cast<std::size_t>(k)], kFirstEnable + k, kFirstCaption + k,
            CQuillaPPOptionsCustom3::kFirstName + 7 * k};
}

} // namespace

CQuillaPPOptionsCustom3::CQuillaPPOptionsCustom3(DiarySession& session, const DiaryConfig& config,
                                                 bool configRead, QWidget* parent)
    : CQuillaPPOptionsDiaryPage(kTemplate, session, config, configRead, parent)
{
    for (int k = 0; k < kSpins; ++k) {
        // A stored bound of -2 becomes position 1.
        m_low[static_cast<std::size_t>(k)] = m_config.SpinLow(k) + kOffset;
        m_high[static_cast<std::size_t>(k)] = m_config.SpinHigh(k) + kOffset;
        const auto& row = kRows[static_cast<std::size_t>(k)];
        AddGraphRow(row[0], row[1], row[2], row[3], kSpinSeries + k);
    }
    OnCommand(kReset, [this] { Reset(); });
    Show();

    DiaryOptions peek;
    peek.readOnly = true;
    CDiaryDatabase db = session.Storage(peek);
    // The configuration is read through a read-only storage handle; when no diary is selected or
    // the read fails, the message is shown and SelectRanges is not run.
    if (!session.IsSelected() || !db.ReadConfig()) {
        quilla::platform::MessageBox::Inform(
            this, QStringLiteral("Unable to read the configuration file!"),
            quilla::platform::AppIdentity::AppName());
    } else {
        SelectRanges();
    }
    ShowGraphRows();
}

void CQuillaPPOptionsCustom3::SelectRanges()
{
    for (int k = 0; k < kSpins; ++k) {
        auto* slider = Control<CCustomSliderCtrl>(kFirstSlider + k);
        slider->setRange(0, 6);
        const int low = m_low[static_cast<std::size_t>(k)];
        const int high = m_high[static_cast<std::size_t>(k)];
        // The slider selection is clamped to 0..6, while the thumb sits at position 3, which is
        // value 0.
        slider->SetSelection(std::clamp(low, 0, 6), std::clamp(high, 0, 6));
        slider->setValue(kOffset);
        // Shown as the slider's notification would show it, keeping an out-of-range bound.
        SetRange(low, high, kFirstSlider + k);
    }
}

void CQuillaPPOptionsCustom3::customEvent(QEvent* event)
{
    if (event->type() == SliderRangeEvent::Type()) {
        const auto* range = static_cast<SliderRangeEvent*>(event);
        SetRange(range->Low(), range->High(), range->ControlId());
        return;
    }
    CQuillaPPOptionsDiaryPage::customEvent(event);
}

void CQuillaPPOptionsCustom3::SetRange(int a, int b, int sliderId)
{
    const int k = sliderId - kFirstSlider;
    // Events from controls other than the three range sliders are ignored.
    if (k < 0 || k >= kSpins) {
        return;
    }
    // Bounds may arrive in either order: (5, 1) gives low 1 and high 5, the label "from -2 to +2",
    // and name edits 1 to 5 enabled with 0 and 6 disabled.
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    m_low[static_cast<std::size_t>(k)] = low;
    m_high[static_cast<std::size_t>(k)] = high;
    SetItemText(kFirstLabel + k,
                QString::asprintf("from %+d to %+d", low - kOffset, high - kOffset));
    for (int p = 0; p < 7; ++p) {
        EnableItem(kFirstName + 7 * k + p, p >= low && p <= high);
    }
}

void CQuillaPPOptionsCustom3::Show()
{
    for (int k = 0; k < kSpins; ++k) {
        ShowGroup(Spin(k));
    }
}

bool CQuillaPPOptionsCustom3::TakeValues()
{
    for (int k = 0; k < kSpins; ++k) {
        if (!TakeGroup(Spin(k))) {
            return false;
        }
    }
    // Ranges are stored only after all three groups are taken.
    for (int k = 0; k < kSpins; ++k) {
        m_config.SetSpinBounds(k, m_low[static_cast<std::size_t>(k)] - kOffset,
                               m_high[static_cast<std::size_t>(k)] - kOffset);
    }
    return true;
}

void CQuillaPPOptionsCustom3::ApplyTo(DiaryConfig& record) const
{
    for (int k = 0; k < kSpins; ++k) {
        CopyGroup(Spin(k), m_config, record);
        record.SetSpinBounds(k, m_low[static_cast<std::size_t>(k)] - kOffset,
                             m_high[static_cast<std::size_t>(k)] - kOffset);
    }
}

void CQuillaPPOptionsCustom3::Reset()
{
    for (int k = 0; k < kSpins; ++k) {
        const DiaryConfig::Group g = kSpinGroups[static_cast<std::size_t>(k)];
        const std::string number = std::to_string(k + 1);
        m_config.SetEnabled(g, false);
        m_config.SetCaption(g, "Spin " + number + " Name");
        for (int p = 0; p < 7; ++p) {
            m_config.SetValueName(g, p, "spin " + number + " " + std::to_string(p + 1));
        }
        // Positions 1 and 5 are the values -2 and +2; SelectRanges then shows them on the sliders.
        m_low[static_cast<std::size_t>(k)] = 1;
        m_high[static_cast<std::size_t>(k)] = 5;
    }
    Show();
    SelectRanges();
}
