#pragma once

// One run of the driven program as the end-to-end test sees it: started as a process of its
// own on the offscreen platform with the test's settings, home and runtime folders, and a
// line to its driver (TestDriver) to look at windows and act on them.

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

class DrivenProgram
{
public:
    static constexpr int kPatienceMs = 15000;

    // folder: the test's private folder (settings, home, runtime and socket go there).
    explicit DrivenProgram(const QString& folder);
    ~DrivenProgram();

    bool Start();
    // Waits for the program to end; its exit code, or -1 when it did not end in time.
    int WaitForEnd();
    bool Running() const { return m_process.state() != QProcess::NotRunning; }

    // A request to the driver and its answer; fails the test on "error".
    QString Call(const QStringList& fields);
    // The JSON of an answer.
    QJsonObject CallForObject(const QStringList& fields);

    QStringList WindowCaptions();
    QJsonObject State();
    // Waits until a window with the caption is on the screen (and is the modal one when
    // asked); false when it did not come.
    bool WaitForWindow(const QString& caption, int ms = kPatienceMs);
    bool WaitForNoWindow(const QString& caption, int ms = kPatienceMs);
    // The main window itself (the splash, with the same caption, may still be going away).
    bool WaitForMainWindow(int ms = kPatienceMs);
    bool WaitForState(const std::function<bool(const QJsonObject&)>& done, int ms = kPatienceMs);
    // Waits for a message box and gives its text, then clicks the button.
    QString AnswerMessage(const QString& button = QStringLiteral("OK"));

    // The caption of the main window and of the windows the test meets.
    static QString MainCaption() { return QStringLiteral("Quilla Suite v3.10"); }

private:
    bool Connect();
    QString Exchange(const QString& line);

    QString m_folder;
    QProcess m_process;
    QLocalSocket m_socket;
};
