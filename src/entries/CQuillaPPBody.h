#pragma once

// The "Body Pain Map" page of the entry editor: beside each of the skin's two body figures,
// one drop-down per region naming the kind of pain felt there (0 "N/A" .. 6 "Pinning").
// Regions 1..10 go with the first figure, 11..18 with the second, in the order the entry
// stores them.

#include "controls/CCustomPropertyPage.h"
#include "storage/EntryRecord.h"

#include <QStringList>
#include <array>

class CQuillaPPBody : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 328, kFirstRegion = 2348, kBackPicture = 2034, kFrontPicture = 2035 };
    static int RegionId(int region) { return kFirstRegion + region; } // region 0..17

    explicit CQuillaPPBody(QWidget* parent = nullptr);

    // "N/A" and the six pain names the program keeps (defaults where they are not set).
    static QStringList PainNames();

    void Load(const EntryRecord& record);
    void Collect(EntryRecord& record) const;
    int Region(int region) const;
    void SetRegion(int region, int kind);
};
