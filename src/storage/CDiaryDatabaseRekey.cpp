// Rewrites of the text file together with the index: password change and compaction.
// Both build a new text file and a new index beside the old ones and replace the pair only when
// every entry was read and everything was written; otherwise the diary stays as it was.

#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"
#include "storage/DiaryAccessLock.h"
#include "storage/EntryTextCheck.h"
#include "storage/FileSystem.h"
#include "storage/OpenFile.h"
#include "storage/PairSwitch.h"
#include "storage/TableKind.h"
#include "storage/TempFile.h"
#include "storage/TextProtection.h"

#include <cstring>
#include <limits>

using namespace quilla::storage;

namespace {

constexpr std::size_t kEntrySize = EntryRecord::kSize;
constexpr std::uint64_t kMaxTextFile = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kFlushAt = 4 << 20;

// Collects text bytes and hands them to the temporary file in large writes.
class TextSink
{
public:
    explicit TextSink(TempFile& file) : file_(file) {}
    std::uint64_t Length() const { return file_.Length() + pending_.size(); }
    bool Append(const std::string& bytes, std::string& error)
    {
        pending_ += bytes;
        return pending_.size() < kFlushAt || Flush(error);
    }
    bool Flush(std::string& error)
    {
        const bool ok = file_.Append(pending_.data(), pending_.size(), error);
        pending_.clear();
        return ok;
    }

private:
    TempFile& file_;
    std::string pending_;
};

} // namespace

bool CDiaryDatabase::PasswordMatches(std::string_view typedUtf8) const
{
    // A character the diary cannot store never matches: it is not the "?" stored in its place.
    std::string typed;
    return Cp1252FromUtf8Exact(typedUtf8, typed) && entry.PasswordBytes() == typed;
}

bool CDiaryDatabase::PasswordStorable(std::string_view utf8)
{
    std::string bytes;
    return Cp1252FromUtf8Exact(utf8, bytes);
}

bool CDiaryDatabase::RecoveryAnswersMatch(const std::array<std::string, 3>& typedAnswersUtf8) const
{
    int taking = 0;
    for (int i = 0; i < EntryRecord::kQuestionCount; ++i) {
        if (entry.QuestionBytes(i).empty() || entry.AnswerBytes(i).empty()) {
            continue;
        }
        ++taking;
        std::string typed;
        if (!Cp1252FromUtf8Exact(typedAnswersUtf8[static_cast<std::size_t>(i)], typed) ||
            entry.AnswerBytes(i) != typed) {
            return false;
        }
    }
    return taking > 0;
}

