/*
 * Reads a diary's first entry without changing anything and sorts the diary into no entries,
 * unreadable or ok. This lets the password windows tell a diary with no password yet from one that
 * cannot be read. Read opens a read-only CDiaryDatabase, checks the entry count and file size,
 * fetches the first entry as stored, and keeps a copy of its record with any damage the storage
 * describes. The other helpers work only on that returned record: comparing a typed password,
 * listing the reset questions, checking that a reset is possible, and giving the message texts.
 */
#include "shell/dialogs/FirstEntryProbe.h"

#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"
#include "storage/Cp1252.h"
#include "storage/EntryTextCheck.h"
#include "storage/TextProtection.h"

FirstEntryProbe::Result FirstEntryProbe::Read(const QString& indexPath, std::uint16_t extLoc,
                                              StorageReporter* reporter)
{
    // Result starts as Unreadable. So the empty path, a failed count and a failed first read all
    // return Unreadable without setting the state themselves.
    Result result;
    if (indexPath.isEmpty()) {
        return result;
    }
    DiaryOptions options;
    options.readOnly = true;
    options.reporter = reporter;
    CDiaryDatabase db(0, indexPath.toStdString(), extLoc, options);
    if (!db.EntryCount()) {
        return result;
    }
    if (db.entry_count == 0) {
        // A few bytes that do not make a whole record are a damaged entry, not no entry.
        result.state = db.EntryFileSize() == 0 ? State::NoEntries : State::Unreadable;
        return result;
    }
    // Read as stored: the texts are judged as the storage holds them, with the first entry's
    // own password.
    if (!db.FirstEntry(false)) {
        return result;
    }
    result.state = State::Ok;
    // The record is copied out before ClearEntry below empties the database's own entry. The copy
    // then goes through ScrambleRecord before the damage check.
    result.record = db.entry;
    quilla::storage::ScrambleRecord(result.record);
    result.damage = QString::fromStdString(
        quilla::storage::DescribeEntryDamage(db, 0, result.record, db.entry_text));
    db.ClearEntry();
    return result;
}

FirstEntryProbe::Result FirstEntryProbe::Read(const DiarySession& session,
                                              StorageReporter* reporter)
{
    return Read(session.Path(), session.ExtLoc(), reporter);
}

bool FirstEntryProbe::PasswordMatches(const EntryRecord& record, const QString& typed)
{
    // A character a diary cannot store never matches the "?" that stands in its place.
    std::string bytes;
    return quilla::storage::Cp1252FromUtf8Exact(typed.toStdString(), bytes) &&
           record.PasswordBytes() == bytes;
}

std::array<QString, 3> FirstEntryProbe::Questions(const EntryRecord& record)
{
    std::array<QString, 3> questions;
    // Each slot gets record.Question(i). A slot with no stored question gets whatever that call
    // returns for it.
    for (int i = 0; i < EntryRecord::kQuestionCount; ++i) {
        questions[static_cast<std::size_t>(i)] = QString::fromStdString(record.Question(i));
    }
    return questions;
}

bool FirstEntryProbe::HasResetQuestion(const EntryRecord& record)
{
    for (int i = 0; i < EntryRecord::kQuestionCount; ++i) {
        // Only a complete pair counts. A question with an empty answer is skipped, so for example
        // question 0 without an answer plus a full question 2 still gives true.
        if (!record.QuestionBytes(i).empty() && !record.AnswerBytes(i).empty()) {
            return true;
        }
    }
    return false;
}

QString FirstEntryProbe::DamagedMessage(const QString& damage)
{
    // The damage description is placed between the two blank lines of the message.
    return QStringLiteral("This diary is damaged, so its password can be neither checked nor "
                          "reset:\n\n%1\n\nNothing in the diary was changed: protecting its "
                          "texts with a new password would make the damage permanent. Restore "
                          "the diary from a backup, or run \"quillactl check\" on it to list "
                          "all its damage.")
        .arg(damage);
}

QString FirstEntryProbe::UnreadableMessage()
{
    return QStringLiteral("The first entry of this diary cannot be read, so its password cannot "
                          "be checked. The diary was not opened and nothing in it was changed.");
}
