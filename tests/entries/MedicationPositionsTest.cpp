// The medication list stands for table positions: after its table changed (an own add or
// delete, or another window's add, which sorts it) a Delete never removes the medication that
// now sits at the old position.

#include "EntriesTest.h"
#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaPPViewMedication.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>

using quilla::platform::MessageAnswer;
using quilla::platform::MessageBox;
using Medication = CQuillaPPViewMedication;

namespace {

// The three ways the medication table can change before the Delete.
enum class Change { OwnAdd, OwnDelete, OtherWindow };

// Gives each parameter's name for the instantiated tests. OtherWindow breaks out of the switch and
// reaches the final return.
std::string ChangeName(Change change)
{
    switch (change) {
    case Change::OwnAdd:
        return "OwnAdd";
    case Change::OwnDelete:
        return "OwnDelete";
    case Change::OtherWindow:
        break;
    }
    return "OtherWindow";
}

class MedicationPositions : public EntriesTest, public ::testing::WithParamInterface<Change>
{
protected:
    // A shown and filled medication page on the fixture's session; two of these act as two windows
    // on one diary.
    std::unique_ptr<Medication> ShownMedication()
    {
        auto page = std::make_unique<Medication>(session);
        page->show();
        page->FillList();
        return page;
    }
    // Types the name and presses Add.
    static void AddNamed(Medication& page, const QString& name)
    {
        page.SetItemText(Medication::kName, name);
        page.Command(Medication::kAdd);
    }
    // Selects each row whose first column equals the name; if none does, nothing stays selected.
    static void Select(Medication& page, const QString& name)
    {
        page.List()->DeselectAll();
        for (int r = 0; r < page.List()->GetRowCount(); ++r) {
            if (page.List()->GetCellText(r, 0) == name) {
                page.List()->SelectRow(r);
            }
        }
    }
    static QStringList Shown(Medication& page)
    {
        QStringList names;
        for (int r = 0; r < page.List()->GetRowCount(); ++r) {
            names << page.List()->GetCellText(r, 0);
        }
        return names;
    }
    // Reads the stored names in table order with a fresh Open, walking medication_index from 0 to
    // medication_count and skipping records that fail to read.
    QStringList Stored()
    {
        auto db = Open();
        QStringList names;
        if (db->MedicationCount()) {
            for (db->medication_index = 0; db->medication_index < db->medication_count;
                 ++db->medication_index) {
                if (db->ReadMedication()) {
                    names << QString::fromStdString(db->medication.Text(MedicationRecord::kName));
                }
            }
        }
        return names;
    }
};

TEST_P(MedicationPositions, DeleteNeverHitsTheMedicationNowAtTheOldPosition)
{
    auto page = ShownMedication();
    // The table starts with Bisoprolol at position 0 and Codeine at 1.
    AddNamed(*page, QStringLiteral("Bisoprolol"));
    AddNamed(*page, QStringLiteral("Codeine"));
    QStringList expected;
    switch (GetParam()) {
    case Change::OwnAdd:
        Select(*page, QStringLiteral("Codeine"));
        // Aspirin sorts to position 0, which moves Codeine to position 2.
        AddNamed(*page, QStringLiteral("Aspirin"));
        expected = {"Aspirin", "Bisoprolol", "Codeine"};
        break;
    case Change::OwnDelete:
        Select(*page, QStringLiteral("Bisoprolol"));
        MessageBox::QueueAnswer(MessageAnswer::Yes);
        page->Command(Medication::kDelete);
        expected = {"Codeine"};
        break;
    case Change::OtherWindow: {
        // Codeine is selected at row 1. The other window's add puts Aspirin at 0 and Bisoprolol at
        // 1, so deleting by the old position would remove Bisoprolol.
        Select(*page, QStringLiteral("Codeine"));
        auto other = ShownMedication();
        AddNamed(*other, QStringLiteral("Aspirin"));
        // Not told yet: the page must see for itself that its row is out of date.
        MessageBox::QueueAnswer(MessageAnswer::Yes);
        page->Command(Medication::kDelete);
        QCoreApplication::processEvents();
        // Drops any answer still queued, so it cannot answer a later question.
        MessageBox::ClearSeam();
        expected = {"Aspirin", "Bisoprolol", "Codeine"};
        break;
    }
    }
    EXPECT_EQ(Stored(), expected);
    // In every case the page shows the stored order, so it has read the table again.
    EXPECT_EQ(Shown(*page), expected) << "the list was read again";
    MessageBox::QueueAnswer(MessageAnswer::Yes);
    // The queued Yes would confirm any deletion, so stored names that stay the same show that none
    // took place.
    page->Command(Medication::kDelete); // nothing is selected now
    EXPECT_EQ(Stored(), expected);
    MessageBox::ClearSeam();
}

// Instantiates one test per Change, each named by ChangeName.
INSTANTIATE_TEST_SUITE_P(Medication, MedicationPositions,
                         ::testing::Values(Change::OwnAdd, Change::OwnDelete, Change::OtherWindow),
                         [](const auto& info) { return ChangeName(info.param); });

} // namespace
