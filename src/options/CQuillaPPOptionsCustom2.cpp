/*
 * Runs the options page for three choice parameters and the weather names. m_counts holds how many
 * names each choice uses. The slider, the QLSNotifySB registered message and Reset all change it
 * through SetCount, which enables that many name edits and moves the slider with its signals
 * blocked. Show sends QLSNotifySB for each choice with its current count, the message that
 * customEvent answers by calling SetCount. TakeValues and ApplyTo write the counts along with the
 * groups.
 */
#include "options/CQuillaPPOptionsCustom2.h"

#include "messages/RegisteredMessageEvent.h"
#include "messages/RegisteredMessages.h"

#include <QSlider>

namespace {

constexpr std::array<DiaryConfig::Group, 3> kChoiceGroups = {
    DiaryConfig::Choice1, DiaryConfig::Choice2, DiaryConfig::Choice3};
constexpr std::array<int, 3> kEnables = {2120, 2121, 2122};
constexpr std::array<std::array<int, 4>, 3> kRows = {
    {{2883, 2884, 2885, 2886}, {2887, 2888, 2889, 2890}, {2891, 2892, 2893, 2894}}};
constexpr std::array<int, 3> kCountsAfterReset = {2, 4, 6};
constexpr CQuillaPPOptionsDiaryPage::GroupIds kWeather = {DiaryConfig::Weather, 2155, 0, 2286};
constexpr std::array<const char*, 5> kWeatherNames = {"Sunny", "Overcast", "Foggy", "Rainy",
                                                      "Snowy"};
constexpr int kChoiceSeries = 14;
constexpr int kWeatherSeries = 10;

// Choice k uses nine name edits starting at kFirstName + 9 * k: choice k = 1 covers 2212 to 2220.
CQuillaPPOptionsDiaryPage::GroupIds Choice(int k)
{
    const auto i = static_cast<std::size_t>(k);
    return {kChoiceGroups[i], kEnables[i], CQuillaPPOptionsCustom2::kFirstCaption + k,
            CQuillaPPOptionsCustom2::kFirstName + 9 * k};
}

// k = 0 gives "Combo 1"; DefaultName(0, 2) gives "combo 1 3".
std::string DefaultCaption(int k)
{
    return "Combo " + std::to_string(k + 1);
}

std::string DefaultName(int k, int j)
{
    return "combo " + std::to_string(k + 1) + " " + std::to_string(j + 1);
}

} // namespace

CQuillaPPOptionsCustom2::CQuillaPPOptionsCustom2(DiarySession& session, const DiaryConfig& config,
                                                 bool configRead, QWidget* parent)
    : CQuillaPPOptionsDiaryPage(kTemplate, session, config, configRead, parent)
{
    for (int k = 0; k < kChoices; ++k) {
        const DiaryConfig::Group g = kChoiceGroups[static_cast<std::size_t>(k)];
        // Defaults fill only empty texts, and only when a configuration was read; the counts are
        // taken from the configuration either way.
        if (m_configRead) {
            if (m_config.Caption(g).empty()) {
                m_config.SetCaption(g, DefaultCaption(k));
            }
            for (int j = 0; j < DiaryConfig::kChoiceMaxNames; ++j) {
                if (m_config.ValueName(g, j).empty()) {
                    m_config.SetValueName(g, j, DefaultName(k, j));
                }
            }
        }
        m_counts[static_cast<std::size_t>(k)] = m_config.ChoiceCount(k);
        const auto& row = kRows[static_cast<std::size_t>(k)];
        AddGraphRow(row[0], row[1], row[2], row[3], kChoiceSeries + k);

        auto* slider = Control<QSlider>(kFirstSlider + k);
        slider->setOrientation(Qt::Vertical);
        // 1 at the top, beside the first name; Down moves the thumb down.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        slider->setRange(1, 9);
        slider->setTickPosition(QSlider::TicksRight);
        // With a range of 1 to 9, an interval of 8 puts ticks only at the two ends.
        slider->setTickInterval(8);
        connect(slider, &QSlider::valueChanged, this, [this, k](int value) {
            // Skipping an unchanged value avoids redoing the enables when the count is already
            // current.
            if (value != Count(k)) {
                SetCount(k, value);
            }
        });
    }
    AddGraphRow(2895, 2896, 0, 0, kWeatherSeries);
    OnCommand(kReset, [this] { Reset(); });
    Show();
    ShowGraphRows();
}

