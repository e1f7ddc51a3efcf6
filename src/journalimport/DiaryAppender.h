#pragma once

// The one place where the import meets the diary engine. It reads what the diary holds (to
// check the password and to tell entries already there) and adds entries on a copy of the diary
// beside it that is switched in whole (DiaryPlacement): a failure, a Cancel or a kill leaves the
// diary as it was. A diary that does not exist yet is made as the New Diary window makes one
// (the "Minimal" template) and gets the given password with its first entry.

#include "journalimport/EntryComposer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quilla::journalimport {

class DiaryAppender
{
public:
    enum class Access { Ok, WrongPassword, Refused };
    enum class Outcome { Written, Cancelled, Failed };
    // (done, total); false stops the import before anything is switched in.
    using Progress = std::function<bool(int, int)>;

    explicit DiaryAppender(std::string indexPath);

    // Reads the diary without changing it: whether it exists, its entries, and whether the
    // password opens it (any storable password opens a diary without entries).
    Access Inspect(const std::string& passwordUtf8, std::string& error);
    bool Exists() const { return exists_; }
    bool Contains(const ComposedEntry& entry) const;

    // Adds the entries that are not in the diary yet (checked again on the copy); `added` and
    // `skipped` count them.
    Outcome Append(const std::vector<ComposedEntry>& entries, const std::string& passwordUtf8,
                   const Progress& progress, int& added, int& skipped, std::string& error);

private:
    using Key = std::pair<std::int64_t, QString>;

    std::string indexPath_;
    bool exists_ = false;
    std::set<Key> keys_;
};

} // namespace quilla::journalimport
