#pragma once

// The viewer's "Body Pain Map" page: beside each of the skin's two body figures, the kind of
// pain of each region of the shown entry as text ("N/A" for none).

#include "controls/CCustomPropertyPage.h"
#include "storage/EntryRecord.h"

class CQuillaPPViewBody : public CCustomPropertyPage
{
    Q_OBJECT
public:
    enum { IDD = 340, kBackPicture = 2034, kFrontPicture = 2035 };
    // The text of region 0..17.
    static int RegionId(int region) { return region < 10 ? 2004 + region : 2307 + (region - 10); }

    explicit CQuillaPPViewBody(QWidget* parent = nullptr);

    void Load(const EntryRecord& record);
    void Clear();
    QString RegionText(int region) const;
};
