#pragma once

// The "Fibromyalgia Parameters" page of the entry editor: 21 ratings on a scale of ten
// buttons ("1".."10", stored as 0..9, -1 when none is pressed) and five measurements: three
// temperatures and two humidities in whole percent.

#include "controls/CCustomPropertyPage.h"
#include "storage/EntryRecord.h"

class CQuillaPPParams : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 339,
        kFirstButton = 2384,
        kBodyTemperature = 2791,
        kOutdoorTemperature = 2793,
        kIndoorTemperature = 2792,
        kOutdoorHumidity = 2318,
        kIndoorHumidity = 2317,
    };
    // Button b (0..9) of rating r (0..20).
    static int ButtonId(int rating, int button) { return kFirstButton + 10 * rating + button; }

    explicit CQuillaPPParams(QWidget* parent = nullptr);

    void Load(const EntryRecord& record);
    // Checks the measurements; on a refusal (with tell) tells the user and focuses the edit.
    bool Validate(bool tell = true);
    // Takes the values (call after Validate).
    void Collect(EntryRecord& record) const;

    int Rating(int rating) const;
    void SetRating(int rating, int value);

    bool OnKillActive() override { return Validate(); }
};
