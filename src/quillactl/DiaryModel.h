#pragma once

// The whole diary collected in memory, ready for any output format. It holds no secret:
// entry records come with their password and reset questions wiped.

#include "storage/CDiaryDatabase.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quilla::ctl {

struct DiaryModel
{
    struct Entry
    {
        int number = 0;     // position in the index, from 1
        EntryRecord record; // password, its length and the reset questions are zeroed
        bool textsRead = false;
        // Main text and the five diary-type texts (UTF-8, as stored: rich text).
        std::array<std::string, EntryRecord::kTextCount> texts;
        // Texts that do not read back as they were written, in quillactl check's words; they
        // are exported as they are. Each is also among the model's problems.
        std::vector<std::string> damage;
        // The voice clip as a PCM WAVE file, when the export asked for clips and it decoded.
        std::string voiceWav;
        // Where a document finds the clip: a file name relative to it, or a data: URI; empty
        // when the clip is not exported.
        std::string voiceLink;
        // Why a clip that was asked for is not exported; empty otherwise.
        std::string voiceProblem;
    };

    std::string name;
    std::vector<Entry> entries;
    std::vector<ReminderRecord> reminders;
    std::vector<PlannerRecord> plannedItems;
    std::vector<AddressRecord> contacts;
    std::vector<MedicationRecord> medications;
    std::vector<IngredientRecord> ingredients;
    std::vector<RecipeRecord> recipes;
    // The ingredient list of the recipe the cookbook is editing.
    std::vector<TempIngredientRecord> editedRecipeIngredients;
    DiaryConfig config;
    GraphConfig graph;
    ScratchPadTable scratchPads;

    // What could not be read, in plain words; empty for a sound diary.
    std::vector<std::string> problems;
};

} // namespace quilla::ctl
