#pragma once

// The files of a diary as the session counts their changes, each named by the letter the
// storage gives its file ('i' the index of the entries, 'r' the reminders, ...). A change of a
// file is a change of its table: a window that lists the table reads it again.

enum class DiaryTable : char {
    Entries = 'i',    // the index of the entries (every add, delete and sort)
    EntryTexts = 'd', // the texts of the entries
    Voice = 'v',      // the voice clips
    Reminders = 'r',
    Planner = 'p',
    Contacts = 'a',
    Recipes = 'k',
    Ingredients = 'n',
    RecipeIngredients = 'x', // the ingredients of the recipe being composed
    Medication = 'm',
    Config = 'c',
    GraphConfig = 'g',
    ScratchPads = 't',
};
