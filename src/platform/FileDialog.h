#pragma once

// The file open and save dialogs and the folder chooser. Callers describe the dialog the way
// the program's windows know it (filters as "Text files (*.txt)|*.txt||", a default
// extension, an initial name such as "*.txt"), and get back the chosen path with the offset
// of its extension. Tests switch on the seam and queue the next choice instead.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace quilla::platform {

struct FileDialogRequest
{
    QString title;
    // Either "Description|pattern|Description|pattern||" or Qt's "Description (*.x);;...".
    QString filter;
    QString initialFolder;
    QString initialName;           // a name to preselect; wildcard names ("*.qli") are ignored
    QString defaultExtension;      // without dot; added to a chosen name that has no extension
    bool mustExist = false;        // open: only existing files
    bool confirmOverwrite = false; // save: ask before replacing a file
};

struct ChosenFile
{
    QString path;
    // Bytes of the UTF-8 path before the extension: the index of the first character after
    // the dot ("/d/Travel.qli" gives 10).
    int extensionOffset = 0;
};

class FileDialog
{
public:
    static std::optional<ChosenFile> OpenFile(QWidget* parent, const FileDialogRequest& request);
    static std::optional<ChosenFile> SaveFile(QWidget* parent, const FileDialogRequest& request);
    // The folder chooser; gives the chosen folder without a trailing "/" (except "/" itself).
    static std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                               const QString& startFolder);

    // The index of the first byte after the extension's dot, in the UTF-8 form of the path.
    // A name without a dot gives the length of the path; a name ending in a dot gives 0.
    static int ExtensionOffset(const QString& path);
    // "Text files (*.txt)|*.txt||" in Qt's form: "Text files (*.txt)". "*.*" becomes "*".
    static QStringList QtFilters(const QString& filter);
    // The path with ".<extension>" added when its file name has no extension.
    static QString WithDefaultExtension(const QString& path, const QString& extension);

    // Test seam. While it is on, no window appears: each dialog takes the next queued choice
    // (a path, or a cancel); with nothing queued it is cancelled. Every request is recorded.
    enum class Kind { Open, Save, Folder };
    struct Recorded
    {
        Kind kind;
        FileDialogRequest request; // for a folder: title and initialFolder
    };
    static void SetSeamEnabled(bool enabled);
    static bool SeamEnabled();
    static void QueueChoice(const QString& path);
    static void QueueCancel();
    static const std::vector<Recorded>& Requests();
    static void ClearSeam();
};

} // namespace quilla::platform
