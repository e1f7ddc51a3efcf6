/*
 * Checks the platform file, folder and colour choosers in two ways. First, pure helpers that turn
 * paths into extension byte offsets and pipe-separated filter strings into Qt name filters.
 * Second, the choosers themselves: inside a PlatformTestMode scope they answer from queued choices
 * or cancels and record each request. Outside one, the save dialog test drives a real QFileDialog
 * from a zero-delay timer that runs once the dialog's modal loop is up. The stored-colour test
 * fixes the byte order colours are kept in.
 */
#include "platform/FileDialog.h"

#include "platform/ColourDialog.h"
#include "platform/PlatformTestMode.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quilla::platform;

TEST(FileDialogTest, ExtensionOffset_CountsUtf8BytesUpToTheExtension)
{
    // Each offset is the UTF-8 byte count of everything before the extension, dot included:
    // "/d/Travel." is 10 bytes. With no dot in the last component the whole path's length is
    // expected (9 for "/a.b/name"). A trailing dot gives 0, and a bare ".qli" name still counts
    // its folder and its dot, so 4.
    const std::vector<std::pair<QString, int>> cases = {
        {QStringLiteral("/d/Travel.qli"), 10},
        {QStringLiteral("/home/ann/Travel.qli"), 17},
        {QStringLiteral("/home/zoë/Reise.qli"), 17}, // ë is two bytes
        {QStringLiteral("/home/ann/my.diary.qli"), 19},
        {QStringLiteral("/a.b/name"), 9}, // a dot in a folder is not an extension
        {QStringLiteral("/x/name."), 0},  // empty extension
        {QStringLiteral("/x/.qli"), 4},
    };
    for (const auto& [path, offset] : cases) {
        EXPECT_EQ(FileDialog::ExtensionOffset(path), offset) << path.toStdString();
    }
}

TEST(FileDialogTest, QtFilters_TranslatesPipeSeparatedFilters)
{
    using List = QStringList;
    // Pairs of description and pattern are split on single pipes, and the closing pipes add
    // nothing. "*.*" becomes "*", and a bare description gets its semicolon-separated patterns
    // appended in brackets. A ";;"-separated Qt filter string comes back as its parts, and a null
    // filter gives no filters.
    const std::vector<std::pair<QString, List>> cases = {
        {QStringLiteral("Quilla Suite v3.x files (*.qli)|*.qli||"),
         List{QStringLiteral("Quilla Suite v3.x files (*.qli)")}},
        {QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*||"),
         List{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}},
        {QStringLiteral("Quilla v2.x files (*.iql)|*.iql|"),
         List{QStringLiteral("Quilla v2.x files (*.iql)")}},
        {QStringLiteral("Pictures|*.png;*.bmp||"), List{QStringLiteral("Pictures (*.png *.bmp)")}},
        {QStringLiteral("PNG files (*.png);;All (*)"),
         List{QStringLiteral("PNG files (*.png)"), QStringLiteral("All (*)")}},
        {QString(), List{}},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(FileDialog::QtFilters(filter), expected) << filter.toStdString();
    }
}

TEST(FileDialogTest, Seam_GivesQueuedChoicesWithDefaultExtensionAndRecordsRequests)
{
    // The counts asserted below assume each PlatformTestMode starts with no queued choices and no
    // recorded requests.
    PlatformTestMode platform;
    FileDialog::QueueChoice(QStringLiteral("/home/ann/Travel"));
    FileDialog::QueueChoice(QStringLiteral("/home/ann/notes.txt"));
    FileDialog::QueueCancel();

    FileDialogRequest open;
    open.title = QStringLiteral("Open an existing diary file");
    open.filter = QStringLiteral("Quilla Suite v3.x files (*.qli)|*.qli||");
    open.defaultExtension = QStringLiteral("qli");
    open.initialName = QStringLiteral("*.qli");
    open.mustExist = true;
    // The first queued choice has no extension, so "qli" is appended, giving
    // "/home/ann/Travel.qli" with the extension starting at byte 17.
    const auto first = FileDialog::OpenFile(nullptr, open);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->path, QStringLiteral("/home/ann/Travel.qli"));
    EXPECT_EQ(first->extensionOffset, 17);

    FileDialogRequest save;
    save.title = QStringLiteral("Specify the export file");
    save.defaultExtension = QStringLiteral("txt");
    // A choice that already ends in the default extension comes back unchanged.
    const auto second = FileDialog::SaveFile(nullptr, save);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->path, QStringLiteral("/home/ann/notes.txt"));

    EXPECT_FALSE(FileDialog::SaveFile(nullptr, save).has_value()); // queued cancel
    EXPECT_FALSE(FileDialog::OpenFile(nullptr, open).has_value()); // nothing queued

    // All four calls are recorded in call order, including the cancelled one and the one with
    // nothing queued.
    const auto& requests = FileDialog::Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, FileDialog::Kind::Open);
    EXPECT_EQ(requests[0].request.title, QStringLiteral("Open an existing diary file"));
    EXPECT_TRUE(requests[0].request.mustExist);
    EXPECT_EQ(requests[1].kind, FileDialog::Kind::Save);
}

