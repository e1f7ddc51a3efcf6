/*
 * Exercises the diary's companion tables (reminders, planner items, contacts, ingredients,
 * recipes, medications and the temporary recipe ingredient list) through CDiaryDatabase's add,
 * sort, mark, purge and delete calls. Each test opens a fresh database from the DiaryTest fixture,
 * fills the table's shared record buffer and adds it. It then reads the table back by setting the
 * table's index field to 0 and calling Read, then Next until it returns false. Reminders and Names
 * wrap that read loop, so each expectation is the ordered list of descriptions or names left in
 * the file. Some tests also check that the companion file named by CompanionPath with a letter is
 * gone after its last record is removed, and exists again after a purge or count.
 */
#include "DiaryFixture.h"

class TablesTest : public DiaryTest
{
protected:
    // Clears the shared reminder buffer first so no field of the previously added reminder carries
    // into this one. The ASSERT_TRUE in this void helper returns only from the helper, not from
    // the calling test.
    void AddReminder(CDiaryDatabase& db, std::uint8_t interval, std::int64_t date, std::int64_t time,
                     std::uint8_t weekday, const std::string& text)
    {
        db.reminder.Clear();
        db.reminder.SetInterval(interval);
        db.reminder.SetDate(date);
        db.reminder.SetTime(time);
        db.reminder.SetWeekday(weekday);
        db.reminder.SetDescription(text);
        ASSERT_TRUE(db.AddReminder());
    }
    // Rewinds reminder_index to 0 so the read starts at the first stored reminder wherever earlier
    // calls left the cursor. Descriptions are collected in file order until NextReminder returns
    // false; if the first read fails the result is empty.
    std::vector<std::string> Reminders(CDiaryDatabase& db)
    {
        std::vector<std::string> out;
        db.reminder_index = 0;
        for (bool ok = db.ReadReminder(); ok; ok = db.NextReminder()) {
            out.push_back(db.reminder.Description());
        }
        return out;
    }
    // The same read loop for the other tables. index is taken by reference so the helper can
    // rewind the table's own index field, and the three callables read the current record,
    // advance, and take the name from the record buffer.
    template <typename Read, typename Next, typename Name>
    std::vector<std::string> Names(std::int32_t& index, Read read, Next next, Name name)
    {
        std::vector<std::string> out;
        index = 0;
        for (bool ok = read(); ok; ok = next()) {
            out.push_back(name());
        }
        return out;
    }
};

// The expected list pins down the sort: interval 3 comes first, then 2, 1 and 0. Weekly reminders
// go by weekday, 0 before 3, and the two weekday-3 reminders keep the order they were added in.
TEST_F(TablesTest, RemindersSortDailyWeeklyMonthlyYearly)
{
    auto db = Open();
    AddReminder(*db, 0, 2000, 0, 0, "yearly late");
    AddReminder(*db, 3, 0, 500, 0, "daily");
    AddReminder(*db, 2, 0, 0, 3, "weekly wed");
    AddReminder(*db, 0, 1000, 0, 0, "yearly early year"); // earlier stored date wins
    AddReminder(*db, 2, 0, 0, 0, "weekly sun");
    AddReminder(*db, 1, 7, 0, 0, "monthly");
    AddReminder(*db, 2, 0, 0, 3, "weekly wed 2");
    ASSERT_TRUE(db->SortReminderTable());
    EXPECT_EQ(Reminders(*db), (std::vector<std::string>{"daily", "weekly sun", "weekly wed", "weekly wed 2",
                                                        "monthly", "yearly early year", "yearly late"}));
}

// Interval 250 counts as a deletion mark and the sort drops that reminder. Interval 9, outside the
// four kinds above, is kept and placed after the daily one.
TEST_F(TablesTest, SortDropsMarkedRemindersAndKeepsDamagedOnes)
{
    auto db = Open();
    AddReminder(*db, 250, 0, 0, 0, "marked");
    AddReminder(*db, 9, 0, 0, 0, "damaged");
    AddReminder(*db, 3, 0, 0, 0, "daily");
    ASSERT_TRUE(db->SortReminderTable());
    EXPECT_EQ(Reminders(*db), (std::vector<std::string>{"daily", "damaged"}));
}

