#pragma once

// What the first entry of a diary says about its password, for the windows that check or
// reset it. A diary without entries has no password yet; a diary whose first entry cannot be
// read (another format version, texts beyond the end of the text file, an index that ends
// inside its first record) must not be taken for one without entries, or it would open
// without a password. The main window's unlock sequence reads:
//
//     const FirstEntryProbe::Result first = FirstEntryProbe::Read(session, &reporter);
//     switch (first.state) {
//     case FirstEntryProbe::State::NoEntries:  // no password yet: NewDiaryNeedsPassword
//     case FirstEntryProbe::State::Unreadable: // show UnreadableMessage(), do not open
//     case FirstEntryProbe::State::Ok:         // ask (CQuillaDlgSec), then
//         FirstEntryProbe::PasswordMatches(first.record, typed)
//         // no match and first.damage set: DamagedMessage(), not a wrong password
//     }
//
// The files are only read: nothing is created or changed.

#include "storage/EntryRecord.h"

#include <QString>
#include <array>
#include <cstdint>

class DiarySession;
class StorageReporter;

class FirstEntryProbe
{
public:
    enum class State {
        NoEntries,  // the index is missing or empty
        Unreadable, // the index or the first entry cannot be read (reported when a file failed)
        Ok,         // `record` holds the first entry with its password and questions in clear
    };
    struct Result
    {
        State state = State::Unreadable;
        EntryRecord record;
        // With Ok: what is wrong with the first entry in quillactl check's words (its texts do
        // not read back with the password it stores, or its password length is impossible);
        // empty when it reads sound. A damaged first entry cannot tell a right password.
        QString damage;
    };

    // reporter: nullptr uses StorageReporter::Default(). An empty path gives Unreadable.
    static Result Read(const QString& indexPath, std::uint16_t extLoc,
                       StorageReporter* reporter = nullptr);
    // The diary selected in the session.
    static Result Read(const DiarySession& session, StorageReporter* reporter = nullptr);

    // Byte for byte, case-sensitive, as the diary stores it.
    static bool PasswordMatches(const EntryRecord& record, const QString& typed);
    // The three reset questions in clear (empty where none is stored).
    static std::array<QString, 3> Questions(const EntryRecord& record);
    // Whether at least one question and answer pair is stored, so that a reset is possible.
    static bool HasResetQuestion(const EntryRecord& record);

    static QString UnreadableMessage();
    // Why a diary whose first entry is damaged is neither opened nor reset.
    static QString DamagedMessage(const QString& damage);
};
