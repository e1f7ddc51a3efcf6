#pragma once

// Files the program makes for the user through Qt (exported contacts, printouts to PDF,
// pictures of graphs, scratch pad files) hold diary data: like the diary's own files they are
// readable and writable by their owner only (0600), whatever the user's umask says.

#include <QFileDevice>
#include <QString>

namespace quilla::platform {

class PrivateFile
{
public:
    static constexpr QFileDevice::Permissions kPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Gives a file opened for writing (a QFile, or a QSaveFile before its commit, whose
    // temporary file then carries the permissions into place) the owner-only permissions.
    static bool Restrict(QFileDevice& file);

    // For writers that open a file by its name themselves (a PDF printer, a picture writer):
    // creates the file empty with owner-only permissions, or empties one already there and
    // gives it those permissions. False, with the reason, when the path names something other
    // than a regular file (a device or a pipe is never opened) or cannot be created.
    static bool Prepare(const QString& path, QString* reason = nullptr);
};

} // namespace quilla::platform
