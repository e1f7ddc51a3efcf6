#pragma once

// One running copy of the program per user. The first copy holds a lock file and listens on a
// local socket, both named after "Quilla v3.10" in the user's own runtime folder (or, without
// one, with the user's id in the name). A later copy finds the lock taken, asks the first copy
// over the socket to bring its main window back, and ends.
//
// A copy that crashed leaves a stale lock (its process is gone, so the lock is taken over)
// and a stale socket file (removed before listening).

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        First,      // this copy runs: it holds the lock and listens
        HandedOver, // another copy runs and was asked to restore its window
        Unreachable // another copy holds the lock but did not answer; end all the same
    };

    // name: a full path for the socket, or a plain name that Qt puts into the temporary
    // folder. The lock file is the socket's path with ".lock" added.
    explicit SingleInstance(const QString& name = DefaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/Quilla v3.10" when that folder exists, else "Quilla v3.10-<uid>".
    static QString DefaultName();
    static const char* const kRestoreRequest;

    Outcome Claim();
    bool IsFirst() const;
    QString Name() const { return m_name; }
    QString LockPath() const;

signals:
    // Another copy asked this one to restore its main window.
    void restoreRequested();

private:
    bool AskRunningCopy() const;
    void Accept();

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_first = false;
};
