#pragma once

// Temporary files in the system's temporary folder: each has a fresh unique name, is
// readable by the user only, and stays until it is removed.

#include <QString>
#include <optional>

namespace quilla::platform {

class TemporaryFile
{
public:
    // Creates an empty file "<temp>/<prefix>XXXXXX<suffix>" and gives its path; on failure
    // nullopt, with the reason in `reason` when given.
    static std::optional<QString> Create(const QString& prefix, const QString& suffix = {},
                                         QString* reason = nullptr);
    // Removes the file; a file that is already gone counts as removed.
    static bool Remove(const QString& path);
    static QString Folder();
};

} // namespace quilla::platform
