// Notifications sent to a notification server of the test's own, on a private session bus:
// the body goes as plain text, escaped only for a server that reads markup in bodies.

#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using quilla::platform::DesktopNotifier;

namespace {

// The part of org.freedesktop.Notifications the program calls. It lives on a thread of its
// own, so that it answers while the program's thread waits for its reply.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList capabilities;

    QStringList Bodies()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString& body,
                const QStringList&, const QVariantMap&, int)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bodies_ << body;
        return static_cast<uint>(bodies_.size());
    }

private:
    std::mutex mutex_;
    QStringList bodies_;
};

class DesktopNotifierServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
        }
        const QByteArray address = daemon_.readLine().trimmed();
        // Before the program's first use of the session bus, which then stays this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        server_ = std::make_unique<FakeNotificationServer>();
        thread_.start();
        server_->moveToThread(&thread_);
        QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("server"));
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                       server_.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        DesktopNotifier::SetSeamEnabled(false);
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        thread_.quit();
        thread_.wait();
        daemon_.kill();
        daemon_.waitForFinished();
    }

    QProcess daemon_;
    QThread thread_;
    std::unique_ptr<FakeNotificationServer> server_;
};

TEST_F(DesktopNotifierServerTest, TheBodyIsEscapedOnlyForAServerThatReadsMarkup)
{
    const QString body = QStringLiteral("Tom & Jerry <3 at 10:00");
    server_->capabilities = {QStringLiteral("actions"), QStringLiteral("body")};
    EXPECT_TRUE(DesktopNotifier::Instance().Notify(QStringLiteral("Quilla Reminder"), body));
    server_->capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
    EXPECT_TRUE(DesktopNotifier::Instance().Notify(QStringLiteral("Quilla Reminder"), body));
    EXPECT_EQ(server_->Bodies(),
              (QStringList{body, QStringLiteral("Tom &amp; Jerry &lt;3 at 10:00")}));
}

} // namespace

#include "DesktopNotifierTest.moc"
