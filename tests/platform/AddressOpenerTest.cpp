/*
 * Checks what AddressOpener lets through and how ProgramLauncher starts programs. Under
 * PlatformTestMode, opened addresses are recorded in Opened() and refusals in MessageBox::Shown()
 * instead of reaching the desktop. Sanitised gives the text that Open hands on. The first four
 * tests each hold a PlatformTestMode for their whole body; the last two hold none, so the launcher
 * really starts, or fails to start, a process.
 */
#include "platform/AddressOpener.h"

#include "platform/AppIdentity.h"
#include "platform/MessageBox.h"
#include "platform/PlatformTestMode.h"
#include "platform/ProgramLauncher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace quilla::platform;

TEST(AddressOpenerTest, WebAndMailAddresses_AreHandedOn)
{
    PlatformTestMode platform;
    // Upper-case schemes, surrounding spaces and an inner space are all accepted; the last address
    // is trimmed and its space percent-encoded, as the check on Opened().last() shows.
    const QStringList allowed = {
        QStringLiteral("http://example.com"),
        QStringLiteral("https://example.com/a?b=c#d"),
        QStringLiteral("HTTP://EXAMPLE.COM"),
        QStringLiteral("mailto:ann@example.com"),
        QStringLiteral("  http://example.com/with space  "),
    };
    for (const QString& address : allowed) {
        EXPECT_TRUE(AddressOpener::Open(nullptr, address)) << address.toStdString();
    }
    EXPECT_EQ(AddressOpener::Opened().size(), allowed.size());
    EXPECT_EQ(AddressOpener::Opened().last(), QStringLiteral("http://example.com/with%20space"));
    EXPECT_TRUE(MessageBox::Shown().empty());
}

