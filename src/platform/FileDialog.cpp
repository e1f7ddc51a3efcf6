/*
 * Runs the open, save and folder dialogs, or, with the seam on, records each request and answers
 * it from a queue of paths and cancels. Open and save both go through Choose. It turns a cancelled
 * or empty answer into nullopt; otherwise it appends the default extension and computes the
 * extension offset from the final path. Folders are returned cleaned by QDir::cleanPath. QtFilters
 * turns a pipe-separated filter string into Qt name filters.
 */
#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <deque>

namespace quilla::platform {
namespace {

struct Seam
{
    bool enabled = false;
    std::deque<std::optional<QString>> choices; // nullopt: cancel
    std::vector<FileDialog::Recorded> requests;
};

Seam& TheSeam()
{
    static Seam seam;
    return seam;
}

std::optional<QString> TakeSeamChoice(FileDialog::Kind kind, const FileDialogRequest& request)
{
    Seam& seam = TheSeam();
    seam.requests.push_back({kind, request});
    // The request is recorded first; with nothing queued, the answer is a cancel.
    if (seam.choices.empty()) {
        return std::nullopt;
    }
    std::optional<QString> choice = seam.choices.front();
    seam.choices.pop_front();
    return choice;
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent, request.title, request.initialFolder);
    dialog.setNameFilters(FileDialog::QtFilters(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog with mustExist insists on an existing file; a save dialog takes any
    // name.
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    // Negated because the Qt option turns the overwrite question off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // A name holding '*' or '?' is a pattern, not a file, so it is not preselected.
    if (!request.initialName.isEmpty() && !request.initialName.contains(QLatin1Char('*')) &&
        !request.initialName.contains(QLatin1Char('?'))) {
        dialog.selectFile(request.initialName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<ChosenFile> Choose(QWidget* parent, const FileDialogRequest& request, bool save)
{
    const std::optional<QString> path =
        TheSeam().enabled
            ? TakeSeamChoice(save ? FileDialog::Kind::Save : FileDialog::Kind::Open, request)
            : RunFileDialog(parent, request, save);
    // An empty path is treated like a cancel.
    if (!path || path->isEmpty()) {
        return std::nullopt;
    }
    ChosenFile chosen;
    // Seam answers get the extension too, so tests see the same final path that the user's choice
    // would give.
    chosen.path = FileDialog::WithDefaultExtension(*path, request.defaultExtension);
    chosen.extensionOffset = FileDialog::ExtensionOffset(chosen.path);
    return chosen;
}

QString FileNameOf(const QString& path)
{
    // With no '/', lastIndexOf gives -1 and the whole path is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

std::optional<ChosenFile> FileDialog::OpenFile(QWidget* parent, const FileDialogRequest& request)
{
    return Choose(parent, request, false);
}

std::optional<ChosenFile> FileDialog::SaveFile(QWidget* parent, const FileDialogRequest& request)
{
    return Choose(parent, request, true);
}

std::optional<QString> FileDialog::ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& startFolder)
{
    std::optional<QString> folder;
    if (TheSeam().enabled) {
        FileDialogRequest request;
        request.title = title;
        request.initialFolder = startFolder;
        folder = TakeSeamChoice(Kind::Folder, request);
    } else {
        QFileDialog dialog(parent, title, startFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("SELECT"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            folder = dialog.selectedFiles().constFirst();
        }
    }
    if (!folder || folder->isEmpty()) {
        return std::nullopt;
    }
    // For example, "/home/a/b/../c/" comes back as "/home/a/c".
    return QDir::cleanPath(*folder);
}

int FileDialog::ExtensionOffset(const QString& path)
{
    // Offsets are counted in UTF-8 bytes, not QString characters.
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart) {
        // No dot in the file name (a dot in a folder name does not count) gives the whole byte
        // length; for example, "/d.x/notes" gives 10.
        return static_cast<int>(path.toUtf8().size());
    }
    if (dot == path.size() - 1) {
        // A name ending in a dot gives 0.
        return 0;
    }
    // The bytes up to and including the dot; for example, "/d/notes.txt" gives 9.
    return static_cast<int>(path.left(dot + 1).toUtf8().size());
}

QStringList FileDialog::QtFilters(const QString& filter)
{
    // A string without '|' is taken as Qt filters already, separated by ";;".
    if (!filter.contains(QLatin1Char('|'))) {
        return filter.isEmpty() ? QStringList{} : filter.split(QStringLiteral(";;"));
    }
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts pair up as description then patterns: an odd part left at the end is ignored, and an
    // empty description ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty()) {
            break;
        }
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "*.*" means every file where the filters come from; here it would need a dot.
            patterns << (pattern.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*")
                                                                    : pattern.trimmed());
        }
        // A pair with no patterns matches every file.
        if (patterns.isEmpty()) {
            patterns << QStringLiteral("*");
        }
        // An existing pattern list in parentheses is dropped so that it is not doubled. For
        // example, "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)". The "> 0" test keeps a
        // description that starts with '('.
        if (description.endsWith(QLatin1Char(')')) &&
            description.lastIndexOf(QLatin1Char('(')) > 0) {
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        }
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

QString FileDialog::WithDefaultExtension(const QString& path, const QString& extension)
{
    // Nothing is added when the file name has any dot, or when the path ends in '/'. For example,
    // "/d/notes" with "txt" gives "/d/notes.txt", while "/d/notes.md" stays as it is.
    if (extension.isEmpty() || path.isEmpty() || path.endsWith(QLatin1Char('/')) ||
        FileNameOf(path).contains(QLatin1Char('.'))) {
        return path;
    }
    return path + QLatin1Char('.') + extension;
}

void FileDialog::SetSeamEnabled(bool enabled)
{
    TheSeam().enabled = enabled;
}

bool FileDialog::SeamEnabled()
{
    return TheSeam().enabled;
}

void FileDialog::QueueChoice(const QString& path)
{
    TheSeam().choices.emplace_back(path);
}

void FileDialog::QueueCancel()
{
    TheSeam().choices.emplace_back(std::nullopt);
}

const std::vector<FileDialog::Recorded>& FileDialog::Requests()
{
    return TheSeam().requests;
}

void FileDialog::ClearSeam()
{
    // The enabled flag is left as it is.
    TheSeam().choices.clear();
    TheSeam().requests.clear();
}

} // namespace quilla::platform