TEST_F(TablesTest, MarkingAndPurgingReminders)
{
    auto db = Open();
    AddReminder(*db, 3, 0, 0, 0, "only");
    // Marking the only reminder removes the 'r' companion file outright. The purge that follows
    // recreates it with zero bytes.
    ASSERT_TRUE(db->MarkReminderDeleted(0));
    EXPECT_FALSE(FileExists(db->CompanionPath('r')));
    ASSERT_TRUE(db->PurgeReminders());
    EXPECT_TRUE(FileExists(db->CompanionPath('r')));
    EXPECT_EQ(db->ReminderFileSize(), 0u);

    for (const char* d : {"r0", "r1", "r2"}) {
        AddReminder(*db, 3, 0, 0, 0, d);
    }
    // Marking the middle reminder does not change reminder_count, which stays 3. Only
    // PurgeReminders removes it, leaving r0 and r2 in their original order.
    ASSERT_TRUE(db->MarkReminderDeleted(1));
    EXPECT_EQ(db->reminder_count, 3);
    ASSERT_TRUE(db->PurgeReminders());
    EXPECT_EQ(Reminders(*db), (std::vector<std::string>{"r0", "r2"}));
}

TEST_F(TablesTest, WritingAPlannedItemThenPurgingKeepsIt)
{
    auto db = Open();
    db->planned.SetDescription("Dentist");
    ASSERT_TRUE(db->AddPlanned());
    // planned_write is a separate buffer from planned. WritePlanned(0) stores it over record 0,
    // and the Done flag must still be there after the purge rewrites the file.
    db->planned_write = db->planned;
    db->planned_write.SetDone(true);
    ASSERT_TRUE(db->WritePlanned(0));
    ASSERT_TRUE(db->PurgePlanned());
    db->planner_index = 0;
    ASSERT_TRUE(db->ReadPlanned());
    EXPECT_TRUE(db->planned.Done());
    EXPECT_EQ(db->planner_count, 1);
    // Deleting the only planner item removes the 'p' file.
    ASSERT_TRUE(db->MarkPlannedDeleted(0));
    EXPECT_FALSE(FileExists(db->CompanionPath('p')));
}

// "Alpha" and "alpha" compare equal when case is ignored, so they appear in the order they were
// added. Both still come before "beta", which was added first.
TEST_F(TablesTest, ContactsSortCaseInsensitivelyAndKeepTiesInFileOrder)
{
    auto db = Open();
    for (const char* n : {"beta", "Alpha", "alpha"}) {
        db->address.Clear();
        db->address.SetName(n);
        ASSERT_TRUE(db->AddAddress());
    }
    ASSERT_TRUE(db->SortAddresses());
    EXPECT_EQ(Names(db->address_index, [&] { return db->ReadAddress(); }, [&] { return db->NextAddress(); },
                    [&] { return db->address.Name(); }),
              (std::vector<std::string>{"Alpha", "alpha", "beta"}));
}

// Index 2 is "Bob", counting from 0. The purge removes Bob and also the contact whose name reads
// like the deletion marker, leaving only Ann and Cid.
TEST_F(TablesTest, PurgeDropsMarkedContactsIncludingOneNamedLikeTheMarker)
{
    auto db = Open();
    for (const char* n : {"Ann", "QL::this should be deleted", "Bob", "Cid"}) {
        db->address.Clear();
        db->address.SetName(n);
        ASSERT_TRUE(db->AddAddress());
    }
    ASSERT_TRUE(db->MarkAddressDeleted(2));
    ASSERT_TRUE(db->PurgeAddresses());
    EXPECT_EQ(Names(db->address_index, [&] { return db->ReadAddress(); }, [&] { return db->NextAddress(); },
                    [&] { return db->address.Name(); }),
              (std::vector<std::string>{"Ann", "Cid"}));
}

// 34 name characters and 399 miscellaneous characters are the longest lengths this test stores.
// The buffer is cleared before reading back, so the compared values can only come from the file.
TEST_F(TablesTest, LongestContactFieldsSurvive)
{
    auto db = Open();
    db->address.Clear();
    db->address.SetName(std::string(34, 'n'));
    db->address.SetText(AddressRecord::kMiscellaneous, std::string(399, 'm'));
    ASSERT_TRUE(db->AddAddress());
    db->address.Clear();
    db->address_index = 0;
    ASSERT_TRUE(db->ReadAddress());
    EXPECT_EQ(db->address.Name(), std::string(34, 'n'));
    EXPECT_EQ(db->address.Text(AddressRecord::kMiscellaneous), std::string(399, 'm'));
    ASSERT_TRUE(db->MarkAddressDeleted(0));
    EXPECT_FALSE(FileExists(db->CompanionPath('a')));
}

