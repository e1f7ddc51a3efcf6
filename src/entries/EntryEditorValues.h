#pragma once

// The values of one run of the entry editor, shared by its three pages: the entry's record
// (date and time, description, parameters, body map, ratings and measurements) and its six
// texts, the diary type in front, and whether this is an edit of a stored entry.
//
// A text the user never changed stays exactly as it was stored, so an edit does not rewrite
// texts it did not touch (and pictures in them are kept).

#include "storage/EntryRecord.h"

#include <QString>
#include <array>
#include <cstdint>

class EntryEditorValues
{
public:
    EntryRecord record;
    std::array<QString, EntryRecord::kTextCount> texts;
    // The texts as they were when the editor opened.
    std::array<QString, EntryRecord::kTextCount> original;
    std::array<bool, EntryRecord::kTextCount> changed = {};
    int diaryType = 0;
    std::int32_t position = -1;    // index position of the edited entry; -1 for a new entry
    std::int64_t originalTime = 0; // the edited entry's point in time as stored

    bool IsEdit() const { return position >= 0; }
    bool AnyChanged() const
    {
        for (bool c : changed) {
            if (c) {
                return true;
            }
        }
        return false;
    }
};
