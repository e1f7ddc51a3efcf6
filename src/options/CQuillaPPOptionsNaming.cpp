/*
 * The naming page: the mood, dream, fatigue and shape parameter groups and their four diary graph
 * rows, all driven from one table. Each kGroups entry feeds both a GroupIds for the base's show,
 * take and copy helpers and a graph row. When a face source is given, the constructor shows a mood
 * face picture for each mood value. Reset fills the working copy with default captions and names
 * and redisplays them.
 */
#include "options/CQuillaPPOptionsNaming.h"

#include <QLabel>
#include <array>

namespace {

using Ids = CQuillaPPOptionsDiaryPage::GroupIds;

// Mood, dream, fatigue and shape, with their controls and graph rows.
struct NamingGroup
{
    DiaryConfig::Group group;
    int enable, caption, firstName;
    int check, colour, type, width, series;
};
// Mood's caption id is 0, so it has no caption edit. The series column indexes the diary graph
// list, since these rows are added without fibro.
constexpr std::array<NamingGroup, 4> kGroups = {{
    {DiaryConfig::Mood, 2140, 0, 2339, 2880, 2849, 2881, 2882, 0},
    {DiaryConfig::Dream, 2131, 2869, 2174, 2883, 2850, 2884, 2885, 1},
    {DiaryConfig::Fatigue, 2132, 2870, 2300, 2886, 2851, 2887, 2888, 2},
    {DiaryConfig::Shape, 2142, 2871, 2609, 2889, 2852, 2890, 2891, 3},
}};
constexpr int kFirstPicture = 2332;
constexpr int kBackground = 2853;

Ids IdsOf(const NamingGroup& g)
{
    return {g.group, g.enable, g.caption, g.firstName};
}

} // namespace

CQuillaPPOptionsNaming::CQuillaPPOptionsNaming(DiarySession& session, const DiaryConfig& config,
                                               bool configRead, MoodFace faces, QWidget* parent)
    : CQuillaPPOptionsDiaryPage(kTemplate, session, config, configRead, parent)
{
    for (const NamingGroup& g : kGroups) {
        AddGraphRow(g.check, g.colour, g.type, g.width, g.series);
    }
    SetBackgroundButton(kBackground);
    if (faces) {
        for (int mood = -3; mood <= 3; ++mood) {
            // Picture ids run on from kFirstPicture: mood -3 uses kFirstPicture, 0 uses
            // kFirstPicture + 3 and +3 uses kFirstPicture + 6.
            if (auto* picture = Control<QLabel>(kFirstPicture + mood + 3)) {
                const QPixmap face = faces(mood);
                // A null pixmap is set as it is; any other is fitted to the label's current size,
                // keeping its aspect ratio.
                picture->setPixmap(face.isNull() ? face
                                                 : face.scaled(picture->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
            }
        }
    }
    OnCommand(kReset, [this] { Reset(); });
    Show();
    ShowGraphRows();
}

void CQuillaPPOptionsNaming::Show()
{
    for (const NamingGroup& g : kGroups) {
        ShowGroup(IdsOf(g));
    }
}

bool CQuillaPPOptionsNaming::TakeValues()
{
    for (const NamingGroup& g : kGroups) {
        // Groups are taken in table order and the first refusal stops the loop, so groups taken
        // before it are already in m_config.
        if (!TakeGroup(IdsOf(g))) {
            return false;
        }
    }
    return true;
}

void CQuillaPPOptionsNaming::ApplyTo(DiaryConfig& record) const
{
    for (const NamingGroup& g : kGroups) {
        // Only these four groups reach the record; its other fields keep what it holds.
        CopyGroup(IdsOf(g), m_config, record);
    }
}

void CQuillaPPOptionsNaming::Reset()
{
    // Unlike a new diary's names, "sick" and "well" are lower case here.
    const std::array<const char*, 7> mood = {"Depressed", "Sad",       "Not Good", "Neutral",
                                             "Good",      "Very Good", "Excellent"};
    const std::array<const char*, 5> dream = {"Nightmare", "Strange", "Neutral", "Amusing", "Fun"};
    const std::array<const char*, 4> shape = {"Very sick", "Sick", "Not well", "Healthy"};
    const std::array<const char*, 3> fatigue = {"Exhausted", "Tired", "Normal"};
    for (const NamingGroup& g : kGroups) {
        // The enables are read back from the boxes, so that Show below does not undo enables the
        // user changed but has not yet taken.
        m_config.SetEnabled(g.group, IsChecked(g.enable)); // the enables keep what is shown
    }
    for (int i = 0; i < 7; ++i) {
        m_config.SetValueName(DiaryConfig::Mood, i, mood[static_cast<std::size_t>(i)]);
    }
    // Mood gets no caption here, as its group has no caption edit.
    m_config.SetCaption(DiaryConfig::Dream, "Dream");
    for (int i = 0; i < 5; ++i) {
        m_config.SetValueName(DiaryConfig::Dream, i, dream[static_cast<std::size_t>(i)]);
    }
    m_config.SetCaption(DiaryConfig::Shape, "Shape");
    for (int i = 0; i < 4; ++i) {
        m_config.SetValueName(DiaryConfig::Shape, i, shape[static_cast<std::size_t>(i)]);
    }
    m_config.SetCaption(DiaryConfig::Fatigue, "Fatigue");
    for (int i = 0; i < 3; ++i) {
        m_config.SetValueName(DiaryConfig::Fatigue, i, fatigue[static_cast<std::size_t>(i)]);
    }
    Show();
}
