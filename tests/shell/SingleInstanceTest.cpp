#include "shell/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Real copies of the program, each with its own settings file and the test's runtime folder,
// so that they meet each other but never a program the user runs.

namespace {

constexpr int kPromptlyMs = 5000;

class SingleInstanceTest : public ::testing::Test
{
protected:
    QString Name() const { return m_runtime.filePath(QStringLiteral("Quilla v3.10")); }

    std::unique_ptr<QProcess> StartQuilla(const QString& settingsName,
                                          const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("QUILLA_SETTINGS_FILE", m_runtime.filePath(settingsName));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setWorkingDirectory(m_runtime.path());
        process->start(QStringLiteral(QUILLA_TEST_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Waits with the event loop running, so that a copy living in this process answers.
    static bool WaitForEnd(QProcess& process, int ms)
    {
        return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
    }

    QTemporaryDir m_runtime;
};

// What a crashed copy leaves: a socket file nobody listens on, and a lock of a process that
// is gone.
void LeaveCrashedCopyBehind(const QString& socketPath, const QString& lockPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd); // the file stays; connecting to it is refused

    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForFinished());
    const qint64 pid = gone.processId() != 0 ? gone.processId() : 0;
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid == 0 ? 999999 : pid) + "\ntrue\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
}

} // namespace

TEST_F(SingleInstanceTest, SecondStart_AsksTheFirstToRestoreAndEndsAtOnce)
{
    SingleInstance first(Name());
    ASSERT_EQ(first.Claim(), SingleInstance::Outcome::First);
    QSignalSpy restore(&first, &SingleInstance::restoreRequested);

    QElapsedTimer clock;
    clock.start();
    auto second = StartQuilla("second.ini");
    ASSERT_TRUE(WaitForEnd(*second, kPromptlyMs));
    EXPECT_LT(clock.elapsed(), kPromptlyMs);
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // It ended before making any settings of its own.
    EXPECT_FALSE(QFile::exists(m_runtime.filePath("second.ini")));
    EXPECT_TRUE(restore.count() == 1 || restore.wait(kPromptlyMs));
    EXPECT_EQ(restore.count(), 1);
}

TEST_F(SingleInstanceTest, SecondStartWithADiary_HandsItsAbsolutePathToTheFirst)
{
    SingleInstance first(Name());
    ASSERT_EQ(first.Claim(), SingleInstance::Outcome::First);
    QSignalSpy restore(&first, &SingleInstance::restoreRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);

    // A relative name, as a person types it: the first copy works in another folder.
    auto second = StartQuilla("second.ini", {"My Diaries/Tür;$(id).qli"});
    ASSERT_TRUE(WaitForEnd(*second, kPromptlyMs));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(open.count() == 1 || open.wait(kPromptlyMs));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open[0][0].toString(), m_runtime.filePath("My Diaries/Tür;$(id).qli"));
    EXPECT_EQ(restore.count(), 0);
}

TEST_F(SingleInstanceTest, OverlongOrForeignRequests_AreDroppedAndTheCopyStillListens)
{
    SingleInstance first(Name());
    ASSERT_EQ(first.Claim(), SingleInstance::Outcome::First);
    QSignalSpy restore(&first, &SingleInstance::restoreRequested);
    QSignalSpy open(&first, &SingleInstance::openRequested);
    const QList<QByteArray> requests = {
        QByteArray(20000, 'A') + "\n",
        "open " + QByteArray(9000, 'L') + "\n",
        "open " + QByteArray("relative.qli").toBase64() + "\n",
        "open /etc/passwd\n",
        "shutdown\n",
    };
    for (const QByteArray& request : requests) {
        QLocalSocket socket;
        socket.connectToServer(Name());
        ASSERT_TRUE(socket.waitForConnected(kPromptlyMs));
        socket.write(request);
        socket.waitForBytesWritten(kPromptlyMs);
        QTest::qWait(50);
    }
    EXPECT_EQ(open.count(), 0);
    EXPECT_EQ(restore.count(), 0);

    SingleInstance later(Name());
    later.SetDiaryToOpen("/home/ann/Travel.qli");
    EXPECT_EQ(later.Claim(), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(open.wait(kPromptlyMs));
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open[0][0].toString(), "/home/ann/Travel.qli");
    EXPECT_FALSE(open[0][1].toBool());

    SingleInstance backup(Name());
    backup.SetDiaryToOpen("/media/backup/Travel.qli", true);
    EXPECT_EQ(backup.Claim(), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(open.wait(kPromptlyMs));
    ASSERT_EQ(open.count(), 2);
    EXPECT_EQ(open[1][0].toString(), "/media/backup/Travel.qli");
    EXPECT_TRUE(open[1][1].toBool()) << "read-only goes with the diary";
}

TEST_F(SingleInstanceTest, TwoRealCopies_TheSecondEndsAndTheFirstRunsOn)
{
    auto first = StartQuilla("first.ini");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Name()); }, 10000));

    auto second = StartQuilla("second.ini");
    ASSERT_TRUE(second->waitForFinished(kPromptlyMs));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // A third copy finds the first still there, however long it has run.
    QTest::qWait(1200);
    auto third = StartQuilla("third.ini");
    ASSERT_TRUE(third->waitForFinished(kPromptlyMs));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();
    first->waitForFinished();
}

