/*
 * Gives files owner-only read and write permission. Restrict applies kPermissions to a file device
 * already open through Qt. Prepare works on a path with POSIX calls: it refuses anything that is
 * not a regular file, creates or empties the file, and sets mode 0600 through the open descriptor,
 * so the result does not depend on the umask.
 */
#include "platform/PrivateFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilla::platform {

bool PrivateFile::Restrict(QFileDevice& file)
{
    return file.setPermissions(kPermissions);
}

bool PrivateFile::Prepare(const QString& path, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    const auto fail = [reason](const QString& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    };
    struct stat info
    {
    };
    // A path that does not exist yet passes this check, because stat fails, and is created below.
    // An existing device, directory or pipe is refused before it is opened.
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return fail(QStringLiteral("it is not a regular file"));
    }
    // O_NONBLOCK: should a pipe appear in between, the open does not wait for a reader.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // fstat looks at what was actually opened, which catches a path replaced between the stat and
    // the open.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool restricted = regular && ::fchmod(fd, 0600) == 0;
    // errno is saved before close, which could overwrite it.
    const int error = errno;
    ::close(fd);
    if (!regular) {
        return fail(QStringLiteral("it is not a regular file"));
    }
    return restricted || fail(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace quilla::platform
