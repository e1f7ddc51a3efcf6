#pragma once

// "Naming Conventions": the names of the mood values and of the dream, fatigue and shape
// scales, their "Enabled" boxes, how the four series are drawn and the graph's background.

#include "options/CQuillaPPOptionsDiaryPage.h"

#include <QPixmap>
#include <functional>

class DiarySession;

class CQuillaPPOptionsNaming : public CQuillaPPOptionsDiaryPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 338;
    // The main window's mood picture for a mood from -3 to +3.
    using MoodFace = std::function<QPixmap(int mood)>;

    CQuillaPPOptionsNaming(DiarySession& session, const DiaryConfig& config, bool configRead,
                           MoodFace faces = {}, QWidget* parent = nullptr);

    void ApplyTo(DiaryConfig& record) const override;
    bool TakeValues() override;
    void Reset();

private:
    void Show();
};
