/*
 * Runs the program under test as a child process with its own settings, home and runtime folders,
 * then talks to its driver over a local socket one line at a time. Start prepares the folders and
 * environment, launches the process and hands over to Connect, which keeps retrying until the
 * socket opens or the process dies. Exchange sends one tab-separated request and returns the
 * one-line answer. Call turns an answer that does not start with "ok" into a test failure. The
 * waiting helpers run Exchange-based checks through Poll until they hold or time runs out.
 */
#include "DrivenProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Pause between checks, so a 15000 ms wait makes at most about 375 checks.
constexpr int kPollMs = 40;

// Returns true as soon as done holds. After the deadline it checks once more, so a condition met
// during the last sleep still counts. With ms = 100 the checks fall near 0, 40 and 80 ms, then a
// final one near 120 ms.
bool Poll(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (done()) {
            return true;
        }
        QThread::msleep(kPollMs);
    }
    return done();
}

} // namespace

DrivenProgram::DrivenProgram(const QString& folder) : m_folder(folder)
{
}

DrivenProgram::~DrivenProgram()
{
    if (Running()) {
        // Waiting after the kill lets the process be reaped before QProcess is destroyed.
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool DrivenProgram::Start()
{
    const QDir folder(m_folder);
    // mkpath also succeeds when the folders already exist, so later runs on the same folder reuse
    // them.
    for (const char* sub : {"home", "runtime"}) {
        folder.mkpath(QLatin1String(sub));
    }
    // Qt expects XDG_RUNTIME_DIR to be owner-only and complains otherwise.
    QFile::setPermissions(folder.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Starts from the inherited environment so PATH and the like stay, then overrides only what
    // isolates the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", folder.filePath("home"));
    env.insert("XDG_CONFIG_HOME", folder.filePath("home/.config"));
    env.insert("XDG_DATA_HOME", folder.filePath("home/.local/share"));
    env.insert("XDG_RUNTIME_DIR", folder.filePath("runtime"));
    env.insert("QUILLA_SETTINGS_FILE", folder.filePath("Quilla.ini"));
    // Connect builds the same "runtime/driver" path, so these two must stay in step.
    env.insert("QUILLA_E2E_SOCKET", folder.filePath("runtime/driver"));
    m_process.setProcessEnvironment(env);
    // The child's output goes straight to the test's own output, so nothing is buffered that would
    // need reading.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(QStringLiteral(QUILLA_E2E_PROGRAM), {});
    // Connect runs only when the process has actually started.
    return m_process.waitForStarted() && Connect();
}

bool DrivenProgram::Connect()
{
    const QString path = QDir(m_folder).filePath("runtime/driver");
    // Each try drops any half-open attempt before reconnecting. A process that has stopped ends
    // the polling at once rather than after kPatienceMs. The state check after polling then tells
    // a real connection from a dead program.
    return Poll(
               [&] {
                   if (!Running()) {
                       return true;
                   }
                   m_socket.abort();
                   m_socket.connectToServer(path);
                   return m_socket.waitForConnected(200);
               },
               kPatienceMs) &&
           m_socket.state() == QLocalSocket::ConnectedState;
}

int DrivenProgram::WaitForEnd()
{
    // Gives -1 both on timeout and on a crash, so only a normal exit reports its code.
    if (!m_process.waitForFinished(kPatienceMs)) {
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString DrivenProgram::Exchange(const QString& line)
{
    if (m_socket.state() != QLocalSocket::ConnectedState) {
        // Error answers use the same "status<TAB>payload" shape as driver answers, so Call reports
        // them like any other failure.
        return QStringLiteral("error\tnot connected");
    }
    m_socket.write(line.toUtf8() + '\n');
    m_socket.flush();
    // A read may deliver only part of a line, so this loops until a whole line is buffered. The
    // second canReadLine covers data that arrived as the wait timed out.
    while (!m_socket.canReadLine()) {
        if (!m_socket.waitForReadyRead(kPatienceMs) && !m_socket.canReadLine()) {
            return QStringLiteral("error\tno answer");
        }
    }
    // readLine keeps the newline terminator, and chopped(1) removes it.
    return QString::fromUtf8(m_socket.readLine()).chopped(1);
}

QString DrivenProgram::Call(const QStringList& fields)
{
    const QString answer = Exchange(fields.join(QLatin1Char('\t')));
    // With no tab, left(-1) yields the whole answer as status and the payload stays empty.
    const qsizetype tab = answer.indexOf(QLatin1Char('\t'));
    const QString status = answer.left(tab);
    const QString payload = tab < 0 ? QString() : answer.mid(tab + 1);
    // EXPECT rather than ASSERT, so the test keeps going and the message shows the request and the
    // driver's reason.
    EXPECT_EQ(status, "ok") << fields.join(' ').toStdString() << ": " << payload.toStdString();
    return payload;
}

QJsonObject DrivenProgram::CallForObject(const QStringList& fields)
{
    // A payload that is not a JSON object yields an empty object.
    return QJsonDocument::fromJson(Call(fields).toUtf8()).object();
}

QStringList DrivenProgram::WindowCaptions()
{
    const QString answer = Exchange(QStringLiteral("windows"));
    QStringList captions;
    // Error answers give an empty list without failing the test, so the waits can poll through
    // them.
    if (!answer.startsWith(QLatin1String("ok\t"))) {
        return captions;
    }
    const QJsonArray windows = QJsonDocument::fromJson(answer.mid(3).toUtf8()).array();
    for (const QJsonValue& window : windows) {
        captions << window.toObject().value("caption").toString();
    }
    return captions;
}

QJsonObject DrivenProgram::State()
{
    return CallForObject({QStringLiteral("state")});
}

bool DrivenProgram::WaitForWindow(const QString& caption, int ms)
{
    return Poll([&] { return WindowCaptions().contains(caption); }, ms);
}

bool DrivenProgram::WaitForNoWindow(const QString& caption, int ms)
{
    return Poll([&] { return !WindowCaptions().contains(caption); }, ms);
}

bool DrivenProgram::WaitForMainWindow(int ms)
{
    return Poll(
        [&] {
            // Uses Exchange, not State, so error answers while the program is still starting do
            // not fail the test.
            const QString answer = Exchange(QStringLiteral("state"));
            return answer.startsWith(QLatin1String("ok\t")) &&
                   QJsonDocument::fromJson(answer.mid(3).toUtf8())
                       .object()
                       .value("visible")
                       .toBool();
        },
        ms);
}

bool DrivenProgram::WaitForState(const std::function<bool(const QJsonObject&)>& done, int ms)
{
    // State goes through Call, so every non-ok answer seen while polling is recorded as a failure.
    return Poll([&] { return done(State()); }, ms);
}

QString DrivenProgram::AnswerMessage(const QString& button)
{
    QString text;
    const bool shown = Poll(
        [&] {
            const QString answer = Exchange(QStringLiteral("message"));
            if (!answer.startsWith(QLatin1String("ok\t"))) {
                return false;
            }
            const QJsonObject box = QJsonDocument::fromJson(answer.mid(3).toUtf8()).object();
            // Keeps the text from the latest attempt. If no box ever comes, the returned text
            // stays empty.
            text = box.value("text").toString();
            // A box may be on the screen a moment before its buttons are.
            return !box.value("buttons").toArray().isEmpty();
        },
        kPatienceMs);
    EXPECT_TRUE(shown) << "no message box came";
    if (shown) {
        Call({QStringLiteral("answer"), button});
        // Waits until the box is gone. The outcome is not checked.
        Poll([&] { return !Exchange(QStringLiteral("message")).startsWith("ok"); }, kPatienceMs);
    }
    return text;
}