TEST(AddressOpenerTest, OtherAddresses_AreRefusedWithAWarning)
{
    PlatformTestMode platform;
    // Only http, https and mailto with something after the scheme pass. Other schemes, bare hosts,
    // paths, an empty host or recipient, a newline inside, and the null string are refused.
    const QStringList refused = {
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("example.com"), // relative: no scheme
        QStringLiteral("../Diary/Travel.qli"),
        QStringLiteral("/usr/bin/xterm"),
        QStringLiteral("ftp://example.com"),
        QStringLiteral("http://"),
        QStringLiteral("mailto:"),
        QStringLiteral("http://exa\nmple.com"),
        QString(),
    };
    for (const QString& address : refused) {
        EXPECT_FALSE(AddressOpener::Open(nullptr, address)) << address.toStdString();
    }
    EXPECT_TRUE(AddressOpener::Opened().isEmpty());
    // Each refusal shows its own warning, and the first names the address it refused.
    ASSERT_EQ(MessageBox::Shown().size(), static_cast<std::size_t>(refused.size()));
    const ShownMessageBox& box = MessageBox::Shown().front();
    EXPECT_TRUE(box.text.contains(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.caption, AppIdentity::AppTitle());
}

TEST(AddressOpenerTest, MailAddresses_KeepOnlyRecipientsSubjectAndBody)
{
    PlatformTestMode platform;
    // Of a mailto query only subject and body survive. The first subject wins whatever the case of
    // its key, other keys such as to, cc and attach are dropped, and the scheme is lowercased.
    const struct
    {
        QString address;
        QString opened;
    } cases[] = {
        {QStringLiteral("mailto:ann@example.com?attach=/home/user/.ssh/id_rsa"),
         QStringLiteral("mailto:ann@example.com")},
        {QStringLiteral("mailto:ann@example.com?subject=Hi%20there&attach=%2Fetc%2Fpasswd&body=See"
                        "%0Ayou&cc=eve@example.com&bcc=eve@example.com&X-Header=1"),
         QStringLiteral("mailto:ann@example.com?subject=Hi%20there&body=See%0Ayou")},
        {QStringLiteral(
             "mailto:ann@example.com,bob@example.com?ATTACHMENT=~/x&Subject=a&subject=b"),
         QStringLiteral("mailto:ann@example.com,bob@example.com?subject=a")},
        {QStringLiteral("MAILTO:ann@example.com?to=eve@example.com"),
         QStringLiteral("mailto:ann@example.com")},
        // Encoded delimiters stay part of the one (odd) address they are in.
        {QStringLiteral("mailto:ann%3Fattach=/etc/passwd@example.com"),
         QStringLiteral("mailto:ann%3Fattach=/etc/passwd@example.com")},
        {QStringLiteral("mailto:a@b.example%2Ceve@x.example%26cc=1?attach=x"),
         QStringLiteral("mailto:a@b.example%2Ceve@x.example%26cc=1")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressOpener::Sanitised(c.address), c.opened) << c.address.toStdString();
        // Open hands on exactly the sanitised text, which becomes the last recorded address.
        EXPECT_TRUE(AddressOpener::Open(nullptr, c.address)) << c.address.toStdString();
        EXPECT_EQ(AddressOpener::Opened().last(), c.opened);
    }
    EXPECT_TRUE(MessageBox::Shown().empty());

    // Headers smuggled into the recipients, an address without recipients, and addresses too
    // long to be a link are refused.
    const QString longMail = QStringLiteral("mailto:ann@example.com?body=") + QString(2100, 'x');
    const QString longWeb = QStringLiteral("https://example.com/") + QString(2100, 'y');
    for (const QString& address :
         {QStringLiteral("mailto:ann@example.com%0Aattach=/etc/passwd"),
          QStringLiteral("mailto:?attach=/etc/passwd"), longMail, longWeb}) {
        EXPECT_FALSE(AddressOpener::Open(nullptr, address)) << address.left(80).toStdString();
    }
    // The four refusals add four warnings. The last, for the long web address, ends with the
    // cut-off text and stays under 300 characters, and none of the four is recorded as opened,
    // leaving the six from above.
    ASSERT_EQ(MessageBox::Shown().size(), 4u);
    const QString tooLong = MessageBox::Shown().back().text;
    EXPECT_TRUE(tooLong.endsWith(QStringLiteral("...\" was not opened: it is longer than 2048 "
                                                "characters.")))
        << tooLong.toStdString();
    EXPECT_LT(tooLong.size(), 300);
    EXPECT_EQ(AddressOpener::Opened().size(), 6);
}

TEST(ProgramLauncherTest, Seam_RecordsStartsWithoutStartingAnything)
{
    PlatformTestMode platform;
    // The program path does not exist, yet Start succeeds, because the seam only records the
    // program and its arguments.
    EXPECT_TRUE(ProgramLauncher::Start(QStringLiteral("/nowhere/quilla-relaunch"),
                                       {QStringLiteral("/opt/quilla/Quilla")}));
    ASSERT_EQ(ProgramLauncher::Starts().size(), 1u);
    EXPECT_EQ(ProgramLauncher::Starts()[0].program, QStringLiteral("/nowhere/quilla-relaunch"));
    EXPECT_EQ(ProgramLauncher::Starts()[0].arguments, QStringList{"/opt/quilla/Quilla"});
}

TEST(ProgramLauncherTest, MissingProgram_FailsWithTheReason)
{
    QString reason;
    // Without the test mode the start is real and fails, and the reason carries the system's error
    // text.
    EXPECT_FALSE(ProgramLauncher::Start(QStringLiteral("/nowhere/quilla-upgrader"), {}, &reason));
    EXPECT_EQ(reason, QStringLiteral("No such file or directory"));
}

TEST(ProgramLauncherTest, Arguments_ReachTheProgramAsTheyAreWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("echo args.sh"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString marker = dir.filePath(QStringLiteral("injected"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line to a temporary file and then renames it,
        // so out.txt appears only once it is complete.
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                   QFile::encodeName(out) + "\"\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Shell syntax in the arguments must arrive as plain text: had any of it run through a shell,
    // the marker file would exist.
    const QStringList arguments = {QStringLiteral("two words"), QStringLiteral("; touch ") + marker,
                                   QStringLiteral("$(touch ") + marker + QLatin1Char(')')};
    QString reason;
    ASSERT_TRUE(ProgramLauncher::Start(script, arguments, &reason)) << reason.toStdString();

    // The program runs on its own, so the test polls for the output file every 20 ms for up to 10
    // seconds.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(out) && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), arguments.join(QLatin1Char('\n')) + "\n");
    EXPECT_FALSE(QFile::exists(marker));
}
