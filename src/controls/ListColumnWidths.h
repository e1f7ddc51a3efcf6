#pragma once

// Column widths of the program's lists in the settings: the width of column i of a list with
// key K is the value named K + " %02d" filled with i ("recordsList 00", "recordsList 01", ...).
// A window reads them when it creates its list and writes them back when it goes away.

#include <QString>
#include <array>
#include <span>

class CCustomListCtrl;

class ListColumnWidths
{
public:
    // The keys of the program's lists and their owners.
    static constexpr const char* kRecordsList = "recordsList";               // entries list
    static constexpr const char* kPlannerInDiaryList = "plannerInDiaryList"; // entry editor
    static constexpr const char* kListViewParams = "listViewParams";         // entry viewer
    static constexpr const char* kMedicationList = "medicationList";         // entry viewer
    static constexpr const char* kGraphRecordsList = "graphRecordsList";     // graph page
    static constexpr const char* kRemindersList = "remindersList";           // reminders
    static constexpr const char* kPlannerList = "plannerList";               // planner
    static constexpr const char* kAddressList = "addressList";               // contacts
    static constexpr const char* kIngredientsInRecipeList = "ingredientsInRecipeList"; // cookbook
    static constexpr const char* kIngredientsList = "ingredientsList";                 // cookbook
    static constexpr const char* kDailyList = "dailyList"; // daily calories
    static constexpr std::array<const char*, 11> kKeys = {
        kRecordsList,     kPlannerInDiaryList, kListViewParams,
        kMedicationList,  kGraphRecordsList,   kRemindersList,
        kPlannerList,     kAddressList,        kIngredientsInRecipeList,
        kIngredientsList, kDailyList};

    // The settings name of one column's width: ("plannerList", 0) gives "plannerList 00".
    static QString Name(const QString& key, int column);
    // Sets every column's width from the settings; a column without a default in defaults
    // keeps its current width as default. A negative stored width counts as 0.
    static void Restore(CCustomListCtrl& list, const QString& key, std::span<const int> defaults);
    static void Save(const CCustomListCtrl& list, const QString& key);
};
