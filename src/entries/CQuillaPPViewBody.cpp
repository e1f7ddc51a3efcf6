/*
 * Shows one entry's body pain map read-only. The constructor loads the skin's back and front
 * figures into their labels and names each region's text. Load writes each region's kind of pain
 * as one of CQuillaPPBody::PainNames, and Clear puts "N/A" in every region.
 */
#include "entries/CQuillaPPViewBody.h"

#include "entries/CQuillaPPBody.h"
#include "skin/Skin.h"

#include <QLabel>
#include <QPixmap>

CQuillaPPViewBody::CQuillaPPViewBody(QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent)
{
    setWindowTitle(QStringLiteral("Body Pain Map"));
    const struct
    {
        int id;
        QString path;
        const char* file;
        const char* name;
    } pictures[] = {
        {kBackPicture, Skin::BodyBackPicture(), "body_back.qls", "Body seen from behind"},
        {kFrontPicture, Skin::BodyFrontPicture(), "body_front.qls", "Body seen from the front"}};
    for (const auto& p : pictures) {
        auto* label = Control<QLabel>(p.id);
        label->setAccessibleName(QString::fromLatin1(p.name));
        // An empty skin path falls back to the named file through Skin::PicturePath. A picture
        // that fails to load leaves the label as it was; one that loads is scaled into the label's
        // current size, keeping its proportions.
        const QPixmap picture(p.path.isEmpty() ? Skin::PicturePath(QString::fromLatin1(p.file))
                                               : p.path);
        if (!picture.isNull()) {
            label->setPixmap(
                picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        // Regions 0..9 belong to the first figure and the rest to the second, matching the two id
        // ranges of RegionId.
        Item(RegionId(r))
            ->setAccessibleName(
                QStringLiteral("Region %1 (%2 figure)")
                    .arg(r + 1)
                    .arg(r < 10 ? QStringLiteral("first") : QStringLiteral("second")));
    }
}

void CQuillaPPViewBody::Load(const EntryRecord& record)
{
    const QStringList names = CQuillaPPBody::PainNames();
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        const int kind = record.BodyRegion(r);
        // A kind outside the name list shows the first name.
        SetItemText(RegionId(r), kind >= 0 && kind < names.size() ? names[kind] : names[0]);
    }
}

void CQuillaPPViewBody::Clear()
{
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        SetItemText(RegionId(r), QStringLiteral("N/A"));
    }
}

QString CQuillaPPViewBody::RegionText(int region) const
{
    return ItemText(RegionId(region));
}
