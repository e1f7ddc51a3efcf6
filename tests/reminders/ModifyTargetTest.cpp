#include "RemindersFixture.h"
#include "controls/CCustomListCtrl.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "reminders/CQuillaDlgPlanner.h"
#include "reminders/CQuillaDlgReminder.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <functional>
#include <memory>

using namespace quilla::platform;

namespace {

// Every add sorts the table and every delete purges it, here or in another window: a page must
// then stop offering Modify on the record it had loaded, and a Modify that comes all the same
// must write nothing, since the old position may hold another record now.
enum class Change { OwnAdd, OwnDelete, OtherWindow };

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

// What the test does with one kind of page, so that reminders and planner share the sequences.
struct PageKind
{
    const char* name;
    int modifyId;
    std::function<void(const std::string& index, const std::vector<std::string>&)> seed;
    std::function<std::unique_ptr<CCustomDialog>(DiarySession&)> make;
    std::function<std::int32_t(CCustomDialog&)> target;
    std::function<void(CCustomDialog&, const QString&)> add; // one that sorts first
    std::function<void(CCustomDialog&)> deleteSelected;
    std::function<QStringList(const std::string& index)> table; // descriptions in table order
};

QDateTime Day(int day)
{
    return QDateTime(QDate(2027, 3, day), QTime(12, 0));
}

std::unique_ptr<CDiaryDatabase> Storage(const std::string& index)
{
    return std::make_unique<CDiaryDatabase>(0, index, static_cast<std::uint16_t>(index.size() - 3));
}

void SelectRowOf(CCustomDialog& page, CCustomListCtrl& list, const QString& text)
{
    list.DeselectAll();
    for (int r = 0; r < list.GetRowCount(); ++r) {
        if (list.GetCellText(r, 0) == text) {
            list.SelectRow(r);
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString() << " on " << page.objectName().toStdString();
}

CCustomListCtrl& ListOf(CCustomDialog& page)
{
    if (auto* reminders = dynamic_cast<CQuillaDlgReminder*>(&page)) {
        return *reminders->List();
    }
    return *dynamic_cast<CQuillaDlgPlanner&>(page).List();
}

const PageKind kReminders{
    "Reminders",
    CQuillaDlgReminder::kModify,
    [](const std::string& index, const std::vector<std::string>& texts) {
        // Yearly ones, in date order; a daily one sorts before them all.
        int day = 11;
        for (const std::string& text : texts) {
            auto db = Storage(index);
            db->reminder = ReminderRecord();
            db->reminder.SetInterval(0);
            db->reminder.SetDate(Day(day++).toSecsSinceEpoch());
            db->reminder.SetTime(Day(1).toSecsSinceEpoch());
            db->reminder.SetDescription(text);
            ASSERT_TRUE(db->AddReminder());
        }
    },
    [](DiarySession& s) -> std::unique_ptr<CCustomDialog> {
        return std::make_unique<CQuillaDlgReminder>(s);
    },
    [](CCustomDialog& p) { return dynamic_cast<CQuillaDlgReminder&>(p).SelectedPosition(); },
    [](CCustomDialog& p, const QString& text) {
        p.Command(CQuillaDlgReminder::kDaily);
        p.Control<QLineEdit>(CQuillaDlgReminder::kDescription)->setText(text);
        p.Command(CQuillaDlgReminder::kAdd);
    },
    [](CCustomDialog& p) { p.Command(CQuillaDlgReminder::kDelete); },
    [](const std::string& index) {
        std::vector<ReminderRecord> table;
        Storage(index)->LoadReminders(table);
        QStringList texts;
        for (const ReminderRecord& r : table) {
            texts << QString::fromStdString(r.Description());
        }
        return texts;
    }};

const PageKind kPlanner{
    "Planner",
    CQuillaDlgPlanner::kModify,
    [](const std::string& index, const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            auto db = Storage(index);
            db->planned = PlannerRecord();
            db->planned.SetDate(Day(10).toSecsSinceEpoch()); // today
            db->planned.SetDescription(text);
            ASSERT_TRUE(db->AddPlanned());
        }
    },
    [](DiarySession& s) -> std::unique_ptr<CCustomDialog> {
        return std::make_unique<CQuillaDlgPlanner>(s);
    },
    [](CCustomDialog& p) { return dynamic_cast<CQuillaDlgPlanner&>(p).Target(); },
    [](CCustomDialog& p, const QString& text) {
        p.SetItemText(CQuillaDlgPlanner::kDescription, text);
        p.Command(CQuillaDlgPlanner::kAdd);
    },
    [](CCustomDialog& p) { p.Command(CQuillaDlgPlanner::kDelete); },
    [](const std::string& index) {
        std::vector<PlannerRecord> items;
        Storage(index)->LoadPlanned(items);
        QStringList texts;
        for (const PlannerRecord& r : items) {
            texts << QString::fromStdString(r.Description());
        }
        return texts;
    }};

class ModifyTarget : public RemindersFixture,
                     public ::testing::WithParamInterface<std::tuple<const PageKind*, Change>>
{
protected:
    void SetUp() override
    {
        RemindersFixture::SetUp();
        SettingsStore::WriteSettingInt(QStringLiteral("deleteReminder"), 0);
        SettingsStore::WriteSettingInt(QStringLiteral("deletePlanner"), 0);
    }
};

TEST_P(ModifyTarget, AfterTheTableChanged_ModifyIsOffAndWritesOverNothing)
{
    const auto [kind, change] = GetParam();
    kind->seed(indexPath, {"B", "D"});
    auto page = kind->make(session);
    page->show();
    CCustomListCtrl& list = ListOf(*page);

    QStringList expected;
    if (change == Change::OwnDelete) {
        // The deleted one was the one in the form.
        SelectRowOf(*page, list, QStringLiteral("B"));
        ASSERT_EQ(kind->target(*page), 0);
        kind->deleteSelected(*page);
        expected = {"D"};
    } else {
        SelectRowOf(*page, list, QStringLiteral("D"));
        ASSERT_EQ(kind->target(*page), 1);
        ASSERT_TRUE(page->Item(kind->modifyId)->isEnabled());
        if (change == Change::OwnAdd) {
            kind->add(*page, QStringLiteral("A"));
        } else {
            auto other = kind->make(session);
            other->show();
            kind->add(*other, QStringLiteral("A"));
            // Not told yet (that comes with the next turn of the event loop): a Modify now must
            // still find that the table is not the one its position was read from.
            page->SetItemText(kind->modifyId == CQuillaDlgReminder::kModify
                                  ? int(CQuillaDlgReminder::kDescription)
                                  : int(CQuillaDlgPlanner::kDescription),
                              QStringLiteral("X"));
            page->Command(kind->modifyId);
            QCoreApplication::processEvents();
        }
        expected = kind->table(indexPath); // A added where its table puts it, B and D as they were
        EXPECT_EQ(expected.size(), 3);
        EXPECT_TRUE(expected.contains("B") && expected.contains("D"));
    }

    EXPECT_EQ(kind->target(*page), -1);
    EXPECT_FALSE(page->Item(kind->modifyId)->isEnabled());
    EXPECT_EQ(list.GetRowCount(), expected.size()) << "the list was read again";
    MessageBox::ClearSeam();
    page->Command(kind->modifyId); // as if the click came all the same
    EXPECT_EQ(kind->table(indexPath), expected);
    EXPECT_EQ(MessageBox::Shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(RemindersAndPlanner, ModifyTarget,
                         ::testing::Combine(::testing::Values(&kReminders, &kPlanner),
                                            ::testing::Values(Change::OwnAdd, Change::OwnDelete,
                                                              Change::OtherWindow)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    ChangeName(std::get<1>(info.param));
                         });

} // namespace
