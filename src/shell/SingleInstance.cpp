#include "shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kConnectMs = 1000;
// How long a later copy waits for a first copy that holds the lock but is not listening yet.
constexpr int kHandOverMs = 3000;
// "open " and a path of up to 4096 bytes in base64, with room to spare.
constexpr qint64 kLongestRequest = 8192;
const QByteArray kOpenPrefix = QByteArrayLiteral("open ");
const QByteArray kReadOnlyPrefix = QByteArrayLiteral("open-read-only ");

// Only the same user may talk to the running copy. The socket lives in the user's private
// runtime folder where there is one, but a name in the shared temporary folder can be reached
// by anybody.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == getuid();
}

// A folder of this user's that nobody else can enter: a name there cannot be squatted.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

// Makes `path` a private folder of this user's: created 0700, or an own one made private.
bool MakePrivateFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        return false; // a link or somebody else's folder: never used
    }
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        return false;
    }
    return IsPrivateFolder(path);
}

} // namespace

const char* const SingleInstance::kRestoreRequest = "restore";

QByteArray SingleInstance::OpenRequest(const QString& path, bool readOnly)
{
    return (readOnly ? kReadOnlyPrefix : kOpenPrefix) + path.toUtf8().toBase64();
}

bool SingleInstance::IsReadOnlyRequest(const QByteArray& line)
{
    return line.startsWith(kReadOnlyPrefix);
}

std::optional<QString> SingleInstance::PathOfOpenRequest(const QByteArray& line)
{
    const QByteArray& prefix = IsReadOnlyRequest(line) ? kReadOnlyPrefix : kOpenPrefix;
    if (!line.startsWith(prefix)) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(line.mid(prefix.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.contains('\0')) {
        return std::nullopt;
    }
    const QString path = QString::fromUtf8(decoded.decoded);
    // Bytes that are no UTF-8 come back as replacement characters: not the sender's path.
    if (path.toUtf8() != decoded.decoded || !QDir::isAbsolutePath(path)) {
        return std::nullopt;
    }
    return path;
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server != nullptr) {
        m_server->close(); // removes the socket file
    }
}

QString SingleInstance::PrivateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsPrivateFolder(runtime)) {
        return QString::fromLocal8Bit(runtime);
    }
    // No private runtime folder: one of our own below the user's cache folder, never the
    // shared temporary folder where another user could take the name first.
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) {
        cache = qgetenv("HOME") + "/.cache";
    }
    QDir().mkpath(QString::fromLocal8Bit(cache));
    const QByteArray folder = cache + "/quilla-instance";
    return MakePrivateFolder(folder) ? QString::fromLocal8Bit(folder) : QString();
}

QString SingleInstance::DefaultName()
{
    const QString folder = PrivateFolder();
    if (folder.isEmpty()) {
        return {};
    }
    return QDir(folder).filePath(QStringLiteral("Quilla v3.10"));
}

QString SingleInstance::LockPath() const
{
    if (QDir::isAbsolutePath(m_name)) {
        return m_name + QStringLiteral(".lock");
    }
    return QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock"));
}

bool SingleInstance::IsFirst() const
{
    return m_first;
}

bool SingleInstance::AskRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
    }
    // The diary's path goes only to a copy of this user's own.
    if (!PeerIsThisUser(socket)) {
        socket.abort();
        return false;
    }
    socket.write(m_diaryToOpen.isEmpty() ? QByteArray(kRestoreRequest)
                                         : OpenRequest(m_diaryToOpen, m_readOnly));
    socket.write("\n");
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

SingleInstance::Outcome SingleInstance::Claim()
{
    if (IsFirst()) {
        return Outcome::First;
    }
    if (m_name.isEmpty()) {
        // No private folder for the socket: this copy runs on its own rather than listen
        // where others could answer in its place.
        qWarning("SingleInstance: no private folder for the socket; running without one");
        m_first = true;
        return Outcome::First;
    }
    if (AskRunningCopy()) {
        return Outcome::HandedOver;
    }
    auto lock = std::make_unique<QLockFile>(LockPath());
    // A lock is stale only when its process is gone, never because of its age: the first
    // copy may run for weeks.
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(kHandOverMs);
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            // The folder does not take a lock file: better two copies than none at all.
            qWarning("SingleInstance: cannot make the lock file %s", qPrintable(LockPath()));
            m_first = true;
            return Outcome::First;
        }
        // Another live copy holds it; it listens a moment after taking the lock.
        if (AskRunningCopy()) {
            return Outcome::HandedOver;
        }
        if (deadline.hasExpired()) {
            return Outcome::Unreachable;
        }
        QThread::msleep(100);
    }
    m_lock = std::move(lock);
    m_first = true;

    // Whatever socket file is left belongs to a copy that is gone: it held the lock.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    if (!m_server->listen(m_name)) {
        // The program still runs; later copies just cannot reach it and end by themselves.
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(m_name),
                 qPrintable(m_server->errorString()));
    }
    return Outcome::First;
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        auto readRequest = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLongestRequest) {
                    socket->abort();
                }
                return;
            }
            const QByteArray raw = socket->readLine(kLongestRequest + 1);
            if (!raw.endsWith('\n')) { // longer than any request
                socket->abort();
                return;
            }
            const QByteArray line = raw.trimmed();
            socket->disconnectFromServer();
            if (line == kRestoreRequest) {
                emit restoreRequested();
            } else if (const auto path = PathOfOpenRequest(line)) {
                emit openRequested(*path, IsReadOnlyRequest(line));
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        readRequest(); // the request may have arrived with the connection
    }
}
