/*
 * Keeps the parameters page's ten-button rating rows and five measurement edits in step with an
 * EntryRecord. Load fills the controls from the record, Validate checks the typed measurements,
 * and Collect writes the ratings and measurements back. Collect reads the edits without checking
 * them again, so it depends on Validate having accepted them first. OnKillActive runs Validate
 * before the page is left.
 */
#include "entries/CQuillaPPParams.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>

namespace {

// Numbers as the user types them: with a point (and, where the locale writes one, a comma).
bool ReadFloat(const QString& text, float& value)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // QString::toFloat reads only the C locale, with a point; the default locale is the fallback.
    // In a locale that writes a comma, "36,6" fails the first read and gives 36.6 on the second.
    value = trimmed.toFloat(&ok);
    if (!ok) {
        value = QLocale().toFloat(trimmed, &ok);
    }
    return ok;
}

QString FloatText(float value)
{
    // Six significant digits hide float rounding: 36.6f, which is 36.5999985 as a double, shows as
    // "36.6".
    return QString::number(static_cast<double>(value), 'g', 6);
}

} // namespace

CQuillaPPParams::CQuillaPPParams(QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent)
{
    setWindowTitle(QStringLiteral("Fibromyalgia Parameters"));
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        // The names are taken with their size, so no terminating zero is needed.
        const QString row = QString::fromLatin1(
            EntryRecord::kRatingNames[static_cast<std::size_t>(r)].data(),
            static_cast<qsizetype>(EntryRecord::kRatingNames[static_cast<std::size_t>(r)].size()));
        for (int b = 0; b < 10; ++b) {
            // Each row has ten buttons with consecutive ids from ButtonId: rating 2, button 3 is
            // 2384 + 20 + 3 = 2407. The accessible name counts the buttons from 1.
            auto* button = Control<QAbstractButton>(ButtonId(r, b));
            button->setAccessibleName(QStringLiteral("%1 %2").arg(row).arg(b + 1));
            button->setCheckable(true);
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
    }
}

int CQuillaPPParams::Rating(int rating) const
{
    // The first checked button wins, giving 0..9; -1 means no button in the row is checked.
    for (int b = 0; b < 10; ++b) {
        if (IsChecked(ButtonId(rating, b))) {
            return b;
        }
    }
    return -1;
}

void CQuillaPPParams::SetRating(int rating, int value)
{
    // Values outside 0..9, such as the -1 of an unrated row, pass 0 in place of a button id.
    CheckRadioButton(ButtonId(rating, 0), ButtonId(rating, 9),
                     value >= 0 && value <= 9 ? ButtonId(rating, value) : 0);
}

void CQuillaPPParams::Load(const EntryRecord& record)
{
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        SetRating(r, record.Rating(r));
    }
    SetItemText(kBodyTemperature, FloatText(record.Get(EntryRecord::kBodyTemperature)));
    SetItemText(kOutdoorTemperature, FloatText(record.Get(EntryRecord::kOutdoorTemperature)));
    SetItemText(kIndoorTemperature, FloatText(record.Get(EntryRecord::kIndoorTemperature)));
    // Humidities are whole numbers, so they are written without a float format.
    SetItemText(kOutdoorHumidity, QString::number(record.Get(EntryRecord::kOutdoorHumidity)));
    SetItemText(kIndoorHumidity, QString::number(record.Get(EntryRecord::kIndoorHumidity)));
}

bool CQuillaPPParams::Validate(bool tell)
{
    // The lambda always yields false, so each check can return it directly. With tell false the
    // refusal is silent and the focus is left alone.
    const auto refuse = [this, tell](int id, const QString& text) {
        if (!tell) {
            return false;
        }
        quilla::platform::MessageBox::Show(this,
                                           {text, QString(), quilla::platform::MessageIcon::Warning,
                                            quilla::platform::MessageButtons::Ok, false});
        if (Sheet() != nullptr) {
            // The refused value lies on this page: bring it to the front.
            Item(id)->window()->activateWindow();
        }
        Item(id)->setFocus();
        // Selecting the whole text lets the user type over the refused value at once.
        if (auto* edit = Control<QLineEdit>(id)) {
            edit->selectAll();
        }
        return false;
    };
    // Temperatures are checked before humidities, and the first refused edit ends the check, so at
    // most one message is shown.
    for (int id : {kBodyTemperature, kOutdoorTemperature, kIndoorTemperature}) {
        float value = 0;
        if (!ReadFloat(ItemText(id), value)) {
            return refuse(id, QStringLiteral("Please enter a number."));
        }
    }
    for (int id : {kOutdoorHumidity, kIndoorHumidity}) {
        bool ok = false;
        // toInt reads digits only, so "50%" or "50.5" is refused as not an integer.
        const int value = ItemText(id).trimmed().toInt(&ok);
        if (!ok) {
            return refuse(id, QStringLiteral("Please enter an integer."));
        }
        // The bounds are inclusive: 100 passes, while 101 and -1 are refused.
        if (value < 0 || value > 100) {
            return refuse(
                id, QStringLiteral("Please enter an integer between %1 and %2.").arg(0).arg(100));
        }
    }
    return true;
}

void CQuillaPPParams::Collect(EntryRecord& record) const
{
    for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
        // An unrated row keeps its -1 through the int8 cast.
        record.SetRating(r, static_cast<std::int8_t>(Rating(r)));
    }
    float value = 0;
    // The texts are not checked again here; they rely on Validate having accepted them.
    ReadFloat(ItemText(kBodyTemperature), value);
    record.Set(EntryRecord::kBodyTemperature, value);
    ReadFloat(ItemText(kOutdoorTemperature), value);
    record.Set(EntryRecord::kOutdoorTemperature, value);
    ReadFloat(ItemText(kIndoorTemperature), value);
    record.Set(EntryRecord::kIndoorTemperature, value);
    record.Set(EntryRecord::kOutdoorHumidity,
               static_cast<std::int32_t>(ItemText(kOutdoorHumidity).trimmed().toInt()));
    record.Set(EntryRecord::kIndoorHumidity,
               static_cast<std::int32_t>(ItemText(kIndoorHumidity).trimmed().toInt()));
}