// Plain byte order would put "Banana" and "Cherry" before "apple". The expected order shows the
// name comparison ignores case.
TEST_F(TablesTest, IngredientsSortByNameIgnoringCase)
{
    auto db = Open();
    for (const char* n : {"Banana", "apple", "Cherry"}) {
        db->ingredient.Clear();
        db->ingredient.SetName(n);
        ASSERT_TRUE(db->AddIngredient());
    }
    ASSERT_TRUE(db->SortIngredients());
    EXPECT_EQ(Names(db->ingredients_index, [&] { return db->ReadIngredient(); },
                    [&] { return db->NextIngredient(); }, [&] { return db->ingredient.Name(); }),
              (std::vector<std::string>{"apple", "Banana", "Cherry"}));
}

// Fills the recipe completely: 30 ingredients, each with its own name and amount, plus a
// 2047-character method. Comparing the raw bytes after a fresh read shows the whole record
// survives the round trip.
TEST_F(TablesTest, FullRecipeSurvivesAndTheOnlyRecipeCanBeDeleted)
{
    auto db = Open();
    db->recipe.Clear();
    db->recipe.SetName("Stew");
    db->recipe.Set(RecipeRecord::kIngredientCount, 30);
    for (int i = 0; i < 30; ++i) {
        TempIngredientRecord t;
        t.SetName("ingredient " + std::to_string(i));
        t.Set(TempIngredientRecord::kAmount, static_cast<float>(i));
        db->recipe.SetIngredient(i, t);
    }
    db->recipe.SetText(RecipeRecord::kMethod, std::string(2047, 'm'));
    ASSERT_TRUE(db->AddRecipe());
    const RecipeRecord stored = db->recipe;
    db->recipe.Clear();
    db->cooking_index = 0;
    ASSERT_TRUE(db->ReadRecipe());
    EXPECT_EQ(db->recipe.bytes, stored.bytes);
    EXPECT_EQ(db->recipe.Ingredient(29).Name(), "ingredient 29");
    EXPECT_EQ(db->recipe.Text(RecipeRecord::kMethod).size(), 2047u);

    // Deleting the only recipe removes the 'k' file. RecipeCount then succeeds on the missing
    // file, reports 0 and leaves the file in place again.
    ASSERT_TRUE(db->DeleteRecipe(0));
    EXPECT_FALSE(FileExists(db->CompanionPath('k')));
    ASSERT_TRUE(db->RecipeCount());
    EXPECT_EQ(db->cooking_count, 0);
    EXPECT_TRUE(FileExists(db->CompanionPath('k')));
}

TEST_F(TablesTest, DeletingTheFirstMedicationMovesTheOthersUp)
{
    auto db = Open();
    for (const char* n : {"m0", "m1", "m2"}) {
        db->medication.Clear();
        db->medication.SetName(n);
        ASSERT_TRUE(db->AddMedication());
    }
    // After deleting record 0, medication_index stays at 0 and m1 and m2 move up to become records
    // 0 and 1.
    ASSERT_TRUE(db->DeleteMedication(0));
    EXPECT_EQ(db->medication_index, 0);
    EXPECT_EQ(Names(db->medication_index, [&] { return db->ReadMedication(); },
                    [&] { return db->NextMedication(); }, [&] { return db->medication.Name(); }),
              (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(TablesTest, RecipeIngredientListKeepsItsOrder)
{
    auto db = Open();
    for (const char* n : {"b", "a", "c"}) {
        db->temp_ingredient.Clear();
        db->temp_ingredient.SetName(n);
        ASSERT_TRUE(db->AddTempIngredient());
    }
    // The temporary list is never sorted: from b, a, c, deleting index 1 removes "a" and leaves b
    // and c in the order they were added.
    ASSERT_TRUE(db->DeleteTempIngredient(1));
    EXPECT_EQ(Names(db->ingredients_temp_index, [&] { return db->ReadTempIngredient(); },
                    [&] { return db->NextTempIngredient(); }, [&] { return db->temp_ingredient.Name(); }),
              (std::vector<std::string>{"b", "c"}));
}
