#pragma once

// Reads a whole diary into a DiaryModel through a read-only storage object. What cannot be
// read is left out and named in the model's problems; everything else is still collected.

#include "quillactl/DiaryModel.h"

namespace quilla::ctl {

class DiaryCollector
{
public:
    explicit DiaryCollector(CDiaryDatabase& db) : db_(db) {}

    DiaryModel Collect(const std::string& diaryName);

    // Decodes the voice clip of every entry that has one into its voiceWav, or says in its
    // voiceProblem (and the model's problems) why it could not.
    void CollectVoice(DiaryModel& model);

    // Zeroes the password, its length and the reset questions and answers of a record.
    static void WipeSecrets(EntryRecord& record);

private:
    void CollectEntries(DiaryModel& model);
    // The texts of the entry read with ReadEntry(false), unprotected, with their damage.
    void ReadTexts(DiaryModel::Entry& entry);
    void CollectSettings(DiaryModel& model);
    template <typename Record>
    void CollectTable(DiaryModel& model, char letter, bool (CDiaryDatabase::*count)(),
                      std::int32_t CDiaryDatabase::*counted, std::int32_t CDiaryDatabase::*position,
                      bool (CDiaryDatabase::*read)(), bool (CDiaryDatabase::*next)(),
                      Record CDiaryDatabase::*buffer, std::vector<Record>& out);
    void NotePartialRecord(DiaryModel& model, char letter);

    CDiaryDatabase& db_;
};

} // namespace quilla::ctl
