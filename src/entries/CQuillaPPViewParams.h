#pragma once

// The viewer's "Fibromyalgia Parameters" page: the shown entry's 21 ratings as rows of ten
// buttons that a click does not change, and its five measurements read-only.

#include "controls/CCustomPropertyPage.h"
#include "storage/EntryRecord.h"

#include <array>

class CQuillaPPViewParams : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 344,
        kFirstButton = 2384,
        kBodyTemperature = 2791,
        kOutdoorTemperature = 2793,
        kIndoorTemperature = 2792,
        kOutdoorHumidity = 2318,
        kIndoorHumidity = 2317,
    };
    static int ButtonId(int rating, int button) { return kFirstButton + 10 * rating + button; }

    explicit CQuillaPPViewParams(QWidget* parent = nullptr);

    void Load(const EntryRecord& record);
    void Clear();
    // The checked button of a rating (0..9), -1 when none.
    int Rating(int rating) const;

private:
    void Show(int rating);

    std::array<int, EntryRecord::kRatingCount> m_ratings{};
    bool m_setting = false;
};