TEST(FileDialogTest, FolderChooser_GivesTheFolderWithoutTrailingSlash)
{
    PlatformTestMode platform;
    FileDialog::QueueChoice(QStringLiteral("/home/ann/backup/"));
    FileDialog::QueueChoice(QStringLiteral("/"));
    // A trailing slash is dropped from an ordinary folder but kept when the folder is the root,
    // which would otherwise become empty.
    EXPECT_EQ(FileDialog::ChooseFolder(nullptr, QStringLiteral("Choose"), QStringLiteral("/home")),
              QStringLiteral("/home/ann/backup"));
    EXPECT_EQ(FileDialog::ChooseFolder(nullptr, QStringLiteral("Choose"), QStringLiteral("/home")),
              QStringLiteral("/"));
    // With the queue empty the chooser gives an empty optional, yet the request is still recorded,
    // making three.
    EXPECT_FALSE(FileDialog::ChooseFolder(nullptr, QStringLiteral("Choose"), QString()));
    ASSERT_EQ(FileDialog::Requests().size(), 3u);
    EXPECT_EQ(FileDialog::Requests()[0].kind, FileDialog::Kind::Folder);
    EXPECT_EQ(FileDialog::Requests()[0].request.initialFolder, QStringLiteral("/home"));
}

TEST(ColourDialogTest, Seam_GivesQueuedColourOrCancel)
{
    PlatformTestMode platform;
    ColourDialog::QueueChoice(QColor(10, 20, 30));
    ColourDialog::QueueCancel();
    // The recorded request is the initial colour passed in, not the answer. The third call finds
    // nothing queued and cancels just like the queued cancel.
    EXPECT_EQ(ColourDialog::Choose(nullptr, Qt::black), QColor(10, 20, 30));
    EXPECT_FALSE(ColourDialog::Choose(nullptr, Qt::red).has_value());
    EXPECT_FALSE(ColourDialog::Choose(nullptr, Qt::red).has_value());
    ASSERT_EQ(ColourDialog::Requests().size(), 3u);
    EXPECT_EQ(ColourDialog::Requests()[0], QColor(Qt::black));
}

TEST(ColourDialogTest, StoredColours_HaveRedInTheLowByte)
{
    // Red goes to the lowest byte and blue to the third, so 0x11, 0x22, 0x33 packs as 0x00332211.
    // Reading back ignores the top byte: 0xFF0000FF becomes plain opaque red.
    EXPECT_EQ(ColourDialog::ToStored(QColor(0x11, 0x22, 0x33)), 0x00332211u);
    EXPECT_EQ(ColourDialog::FromStored(0x00332211u), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ColourDialog::FromStored(0xFF0000FFu), QColor(0xFF, 0, 0));
}

TEST(FileDialogTest, RealSaveDialog_AddsTheDefaultExtensionAndReportsItsOffset)
{
    // No PlatformTestMode is in scope here, so the real dialog is shown.
    ASSERT_FALSE(FileDialog::SeamEnabled());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList filters;
    // A zero-delay timer fires only once control returns to an event loop, here the save dialog's
    // own modal one, so the lambda finds the dialog already up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog appeared";
            QApplication::activeModalWidget()->close();
            return;
        }
        filters = dialog->nameFilters();
        // The typed name lacks the extension, so the result checks that SaveFile adds "txt" to
        // what the real dialog returns.
        dialog->selectFile(dir.filePath(QStringLiteral("notes")));
        QMetaObject::invokeMethod(dialog, "accept"); // protected, but a slot
    });
    FileDialogRequest request;
    request.title = QStringLiteral("Specify the export file");
    request.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*||");
    request.initialFolder = dir.path();
    request.initialName = QStringLiteral("*.txt");
    request.defaultExtension = QStringLiteral("txt");
    const auto chosen = FileDialog::SaveFile(nullptr, request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, dir.filePath(QStringLiteral("notes.txt")));
    // The offset is measured in UTF-8 bytes of the real temporary path, which need not be ASCII.
    EXPECT_EQ(chosen->extensionOffset, dir.filePath(QStringLiteral("notes.")).toUtf8().size());
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}));
}
