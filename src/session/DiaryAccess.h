#pragma once

// Whether a diary can be written, looked at once when it is selected. A diary on a read-only
// disk (a mounted backup, a read-only share) or whose index, folder or companion files this
// user may not change is opened read-only: everything shows and nothing is written. The test
// asks the system (access(2) and the mount flags) rather than reading the permission bits,
// which say nothing of a read-only mount and which the administrator is not bound by.

#include <QString>
#include <cstdint>

class DiaryAccess
{
public:
    // Why the diary of that index file cannot be written; empty when it can (or when there is
    // nothing to look at yet, a diary that does not exist).
    static QString ReadOnlyReason(const QString& indexPath, std::uint16_t extLoc);

    static QString ReadOnlyDiskReason();
    static QString NotWritableReason();
    static QString RequestedReason();
};
