#pragma once

// Every file of a diary with what it holds and how it is laid out.

#include "storage/CDiaryDatabase.h"

#include <array>
#include <cstddef>
#include <string>

namespace quilla::ctl {

struct DiaryFileKind
{
    enum Layout { Records, Stream, Single, PadText };
    char letter;       // companion letter; '\0' for the index file
    const char* label; // in plain words, for messages
    Layout layout;
    std::size_t recordSize; // records and single-record files
};

inline constexpr std::array<DiaryFileKind, 18> kDiaryFiles = {{
    {'\0', "entries", DiaryFileKind::Records, EntryRecord::kSize},
    {'d', "entry texts", DiaryFileKind::Stream, 0},
    {'v', "voice clips", DiaryFileKind::Stream, 0},
    {'r', "reminders", DiaryFileKind::Records, ReminderRecord::kSize},
    {'p', "planned items", DiaryFileKind::Records, PlannerRecord::kSize},
    {'a', "contacts", DiaryFileKind::Records, AddressRecord::kSize},
    {'k', "recipes", DiaryFileKind::Records, RecipeRecord::kSize},
    {'n', "ingredients", DiaryFileKind::Records, IngredientRecord::kSize},
    {'x', "recipe ingredients", DiaryFileKind::Records, TempIngredientRecord::kSize},
    {'m', "medication", DiaryFileKind::Records, MedicationRecord::kSize},
    {'c', "configuration", DiaryFileKind::Single, DiaryConfig::kSize},
    {'g', "graph settings", DiaryFileKind::Single, GraphConfig::kSize},
    {'t', "scratch pad table", DiaryFileKind::Single, ScratchPadTable::kSize},
    {'0', "scratch pad 0", DiaryFileKind::PadText, 0},
    {'1', "scratch pad 1", DiaryFileKind::PadText, 0},
    {'2', "scratch pad 2", DiaryFileKind::PadText, 0},
    {'3', "scratch pad 3", DiaryFileKind::PadText, 0},
    {'4', "scratch pad 4", DiaryFileKind::PadText, 0},
}};

inline std::string PathOf(const CDiaryDatabase& db, const DiaryFileKind& kind)
{
    if (kind.letter == 'd') {
        return db.EntryTextPath(); // the texts that belong to the index, also mid-switch
    }
    return kind.letter == '\0' ? db.IndexPath() : db.CompanionPath(kind.letter);
}

// The file as the user sees it beside the diary: "Travel.qli", "Travel/Travel.qld".
inline std::string ShortPathOf(const CDiaryDatabase& db, const DiaryFileKind& kind)
{
    if (kind.letter == '\0') {
        const std::size_t slash = db.IndexPath().find_last_of('/');
        return slash == std::string::npos ? db.IndexPath() : db.IndexPath().substr(slash + 1);
    }
    const std::string& folder = db.DiaryFolder();
    const std::size_t slash = folder.find_last_of('/');
    const std::string folderName = slash == std::string::npos ? folder : folder.substr(slash + 1);
    return folderName + "/" + db.CompanionShortName(kind.letter);
}

inline const DiaryFileKind& KindOf(char letter)
{
    for (const DiaryFileKind& k : kDiaryFiles) {
        if (k.letter == letter) {
            return k;
        }
    }
    return kDiaryFiles[0];
}

} // namespace quilla::ctl
