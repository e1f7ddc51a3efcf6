/*
 * Runs one import in two calls. Prepare reads the source with the SourceReader for the format,
 * inspects the diary, composes and date-sorts the entries and fills the preview. Run hands those
 * entries and the password kept by Prepare to DiaryAppender::Append. ready_ links the two, so Run
 * works only after a Prepare that returned Ready.
 */
#include "journalimport/JournalImport.h"

#include <algorithm>

namespace quilla::journalimport {

JournalImport::JournalImport(SourceFormat format, std::string source, std::string diaryIndex)
    : format_(format), source_(std::move(source)), diary_(std::move(diaryIndex))
{
}

JournalImport::Prepared JournalImport::Prepare(const std::string& passwordUtf8,
                                               ImportPreview& preview, std::string& error)
{
    // State is cleared first, so a failed Prepare leaves Run refusing rather than using entries
    // from an earlier call.
    ready_ = false;
    preview = ImportPreview{};
    entries_.clear();
    ImportBatch batch;
    SourceProblem problem;
    if (!SourceReader::For(format_)->Read(source_, batch, problem)) {
        error = "The source cannot be imported: " + problem.Text() + ". Nothing was imported.";
        return Prepared::SourceDamaged;
    }
    // The source is read before the diary, so a damaged source is reported even with a wrong
    // password.
    switch (diary_.Inspect(passwordUtf8, error)) {
    case DiaryAppender::Access::Ok:
        break;
    case DiaryAppender::Access::WrongPassword:
        return Prepared::WrongPassword;
    case DiaryAppender::Access::Refused:
        return Prepared::Refused;
    }
    // The password is kept only after the diary accepted it.
    password_ = passwordUtf8;
    for (const ImportedEntry& entry : batch.entries) {
        entries_.push_back(EntryComposer::Compose(entry));
    }
    // Date order, the source's order among equal moments: the preview and progress follow it.
    std::stable_sort(
        entries_.begin(), entries_.end(),
        [](const ComposedEntry& a, const ComposedEntry& b) { return a.when < b.when; });
    preview.entries = static_cast<int>(entries_.size());
    preview.diaryExists = diary_.Exists();
    preview.lost = batch.lost;
    preview.refused = batch.refused;
    refused_ = static_cast<int>(batch.refused.size());
    if (!entries_.empty()) {
        preview.first = entries_.front().when;
        preview.last = entries_.back().when;
    }
    for (const ComposedEntry& e : entries_) {
        // Taken after the sort, so the samples are the earliest five by moment.
        if (static_cast<int>(preview.samples.size()) < ImportPreview::kSamples) {
            preview.samples.push_back({e.when, e.description});
        }
        // Checked only against the diary's keys. Two equal entries inside the source both count
        // here, though Append skips the second.
        preview.alreadyInDiary += diary_.Contains(e) ? 1 : 0;
        preview.descriptionsShortened += e.descriptionAltered ? 1 : 0;
    }
    ready_ = true;
    return Prepared::Ready;
}

ImportOutcome JournalImport::Run(const DiaryAppender::Progress& progress)
{
    ImportOutcome outcome;
    outcome.refused = refused_;
    // With no Prepare the status stays at its default, Failed.
    if (!ready_) {
        outcome.error = "The import was not prepared.";
        return outcome;
    }
    switch (diary_.Append(entries_, password_, progress, outcome.added, outcome.skipped,
                          outcome.error)) {
    case DiaryAppender::Outcome::Written:
        outcome.status = ImportOutcome::Status::Done;
        break;
    case DiaryAppender::Outcome::Cancelled:
        outcome.status = ImportOutcome::Status::Cancelled;
        break;
    case DiaryAppender::Outcome::Failed:
        outcome.status = ImportOutcome::Status::Failed;
        break;
    }
    return outcome;
}

} // namespace quilla::journalimport
