#pragma once

// One running copy of the program per user. The first copy holds a lock file and listens on a
// local socket, both named after "Quilla v3.10" in a folder only the user can enter (the
// runtime folder, or one made 0700 below the user's cache folder): another user cannot take
// the name first. Each side checks that the other runs as the same user. A later copy finds the
// lock taken, asks the first copy over the socket to bring its main window back (or to open a diary
// file), and ends.
//
// A request is one line: "restore", or "open " (or "open-read-only ") and the file's absolute
// path in base64 of its UTF-8, so that a path is only ever data, whatever characters it holds. Only
// the same user's copies are heard; a line that is neither is dropped.
//
// A copy that crashed leaves a stale lock (its process is gone, so the lock is taken over)
// and a stale socket file (removed before listening).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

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

    // "Quilla v3.10" in the user's private folder: $XDG_RUNTIME_DIR when it is the user's own
    // and closed to others, else "quilla-instance" (0700) below the user's cache folder. Empty
    // when no such folder can be had.
    static QString DefaultName();
    static QString PrivateFolder();
    static const char* const kRestoreRequest;
    // The request line (without its newline) that asks to open the diary file at path.
    static QByteArray OpenRequest(const QString& path, bool readOnly = false);
    // The path of an open request; nothing for any other line or a path that is not absolute.
    static std::optional<QString> PathOfOpenRequest(const QByteArray& line);
    // Whether an open request asks for the diary read-only.
    static bool IsReadOnlyRequest(const QByteArray& line);

    // A later copy hands this diary file (an absolute path) over instead of asking only for
    // the window, read-only when asked; empty: just the window.
    void SetDiaryToOpen(const QString& path, bool readOnly = false)
    {
        m_diaryToOpen = path;
        m_readOnly = readOnly;
    }

    Outcome Claim();
    bool IsFirst() const;
    QString Name() const { return m_name; }
    QString LockPath() const;

signals:
    // Another copy asked this one to restore its main window.
    void restoreRequested();
    // Another copy was started with a diary file (an absolute path) to open.
    void openRequested(const QString& path, bool readOnly);

private:
    bool AskRunningCopy() const;
    void Accept();

    QString m_name;
    QString m_diaryToOpen;
    bool m_readOnly = false;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_first = false;
};
