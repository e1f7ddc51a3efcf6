/*
 * Two independent calculators share one property page. Each input row converts a count of its
 * kitchen measure to grams, shown in the matching result field as the input changes. The weight,
 * sex and activity fields give the daily calories needed to maintain that weight. Rows are matched
 * by position in kInputs, kResults and KitchenUnits::kMeasures.
 */
#include "nutrition/CQuillaPPCookingCalculator.h"

#include "nutrition/FormFields.h"
#include "nutrition/NumberText.h"

#include <QComboBox>

CQuillaPPCookingCalculator::CQuillaPPCookingCalculator(QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent)
{
    for (std::size_t row = 0; row < kInputs.size(); ++row) {
        FormFields::PutNumber(*this, kInputs[row], 0.0f);
        FormFields::PutNumber(*this, kResults[row], 0.0f);
        FormFields::WatchNumber(*this, kInputs[row], [this, row] { Convert(row); });
    }
    FormFields::PutNumber(*this, kWeight, 0.0f);
    SetItemText(kCalories, QStringLiteral("0.0"));
    FormFields::WatchNumber(*this, kWeight, [this] { ComputeCalories(); });
    for (int id : {kSex, kActivity}) {
        connect(Control<QComboBox>(id), &QComboBox::currentIndexChanged, this,
                [this] { ComputeCalories(); });
    }
}

void CQuillaPPCookingCalculator::Convert(std::size_t row)
{
    float count = 0;
    if (NumberText::Read(ItemText(kInputs[row]), count) == NumberText::Kind::Empty) {
        // An emptied input counts, and shows, as 0.
        FormFields::PutNumber(*this, kInputs[row], 0.0f);
        count = 0;
    }
    FormFields::PutNumber(*this, kResults[row],
                          KitchenUnits::ToGrams(KitchenUnits::kMeasures[row], count));
}

void CQuillaPPCookingCalculator::ComputeCalories()
{
    // Only combo index 1 means Female or Sedentary; any other index, including -1 for no
    // selection, gives Male and Active.
    const auto sex = Control<QComboBox>(kSex)->currentIndex() == 1 ? KitchenUnits::Sex::Female
                                                                   : KitchenUnits::Sex::Male;
    const auto activity = Control<QComboBox>(kActivity)->currentIndex() == 1
                              ? KitchenUnits::Activity::Sedentary
                              : KitchenUnits::Activity::Active;
    const float calories =
        KitchenUnits::MaintenanceCalories(FormFields::NumberOr0(*this, kWeight), sex, activity);
    // Two decimals, so a result of 2150.456 shows as 2150.46.
    SetItemText(kCalories, QString::asprintf("%0.2f", static_cast<double>(calories)));
}
