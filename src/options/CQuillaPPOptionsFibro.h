#pragma once

// "Fibromyalgia Graph": how each fibromyalgia series is drawn; graph rows only.

#include "options/CQuillaPPOptionsDiaryPage.h"

class DiarySession;

class CQuillaPPOptionsFibro : public CQuillaPPOptionsDiaryPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 107;

    CQuillaPPOptionsFibro(DiarySession& session, const DiaryConfig& config, bool configRead,
                          QWidget* parent = nullptr);
};
