/*
 * Checks a diary and adds composed entries to it through CDiaryDatabase. Inspect opens the diary
 * read-only to learn whether it exists, whether the password matches and which (moment, comparable
 * text) keys it holds, and Contains answers from those keys. Append copies the whole diary with
 * BackupMaker into a DiaryPlacement staging folder, writes the new entries into the copy, and only
 * then switches the copy in. Append reads exists_, so Inspect must run first.
 */
#include "journalimport/DiaryAppender.h"

#include "backup/BackupMaker.h"
#include "backup/DiaryPlacement.h"
#include "backup/DiarySet.h"
#include "storage/CDiaryDatabase.h"

#include <cstring>
#include <filesystem>

namespace quilla::journalimport {

namespace {

// Storage problems are collected for the message instead of shown.
class Collector : public StorageReporter
{
public:
    // Only the first report is kept and later ones are dropped; a report with a path reads "path:
    // text".
    void Report(const StorageReport& r) override
    {
        if (text.empty()) {
            text = r.path.empty() ? r.text : r.path + ": " + r.text;
        }
    }
    std::string text;
};

// The offset of the path's last three characters, given to CDiaryDatabase with the path: for
// "a.qli" it is 5 - 3 = 2.
std::uint16_t ExtensionOffset(const std::string& indexPath)
{
    return static_cast<std::uint16_t>(indexPath.size() - 3);
}

// Used only where no entry exists to test against. The password must be non-empty, storable, and
// no longer than kMaxPasswordChars UTF-16 units.
bool CheckPassword(const std::string& password, std::string& error)
{
    if (password.empty()) {
        error = "A password is needed for the diary's entries.";
        return false;
    }
    if (!CDiaryDatabase::PasswordStorable(password)) {
        error = "The password holds a character a diary cannot store; please choose another.";
        return false;
    }
    if (QString::fromStdString(password).size() > EntryRecord::kMaxPasswordChars) {
        error = "The password is longer than the 29 characters a diary keeps.";
        return false;
    }
    return true;
}

// Entries of the diary by date and text; false (reported) when one cannot be read.
bool LoadKeys(CDiaryDatabase& db, std::set<std::pair<std::int64_t, QString>>& keys)
{
    keys.clear();
    if (!db.EntryCount() || db.entry_count == 0) {
        return true;
    }
    // Each key pairs the entry's moment with its first text passed through
    // EntryComposer::Comparable, the same way imported entries are keyed, so they match only on
    // equal date and text.
    return db.ForEachEntry(true, [&] {
        keys.emplace(db.entry.DateTime(),
                     EntryComposer::Comparable(QString::fromStdString(db.EntryText(0))));
        return true;
    });
}

void ApplyMinimalTemplate(DiaryConfig& config)
{
    for (const auto group :
         {DiaryConfig::Fatigue, DiaryConfig::Dream, DiaryConfig::YesNo1, DiaryConfig::YesNo2}) {
        config.SetEnabled(group, false);
    }
}

} // namespace

DiaryAppender::DiaryAppender(std::string indexPath) : indexPath_(std::move(indexPath))
{
}

bool DiaryAppender::Contains(const ComposedEntry& entry) const
{
    // Answers only from the keys Inspect loaded, so it is false before Inspect and for a diary
    // without entries.
    return keys_.count({entry.when, entry.comparable}) > 0;
}

DiaryAppender::Access DiaryAppender::Inspect(const std::string& passwordUtf8, std::string& error)
{
    // Cleared first, so a refused Inspect keeps no keys from an earlier call.
    keys_.clear();
    quilla::backup::DiarySet set;
    if (!quilla::backup::DiarySet::Describe(indexPath_, set, error)) {
        return Access::Refused;
    }
    std::error_code ec;
    // Either the index file or the companion folder makes the diary count as existing; a failed
    // check counts as absent.
    exists_ = std::filesystem::exists(indexPath_, ec) ||
              std::filesystem::exists(set.CompanionFolder(), ec);
    if (!exists_) {
        return CheckPassword(passwordUtf8, error) ? Access::Ok : Access::Refused;
    }
    Collector collector;
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = &collector;
    CDiaryDatabase db(0, indexPath_, ExtensionOffset(indexPath_), options);
    if (!db.EntryCount()) {
        error = "The diary cannot be read: " + collector.text;
        return Access::Refused;
    }
    if (db.entry_count == 0) {
        return CheckPassword(passwordUtf8, error) ? Access::Ok : Access::Refused;
    }
    // The first entry is loaded before PasswordMatches tests the password.
    if (!db.FirstEntry(true)) {
        error = "The diary's first entry cannot be read: " + collector.text;
        return Access::Refused;
    }
    if (!db.PasswordMatches(passwordUtf8)) {
        error = "The password does not open this diary.";
        // JournalImport maps this to its own WrongPassword result, apart from other refusals.
        return Access::WrongPassword;
    }
    if (!LoadKeys(db, keys_)) {
        error = "The diary's entries cannot all be read: " + collector.text;
        return Access::Refused;
    }
    return Access::Ok;
}

DiaryAppender::Outcome DiaryAppender::Append(const std::vector<ComposedEntry>& entries,
                                             const std::string& passwordUtf8,
                                             const Progress& progress, int& added, int& skipped,
                                             std::string& error)
{
    // Counts are reset on every failure or cancel, so they are non-zero only after a successful
    // switch.
    added = skipped = 0;
    auto& fs = quilla::storage::FileSystem::Default();
    quilla::backup::DiarySet diary;
    if (!quilla::backup::DiarySet::Describe(indexPath_, diary, error)) {
        return Outcome::Failed;
    }
    quilla::backup::DiaryPlacement place(fs, diary.Parent(), diary.Name());
    quilla::backup::BackupManifest unused;
    std::string failed;
    quilla::backup::BackupMaker copier(fs, fs);
    // Either step failing abandons the staging folder, and the diary itself is untouched.
    if (!place.Prepare(error) ||
        !copier.Stage(diary, place.StagingFolder(), false, unused, failed, error)) {
        place.Abandon();
        error = "The diary could not be copied for the import (" +
                quilla::backup::BackupMaker::FailureText(failed, error) +
                "). Nothing was imported.";
        return Outcome::Failed;
    }
    const std::string staged =
        quilla::backup::JoinPath(place.StagingFolder(), diary.Name() + ".qli");
    // Every write failure abandons the copy.
    auto fail = [&](const std::string& why) {
        place.Abandon();
        error = "The import could not be written (" + why + "). Your diary has not been changed.";
        added = skipped = 0;
        return Outcome::Failed;
    };
    // The inner block ends db's lifetime before the last progress call and Switch.
    Collector collector;
    {
        DiaryOptions options;
        options.reporter = &collector;
        CDiaryDatabase db(0, staged, ExtensionOffset(staged), options);
        if (!db.EntryCount()) {
            return fail(collector.text);
        }
        const bool fresh = !exists_;
        if (!db.ReadConfig()) {
            return fail(collector.text);
        }
        if (fresh) {
            ApplyMinimalTemplate(db.config);
            if (!db.WriteConfig()) {
                return fail(collector.text);
            }
        }
        EntryRecord head; // password, version and reset questions of every new entry
        std::set<Key> keys;
        // Keys are read again from the copy rather than taken from Inspect. The head comes from
        // the first entry.
        if (db.entry_count > 0) {
            if (!db.FirstEntry(true) || !db.PasswordMatches(passwordUtf8)) {
                return fail(collector.text.empty() ? "the password does not open the diary"
                                                   : collector.text);
            }
            head = db.entry;
            if (!LoadKeys(db, keys)) {
                return fail(collector.text);
            }
        } else {
            std::string why;
            if (!CheckPassword(passwordUtf8, why)) {
                return fail(why);
            }
            // A diary without entries gets a default record that carries only the given password.
            head.SetPassword(passwordUtf8);
        }
        const int total = static_cast<int>(entries.size());
        for (int i = 0; i < total; ++i) {
            // Asked before each entry; false abandons the copy and reports nothing added.
            if (progress && !progress(i, total)) {
                place.Abandon();
                added = skipped = 0;
                return Outcome::Cancelled;
            }
            const ComposedEntry& e = entries[static_cast<std::size_t>(i)];
            // The set also holds keys added in this loop, so the second of two batch entries with
            // equal moment and text is skipped too.
            if (!keys.emplace(e.when, e.comparable).second) {
                ++skipped;
                continue;
            }
            db.ClearEntry();
            // Each new entry starts with head's first 224 bytes, and its date, description and
            // text are then set on it.
            std::memcpy(db.entry.data(), head.data(), 224);
            db.entry.SetDateTime(e.when);
            db.entry.SetDescription(e.description);
            db.SetEntryText(0, e.rtf);
            if (!db.AddEntry()) {
                return fail(collector.text);
            }
            ++added;
        }
        if (added > 0 && !db.SortEntries()) {
            return fail(collector.text);
        }
    }
    // A last call with (total, total) can still cancel before the copy replaces the diary.
    if (progress && !progress(static_cast<int>(entries.size()), static_cast<int>(entries.size()))) {
        place.Abandon();
        added = skipped = 0;
        return Outcome::Cancelled;
    }
    if (!place.Switch(failed, error)) {
        const std::string why = quilla::backup::BackupMaker::FailureText(failed, error);
        return fail(why);
    }
    return Outcome::Written;
}

} // namespace quilla::journalimport
