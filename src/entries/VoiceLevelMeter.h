#pragma once

// A small level meter shown beside the voice buttons while a recording runs, so the user
// sees that the microphone hears something. A row of lamps in the skin's frame colours: green
// for speech, amber when loud, red near full scale. It is a progress bar to assistive tools
// (value 0..100).

#include <QProgressBar>

class VoiceLevelMeter : public QProgressBar
{
    Q_OBJECT
public:
    explicit VoiceLevelMeter(QWidget* parent = nullptr);

    // A peak level of 0..1 (full scale); shown on a scale of 48 dB.
    void SetPeak(float peak);
    static int PercentOf(float peak);

protected:
    void paintEvent(QPaintEvent* event) override;
};