void CQuillaPPOptionsCustom2::customEvent(QEvent* event)
{
    const auto message = RegisteredMessages::Decode(event);
    if (message && message->name == QLatin1String("QLSNotifySB")) {
        // wParam carries the choice number counted from 1 and lParam the count; a number outside 1
        // to 3 is ignored, but the message is still answered with 1.
        const int k = static_cast<int>(message->wParam) - 1;
        if (k >= 0 && k < kChoices) {
            SetCount(k, static_cast<int>(message->lParam));
        }
        static_cast<RegisteredMessageEvent*>(event)->SetResult(1);
        return;
    }
    CQuillaPPOptionsDiaryPage::customEvent(event);
}

void CQuillaPPOptionsCustom2::SetCount(int k, int count)
{
    m_counts[static_cast<std::size_t>(k)] = count;
    for (int j = 0; j < DiaryConfig::kChoiceMaxNames; ++j) {
        EnableItem(kFirstName + 9 * k + j, j < count);
    }
    auto* slider = Control<QSlider>(kFirstSlider + k);
    // Blocking the slider's signals keeps setValue from calling back into SetCount through
    // valueChanged.
    const QSignalBlocker quiet(slider);
    slider->setValue(count);
}

void CQuillaPPOptionsCustom2::Show()
{
    for (int k = 0; k < kChoices; ++k) {
        ShowGroup(Choice(k));
        RegisteredMessages::Send(this, QStringLiteral("QLSNotifySB"), k + 1,
                                 m_counts[static_cast<std::size_t>(k)]);
    }
    ShowGroup(kWeather);
}

bool CQuillaPPOptionsCustom2::TakeValues()
{
    for (int k = 0; k < kChoices; ++k) {
        // A group that fails stops the take; the counts are written only after all four groups are
        // taken.
        if (!TakeGroup(Choice(k))) {
            return false;
        }
    }
    if (!TakeGroup(kWeather)) {
        return false;
    }
    for (int k = 0; k < kChoices; ++k) {
        m_config.SetChoiceCount(k, m_counts[static_cast<std::size_t>(k)]);
    }
    return true;
}

void CQuillaPPOptionsCustom2::ApplyTo(DiaryConfig& record) const
{
    for (int k = 0; k < kChoices; ++k) {
        CopyGroup(Choice(k), m_config, record);
        record.SetChoiceCount(k, m_counts[static_cast<std::size_t>(k)]);
    }
    CopyGroup(kWeather, m_config, record);
}

void CQuillaPPOptionsCustom2::Reset()
{
    // Switches all three choices off with their default texts and counts of 2, 4 and 6, then
    // enables weather with its five names.
    for (int k = 0; k < kChoices; ++k) {
        const DiaryConfig::Group g = kChoiceGroups[static_cast<std::size_t>(k)];
        m_config.SetEnabled(g, false);
        m_config.SetCaption(g, DefaultCaption(k));
        for (int j = 0; j < DiaryConfig::kChoiceMaxNames; ++j) {
            m_config.SetValueName(g, j, DefaultName(k, j));
        }
        m_counts[static_cast<std::size_t>(k)] = kCountsAfterReset[static_cast<std::size_t>(k)];
    }
    m_config.SetEnabled(DiaryConfig::Weather, true);
    for (int j = 0; j < 5; ++j) {
        m_config.SetValueName(DiaryConfig::Weather, j, kWeatherNames[static_cast<std::size_t>(j)]);
    }
    Show();
}
