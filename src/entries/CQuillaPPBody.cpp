/*
 * Runs the body pain map page of the entry editor. Every region drop-down gets the same seven pain
 * names, and the two figure labels get the skin's pictures. Load and Collect copy region values
 * between an EntryRecord and the drop-downs by item index. The item chosen in a drop-down is the
 * stored pain kind, so the names must keep that order.
 */
#include "entries/CQuillaPPBody.h"

#include "session/DiarySession.h"
#include "skin/Skin.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

QStringList CQuillaPPBody::PainNames()
{
    static const char* const kDefaults[] = {"N/A",      "Shooting", "Stabbing", "Burning",
                                            "Numbness", "Aching",   "Pinning"};
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        const QString kind = DiarySession::PainKindName(i);
        // The session's name for kind i wins. An empty name falls back to the built-in default at
        // the same index, so the list always has seven items.
        names << (kind.isEmpty() ? QString::fromLatin1(kDefaults[i]) : kind);
    }
    return names;
}

CQuillaPPBody::CQuillaPPBody(QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent)
{
    setWindowTitle(QStringLiteral("Body Pain Map"));
    const QStringList names = PainNames();
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        auto* combo = Control<QComboBox>(RegionId(r));
        combo->addItems(names);
        combo->setAccessibleName(
            QStringLiteral("Region %1 (%2 figure)")
                .arg(r + 1)
                .arg(r < 10 ? QStringLiteral("first") : QStringLiteral("second")));
    }
    const struct
    {
        int id;
        QString path;
        const char* name;
    } pictures[] = {{kBackPicture, Skin::BodyBackPicture(), "Body seen from behind"},
                    {kFrontPicture, Skin::BodyFrontPicture(), "Body seen from the front"}};
    for (const auto& p : pictures) {
        auto* label = Control<QLabel>(p.id);
        label->setAccessibleName(QString::fromLatin1(p.name));
        // An empty skin path falls back to the picture file named for that figure. A picture that
        // cannot be loaded leaves the label without one.
        const QPixmap picture(p.path.isEmpty()
                                  ? Skin::PicturePath(p.id == kBackPicture
                                                          ? QStringLiteral("body_back.qls")
                                                          : QStringLiteral("body_front.qls"))
                                  : p.path);
        if (!picture.isNull()) {
            label->setPixmap(
                picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
}

int CQuillaPPBody::Region(int region) const
{
    return Control<QComboBox>(RegionId(region))->currentIndex();
}

void CQuillaPPBody::SetRegion(int region, int kind)
{
    // A kind outside 0..6 shows as "N/A" (item 0) instead of leaving the drop-down with nothing
    // selected.
    Control<QComboBox>(RegionId(region))->setCurrentIndex(kind >= 0 && kind <= 6 ? kind : 0);
}

void CQuillaPPBody::Load(const EntryRecord& record)
{
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        SetRegion(r, record.BodyRegion(r));
    }
}

void CQuillaPPBody::Collect(EntryRecord& record) const
{
    for (int r = 0; r < EntryRecord::kBodyRegions; ++r) {
        // currentIndex is -1 when nothing is selected. std::max turns that into 0 before the
        // narrowing cast.
        record.SetBodyRegion(r, static_cast<std::uint8_t>(std::max(0, Region(r))));
    }
}