bool CDiaryDatabase::RewriteTextFile(
    const char* refusal, const TextRewrite& rewrite, CompactionResult& result,
    const std::function<void(std::int32_t, std::int32_t)>& progress)
{
    const std::string textPath = CompanionPath('d');
    Files(); // a switch cut short earlier is dealt with first, leftovers included
    const PairRewriteScope running;
    const DiaryAccessLock changing(base_path_, DiaryAccessLock::Mode::Exclusive);
    if (options_.readOnly) {
        ReportFileError(textPath, "The diary is open for reading only.");
        return false;
    }
    std::vector<std::uint8_t> records;
    if (!LoadTable(kEntryIndexTable, records, entry_count)) {
        return false;
    }
    OpenFile text(Files(), textPath, false);
    std::string error;
    if (!text.Open(error)) {
        ReportFileError(textPath, error);
        return false;
    }
    result = CompactionResult{entry_count, text.Size(), text.Size()};
    if (entry_count == 0) {
        return true;
    }
    TempFile newText(Files(), textPath, "QLD");
    TempFile newIndex(Files(), index_path_, "QLT");
    if (!newText.Create(error)) {
        ReportFileError(textPath, error);
        return false;
    }
    if (!newIndex.Create(error)) {
        ReportFileError(index_path_, error);
        return false;
    }
    TextSink sink(newText);
    WindowedReader reader(text);
    EntryRecord record;
    std::array<std::string, EntryRecord::kTextCount> texts;
    for (std::int32_t pos = 0; pos < entry_count; ++pos) {
        std::memcpy(record.data(), records.data() + static_cast<std::size_t>(pos) * kEntrySize,
                    kEntrySize);
        if (record.Version() != EntryRecord::kFormatVersion) {
            ReportWarning(WrongVersionMessage());
            return false;
        }
        if (!EntryTextsReadable(record, text.Size())) {
            ReportFileError(textPath, "The texts of entry " + std::to_string(pos + 1) +
                                          " lie outside the file; " + refusal);
            return false;
        }
        for (int i = 0; i < EntryRecord::kTextCount; ++i) {
            std::string& t = texts[static_cast<std::size_t>(i)];
            t.clear();
            if (record.TextLength(i) != 0 &&
                !reader.Read(record.TextOffset(i), record.TextLength(i), t, error)) {
                ReportFileError(textPath, error);
                return false;
            }
        }
        if (rewrite) {
            if (const std::string refused = rewrite(pos, record, texts); !refused.empty()) {
                ReportWarning(refused);
                return false;
            }
        }
        for (int i = 0; i < EntryRecord::kTextCount; ++i) {
            const std::string& t = texts[static_cast<std::size_t>(i)];
            if (sink.Length() + t.size() > kMaxTextFile) {
                ReportFileError(textPath, "The diary's text file cannot grow beyond 4 GB.");
                return false;
            }
            // Lengths stay; offsets follow the new file. An empty text points at the end so far.
            record.SetTextOffset(i, static_cast<std::uint32_t>(sink.Length()));
            if (!sink.Append(t, error)) {
                ReportFileError(textPath, error);
                return false;
            }
        }
        std::memcpy(records.data() + static_cast<std::size_t>(pos) * kEntrySize, record.data(),
                    kEntrySize);
        if (progress) {
            progress(pos + 1, entry_count);
        }
    }
    std::string failedPath = textPath;
    bool ok = sink.Flush(error) && newText.Finish(error);
    if (ok) {
        failedPath = index_path_;
        ok = newIndex.Append(records.data(), records.size(), error) && newIndex.Finish(error);
    }
    std::string closeError;
    text.Close(closeError);
    if (!ok || !CommitPair(Files(), Pair(), newText, newIndex, failedPath, error)) {
        ReportFileError(failedPath, error);
        return false;
    }
    result.sizeAfter = newText.Length();
    text_length = result.sizeAfter;
    Changed('d');
    Changed('i');
    return true;
}

bool CDiaryDatabase::ChangePassword(std::string_view newPasswordUtf8)
{
    if (!PasswordStorable(newPasswordUtf8)) {
        // Stored with "?" in place of some characters, the password could never be typed again.
        ReportWarning("The new password holds characters that a diary cannot store; the password "
                      "was not changed.");
        return false;
    }
    EntryRecord fresh;
    fresh.SetPassword(newPasswordUtf8);
    const std::string newPassword = fresh.PasswordBytes();
    const std::uint8_t newKey = TextKey(newPassword);
    const std::int32_t remembered = current_index;
    CompactionResult ignored;
    const bool ok = RewriteTextFile(
        "the password was not changed.",
        [&](std::int32_t position, EntryRecord& record,
            std::array<std::string, EntryRecord::kTextCount>& texts) -> std::string {
            // Only the password field changes; the reset questions keep their stored bytes.
            EntryRecord clear = record;
            ScrambleRecord(clear);
            // A text that does not read back with the entry's own password is damaged, or the
            // password in the record is: re-protected under the new key, it could never be
            // read again.
            const std::string damage = DescribeEntryDamage(*this, position, clear, texts);
            if (!damage.empty()) {
                return "The diary is damaged: " + damage +
                       ". Re-protecting it under a new password would make the damage "
                       "permanent, so the password was not changed.";
            }
            const std::uint8_t oldKey = TextKey(clear.PasswordBytes());
            for (std::string& t : texts) {
                UnprotectText(oldKey, t);
            }
            std::memset(record.data() + EntryRecord::kPassword.offset, 0,
                        EntryRecord::kPassword.size);
            std::memcpy(record.data() + EntryRecord::kPassword.offset, newPassword.data(),
                        newPassword.size());
            record.Set(EntryRecord::kPasswordLength,
                       static_cast<std::uint32_t>(newPassword.size()));
            ScrambleBytes(record.data() + EntryRecord::kPassword.offset, newPassword.size(),
                          kPasswordMask);
            for (std::string& t : texts) {
                ProtectText(newKey, t);
            }
            return {};
        },
        ignored, {});
    current_index = remembered;
    return ok;
}

bool CDiaryDatabase::CompactTextFile(
    CompactionResult& result, const std::function<void(std::int32_t, std::int32_t)>& progress)
{
    // Texts move as stored: no password is needed.
    return RewriteTextFile("nothing was compacted.", {}, result, progress);
}
