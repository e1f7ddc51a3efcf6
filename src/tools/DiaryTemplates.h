#pragma once

// The three starting points of a new diary: which parameters it shows and how they are named.
// Minimal switches off fatigue, dream and the two yes/no parameters; Advanced keeps every
// default; Training turns the diary into a runner's log (stress level, distance, time,
// performance, time of day, run type, other exercise).

#include "storage/DiaryConfig.h"

#include <QString>

class DiaryTemplates
{
public:
    enum class Kind { Minimal, Advanced, Training };
    static constexpr int kCount = 3;

    static Kind FromIndex(int index);
    static QString Name(Kind kind);
    static QString Description(Kind kind);
    // Makes the template's changes to a configuration that holds the defaults.
    static void Apply(Kind kind, DiaryConfig& config);
};