TEST_F(SingleInstanceTest, LeftoversOfACrashedCopy_AreTakenOver)
{
    SingleInstance instance(Name());
    LeaveCrashedCopyBehind(Name(), instance.LockPath());
    ASSERT_TRUE(QFile::exists(Name()));

    ASSERT_EQ(instance.Claim(), SingleInstance::Outcome::First);
    EXPECT_TRUE(instance.IsFirst());

    // It listens where the dead socket was.
    QSignalSpy restore(&instance, &SingleInstance::restoreRequested);
    SingleInstance later(Name());
    EXPECT_EQ(later.Claim(), SingleInstance::Outcome::HandedOver);
    EXPECT_TRUE(restore.wait(kPromptlyMs));
}

TEST(SingleInstance, FolderWithoutRoomForTheLock_StillLetsTheProgramRun)
{
    QTemporaryDir dir;
    SingleInstance instance(dir.filePath("no such folder/Quilla v3.10"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(instance.Claim(), SingleInstance::Outcome::First);
    EXPECT_TRUE(instance.IsFirst());
    EXPECT_LT(clock.elapsed(), 2000);
}

// Without a private runtime folder the socket lives in a 0700 folder of the user's own below the
// cache folder, never in the shared temporary folder where another user could take the name
// first (and be sent the diary's path).
TEST(SingleInstance, WithoutARuntimeFolder_TheSocketLivesInAPrivateFolder)
{
    QTemporaryDir home;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    const QByteArray folder = home.filePath("cache/quilla-instance").toLocal8Bit();
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    auto mode = [&] {
        struct stat st
        {
        };
        return ::lstat(folder.constData(), &st) == 0 ? (st.st_mode & 07777) : 0U;
    };

    EXPECT_EQ(SingleInstance::DefaultName(), QString::fromLocal8Bit(folder) + "/Quilla v3.10");
    EXPECT_EQ(mode(), 0700U);
    // A runtime folder open to others is not used; a folder left open is closed again.
    ASSERT_TRUE(QDir().mkpath(home.filePath("run")));
    ::chmod(home.filePath("run").toLocal8Bit().constData(), 0777);
    qputenv("XDG_RUNTIME_DIR", home.filePath("run").toLocal8Bit());
    ::chmod(folder.constData(), 0755);
    EXPECT_TRUE(SingleInstance::DefaultName().startsWith(QString::fromLocal8Bit(folder)));
    EXPECT_EQ(mode(), 0700U);
    // A link put in its place is never followed: no name at all, and the program runs alone.
    ASSERT_EQ(::rmdir(folder.constData()), 0);
    ASSERT_EQ(::symlink(home.path().toLocal8Bit().constData(), folder.constData()), 0);
    EXPECT_TRUE(SingleInstance::DefaultName().isEmpty());
    SingleInstance alone(SingleInstance::DefaultName());
    EXPECT_EQ(alone.Claim(), SingleInstance::Outcome::First);

    for (const auto& [name, value] :
         {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"XDG_CACHE_HOME", cache}}) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
}

TEST(SingleInstanceRequests, OpenRequest_CarriesAnyPathAsData)
{
    const QStringList paths = {
        "/home/ann/Travel.qli",
        "/home/ann/My Diaries/Tür – 日記.qli",
        "/tmp/x\nrestore\n.qli",
        "/tmp/$(rm -rf ~); `id` | && > .qli",
        "/" + QString(3000, QChar('a')) + ".qli",
    };
    for (const QString& path : paths) {
        for (const bool readOnly : {false, true}) {
            const QByteArray line = SingleInstance::OpenRequest(path, readOnly);
            EXPECT_FALSE(line.contains('\n'));
            EXPECT_LT(line.size(), 8192);
            EXPECT_EQ(SingleInstance::PathOfOpenRequest(line), std::optional<QString>(path));
            EXPECT_EQ(SingleInstance::IsReadOnlyRequest(line), readOnly);
        }
    }
}

TEST(SingleInstanceRequests, PathOfOpenRequest_RefusesAnythingButAnAbsolutePath)
{
    const QList<QByteArray> lines = {
        "restore",
        "open",
        "open ",
        "open Travel.qli",                             // not base64 of anything sent
        "open " + QByteArray("Travel.qli").toBase64(), // relative
        "open " + QByteArray("/a\0b.qli", 8).toBase64(),
        "open " + QByteArray("/a\xff\xfe.qli").toBase64(), // not UTF-8
        "open  " + QByteArray("/a.qli").toBase64(),
        "opener " + QByteArray("/a.qli").toBase64(),
    };
    for (const QByteArray& line : lines) {
        EXPECT_FALSE(SingleInstance::PathOfOpenRequest(line)) << line.toStdString();
    }
}
