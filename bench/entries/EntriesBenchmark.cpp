// Prints how long the entries list takes on a diary of 10,000 entries of about 1 KB of rich
// text each: from the password accepted to the filled list, a body-text search the first time
// and again, and the resident memory with that diary open.
//
// Usage: bench_entries [entry count]   (runs offscreen unless QT_QPA_PLATFORM says otherwise)

#include "controls/CCustomListCtrl.h"
#include "entries/CQuillaDlgDiary.h"
#include "entries/EntrySearch.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"
#include "storage/TextProtection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

using Clock = std::chrono::steady_clock;
using quilla::storage::ProtectText;
using quilla::storage::ScrambleRecord;
using quilla::storage::TextKey;

namespace {

double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the VmRSS line from /proc/self/status, in kB. For example, "VmRSS:\t 123456 kB" trims to
// "123456 kB", and the first word gives 123456. Returns -1 when the file cannot be read or has no
// such line.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// Writes the index and text files as AddEntry would have, without a sync per entry. Every
// hundredth entry mentions a heron.
void BuildDiary(const std::string& indexPath, const std::string& textPath, int entries)
{
    // Entries 0, 100, 200 and so on mention a heron, so 10,000 entries give 100 matches. The body
    // is cut to 900 characters.
    std::string index;
    std::string text;
    const std::string password = "benchmark";
    const std::uint8_t key = TextKey(password);
    std::string body;
    for (int i = 0; i < 20; ++i) {
        body += "Today I walked along the river and wrote a few {\\b lines}. ";
    }
    body.resize(900);
    for (int i = 0; i < entries; ++i) {
        EntryRecord r;
        r.SetPassword(password);
        r.Set(EntryRecord::kVersion, std::uint8_t{1});
        r.SetDateTime(1'600'000'000LL + 86'400LL * i);
        r.SetDescription("Entry " + std::to_string(i));
        std::string t = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + std::to_string(i) +
                        " " + (i % 100 == 0 ? "A grey heron stood still. " : "") + body + "\\par}";
        ProtectText(key, t);
        r.SetTextOffset(0, static_cast<std::uint32_t>(text.size()));
        r.SetTextLength(0, static_cast<std::uint32_t>(t.size()));
        text += t;
        for (int k = 1; k < 6; ++k) {
            r.SetTextOffset(k, static_cast<std::uint32_t>(text.size()));
        }
        ScrambleRecord(r);
        // Each record takes 420 bytes of the index.
        index.append(reinterpret_cast<const char*>(r.data()), 420);
    }
    std::ofstream(indexPath, std::ios::binary)
        .write(index.data(), static_cast<std::streamsize>(index.size()));
    std::ofstream(textPath, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
// signal is emitted by hand to let the page react to the new mode.
void Search(CQuillaDlgDiary& page, int mode, const QString& text)
{
    auto* modes = page.Control<QComboBox>(CQuillaDlgDiary::kSearchMode);
    modes->setCurrentIndex(mode);
    emit modes->activated(mode);
    page.SetItemText(CQuillaDlgDiary::kSearchText, text);
    page.Command(CQuillaDlgDiary::kApply);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    // A value that is not a number parses as 0.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10'000;
    quilla::platform::PlatformTestMode platform; // settings in a file of its own, no boxes
    QTemporaryDir dir;
    const std::string indexPath =
        QDir(dir.path()).filePath(QStringLiteral("Bench.qli")).toStdString();
    std::string textPath;
    {
        // This database is opened only to learn the diary folder and the text file's path. The
        // scope closes it before the files are written.
        CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3));
        QDir().mkpath(QString::fromStdString(db.DiaryFolder()));
        textPath = db.CompanionPath('d');
    }
    BuildDiary(indexPath, textPath, entries);
    DiarySession session;
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Bench"));
    // Measured before the page exists, so the final figure shows what the page added.
    const long before = ResidentKb();

    CQuillaDlgDiary page(session);
    page.resize(600, 471);
    page.show();
    // Lets the page lay out and settle before the timed open.
    QApplication::processEvents();

    std::printf("Entries list on %d entries of about 1 KB (milliseconds)\n", entries);
    auto start = Clock::now();
    {
        // The password check the main window makes, then the page fills.
        CDiaryDatabase db = session.Storage();
        // Reads the first entry and checks the password written into every record. A mismatch ends
        // the program with 1.
        if (!db.FirstEntry(true) || !db.PasswordMatches("benchmark")) {
            std::fprintf(stderr, "the diary did not open\n");
            return 1;
        }
    }
    session.MarkOpened();
    QApplication::processEvents();
    std::printf("  password accepted to filled list   %9.1f  (%d rows; goal under 300)\n",
                Ms(start), page.List()->GetRowCount());

    start = Clock::now();
    // clock() counts processor time for the whole process, so work on other threads adds to it
    // beyond the wall time.
    const std::clock_t cpu = std::clock();
    Search(page, EntrySearch::BodyText, QStringLiteral("HERON"));
    QApplication::processEvents();
    std::printf("  body-text search, first            %9.1f  (%d found; goal under 300; %.1f ms of "
                "processor time, all threads)\n",
                Ms(start), page.List()->GetRowCount(),
                1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC);

    // Each round resets to every entry first, so every search starts from the full list. The
    // fastest of the three rounds is kept.
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        page.Command(CQuillaDlgDiary::kReset);
        start = Clock::now();
        Search(page, EntrySearch::BodyText, QStringLiteral("heron"));
        QApplication::processEvents();
        best = std::min(best, Ms(start));
    }
    std::printf("  body-text search, repeated         %9.1f  (%d found; goal under 100)\n", best,
                page.List()->GetRowCount());

    start = Clock::now();
    page.Command(CQuillaDlgDiary::kReset);
    QApplication::processEvents();
    std::printf("  reset to every entry               %9.1f\n", Ms(start));

    const long after = ResidentKb();
    // Dividing kB by 1024 gives MB. A failed reading of -1 shows as about -0.0.
    std::printf("  resident memory with the diary open %8.1f MB (%.1f MB before the page; goal "
                "under 100)\n",
                after / 1024.0, before / 1024.0);
    return 0;
}
