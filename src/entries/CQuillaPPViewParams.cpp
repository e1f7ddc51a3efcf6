/*
 * Shows the current entry's ratings as rows of ten checkable buttons and its five measurements in
 * read-only edits. m_ratings holds the value each row should show; Show writes it into the buttons
 * with m_setting raised, and the toggled handler calls Show again after any other toggle, so only
 * Load and Clear change what the buttons show. Load stores ratings outside 0..9 as -1, which
 * leaves that row with no button checked.
 */
#include "entries/CQuillaPPViewParams.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>

CQuillaPPViewParams::CQuillaPPViewParams(QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent)
{
    setWindowTitle(QStringLiteral("Fibromyalgia Parameters"));
    // Every row starts at -1, meaning no button checked.
    m_ratings.fill(-1);
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        const auto& name = EntryRecord::kRatingNames[static_cast<std::size_t>(r)];
        const QString row = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        for (int b = 0; b < 10; ++b) {
            // ButtonId(r, b) is kFirstButton + 10 * r + b; rating 2, button 3 is kFirstButton +
            // 23.
            auto* button = Control<QAbstractButton>(ButtonId(r, b));
            // Spoken numbers run 1..10 while the stored values run 0..9.
            button->setAccessibleName(QStringLiteral("%1 %2").arg(row).arg(b + 1));
            button->setCheckable(true);
            // Exclusivity is off so that a row may have no button checked at all.
            button->setAutoExclusive(false);
            if (QButtonGroup* group = button->group()) {
                group->setExclusive(false); // else the checked button could not be unchecked
            }
            // Read-only: whatever a click or a key does, the entry's rating shows again.
            connect(button, &QAbstractButton::toggled, this, [this, r] {
                // Show's own setChecked calls emit toggled too; the flag keeps them from calling
                // Show again from inside itself.
                if (!m_setting) {
                    Show(r);
                }
            });
        }
    }
    const struct
    {
        int id;
        const char* name;
    } edits[] = {{kBodyTemperature, "Body temperature"},
                 {kOutdoorTemperature, "Outdoor temperature"},
                 {kIndoorTemperature, "Indoor temperature"},
                 {kOutdoorHumidity, "Outdoor humidity"},
                 {kIndoorHumidity, "Indoor humidity"}};
    for (const auto& e : edits) {
        Item(e.id)->setAccessibleName(QString::fromLatin1(e.name));
        // Only controls that are line edits are made read-only; the accessible name is set on each
        // item.
        if (auto* edit = Control<QLineEdit>(e.id)) {
            edit->setReadOnly(true);
        }
    }
}

void CQuillaPPViewParams::Show(int rating)
{
    m_setting = true;
    // A value of -1 matches no button, so the loop unchecks the whole row.
    const int value = m_ratings[static_cast<std::size_t>(rating)];
    for (int b = 0; b < 10; ++b) {
        Control<QAbstractButton>(ButtonId(rating, b))->setChecked(b == value);
    }
    m_setting = false;
}

int CQuillaPPViewParams::Rating(int rating) const
{
    // The first checked button wins.
    for (int b = 0; b < 10; ++b) {
        if (Control<QAbstractButton>(ButtonId(rating, b))->isChecked()) {
            return b;
        }
    }
    return -1;
}

void CQuillaPPViewParams::Load(const EntryRecord& record)
{
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        const int value = record.Rating(r);
        // A stored 12 or -5 both become -1.
        m_ratings[static_cast<std::size_t>(r)] = value >= 0 && value <= 9 ? value : -1;
        Show(r);
    }
    // Six significant digits: 98.6f, which is 98.5999985 as a double, shows as "98.6".
    const auto real = [](float v) { return QString::number(static_cast<double>(v), 'g', 6); };
    SetItemText(kBodyTemperature, real(record.Get(EntryRecord::kBodyTemperature)));
    SetItemText(kOutdoorTemperature, real(record.Get(EntryRecord::kOutdoorTemperature)));
    SetItemText(kIndoorTemperature, real(record.Get(EntryRecord::kIndoorTemperature)));
    SetItemText(kOutdoorHumidity, QString::number(record.Get(EntryRecord::kOutdoorHumidity)));
    SetItemText(kIndoorHumidity, QString::number(record.Get(EntryRecord::kIndoorHumidity)));
}

void CQuillaPPViewParams::Clear()
{
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        m_ratings[static_cast<std::size_t>(r)] = -1;
        Show(r);
    }
    for (int id : {kBodyTemperature, kOutdoorTemperature, kIndoorTemperature, kOutdoorHumidity,
                   kIndoorHumidity}) {
        SetItemText(id, QString());
    }
}
