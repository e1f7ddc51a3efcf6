/*
 * Runs the new-diary dialog. The constructor starts in InitialFolder, selects the first template
 * and filters events on the name field, so the placeholder name is selected whole and replaced by
 * the first letter typed. OnOK runs its checks in order: NameAcceptable, FolderWritable, the
 * extension offset of the path, then MayUse against an existing diary of that name. It stops at
 * the first refusal and keeps the dialog open. It then opens storage for the path, reads the
 * configuration, resets it when replacing an empty diary, applies the template and writes it. Only
 * when every step succeeds are IndexPath, ExtensionOffset and DiaryName set and the dialog
 * accepted.
 */
#include "tools/CQuillaDlgNewDiary.h"

#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/OpeningAnimation.h"
#include "storage/CDiaryDatabase.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTimer>
#include <limits>

using quilla::platform::FileDialog;

CQuillaDlgNewDiary::CQuillaDlgNewDiary(QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    SetFolder(InitialFolder());
    if (auto* list = Control<QListWidget>(kTemplateList)) {
        connect(list, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
        // Row 0 may already be current, in which case no signal fires, so ShowDescription is also
        // called directly below.
        list->setCurrentRow(0);
    }
    ShowDescription();
    OnCommand(kChooseFolder, [this] { ChooseFolder(); });
    if (auto* name = Control<QLineEdit>(kNameEdit)) {
        // The placeholder is replaced by typing, never typed after.
        name->installEventFilter(this);
        // The filter is installed before the focus is set, so the FocusIn event already selects
        // the placeholder.
        name->setFocus(Qt::OtherFocusReason);
    }
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

bool CQuillaDlgNewDiary::eventFilter(QObject* watched, QEvent* event)
{
    auto* name = Control<QLineEdit>(kNameEdit);
    // Acts only on the name field while it holds exactly the placeholder; once the text changes,
    // every event passes straight through.
    if (watched != name || name->text() != PlaceholderName()) {
        return CCustomDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Shown whole and selected: a click places no cursor inside it (after the click).
        QTimer::singleShot(0, name, [name] {
            if (name->text() == PlaceholderName()) {
                name->selectAll();
            }
        });
        break;
    case QEvent::KeyPress:
        // Whatever was done to the selection, the first letter typed replaces the placeholder.
        if (const QString typed = static_cast<QKeyEvent*>(event)->text();
            !typed.isEmpty() && typed.at(0).isPrint()) {
            name->clear();
        }
        break;
    default:
        break;
    }
    // The event is never consumed here.
    return CCustomDialog::eventFilter(watched, event);
}

QString CQuillaDlgNewDiary::InitialFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or not a folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return QDir::cleanPath(documents);
    }
    return QDir::homePath();
}

void CQuillaDlgNewDiary::SetFolder(const QString& folder)
{
    m_folder = QDir::cleanPath(folder);
    SetItemText(kFolderText, QDir::toNativeSeparators(m_folder));
}

DiaryTemplates::Kind CQuillaDlgNewDiary::SelectedTemplate() const
{
    const auto* list = Control<QListWidget>(kTemplateList);
    // A missing list falls back to row 0.
    return DiaryTemplates::FromIndex(list != nullptr ? list->currentRow() : 0);
}

void CQuillaDlgNewDiary::SelectTemplate(DiaryTemplates::Kind kind)
{
    if (auto* list = Control<QListWidget>(kTemplateList)) {
        list->setCurrentRow(static_cast<int>(kind));
    }
}

void CQuillaDlgNewDiary::ShowDescription()
{
    SetItemText(kDescription, DiaryTemplates::Description(SelectedTemplate()));
}

void CQuillaDlgNewDiary::ChooseFolder()
{
    const std::optional<QString> chosen =
        FileDialog::ChooseFolder(this, QStringLiteral("Choose destination directory"), m_folder);
    if (chosen) {
        SetFolder(*chosen);
    }
}

bool CQuillaDlgNewDiary::NameAcceptable(const QString& name)
{
    // An empty name would put the diary's files straight into the chosen folder.
    if (name == PlaceholderName() || name.trimmed().isEmpty()) {
        TitledMessage::Warn(this, QStringLiteral("You must type in a diary name!"));
        return false;
    }
    // "/" would put the files into another folder, a NUL character cannot appear in a file name,
    // and "." and ".." name existing folders.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        TitledMessage::Warn(this, QStringLiteral("A diary name cannot contain \"/\" and cannot be "
                                                 "\".\" or \"..\". Please choose another name."));
        return false;
    }
    // The longest of the diary's file names ("<name>.qli", "<name>.qlc"...) must fit the
    // file system's limit on one name.
    if (name.toUtf8().size() + 4 > kMaxFileNameBytes) {
        TitledMessage::Warn(this, TooLongNameMessage());
        return false;
    }
    return true;
}

QString CQuillaDlgNewDiary::TooLongNameMessage()
{
    return QStringLiteral("This diary name is too long: a name can have at most %1 letters (fewer "
                          "with accented letters or other scripts). Please choose a shorter name.")
        .arg(kMaxFileNameBytes - 4);
}

QString CQuillaDlgNewDiary::UnwritableFolderMessage(const QString& folder)
{
    return QStringLiteral("The diary cannot be created in the folder \"%1\": the folder does not "
                          "exist or cannot be written to. Please choose another folder.")
        .arg(QDir::toNativeSeparators(folder));
}

bool CQuillaDlgNewDiary::FolderWritable(const QString& name)
{
    // The index goes into the chosen folder, the other files into a folder named after the
    // diary beside it (made when missing).
    const QFileInfo folder(m_folder);
    const QFileInfo own(QDir(m_folder).filePath(name));
    QString refused;
    // The chosen folder is checked first. A missing diary subfolder is fine, but an existing one
    // that is a file or cannot be written is refused.
    if (!folder.isDir() || !folder.isWritable()) {
        refused = m_folder;
    } else if (own.exists() && (!own.isDir() || !own.isWritable())) {
        refused = own.absoluteFilePath();
    }
    if (refused.isEmpty()) {
        return true;
    }
    TitledMessage::Warn(this, UnwritableFolderMessage(refused));
    return false;
}

bool CQuillaDlgNewDiary::MayUse(const QString& indexPath, std::uint16_t offset, const QString& name,
                                bool& replace)
{
    replace = false;
    DiaryOptions readOnly;
    readOnly.readOnly = true;
    // Opened read-only here only to learn the configuration file's path through
    // CompanionPath('c').
    CDiaryDatabase existing(0, indexPath.toStdString(), offset, readOnly);
    const QFileInfo index(indexPath);
    const QFileInfo config(QString::fromStdString(existing.CompanionPath('c')));
    // Neither file exists, so the name is free to use.
    if (!index.exists() && !config.exists()) {
        return true;
    }
    // An index that is not a regular file, or is not empty, counts as a diary with entries and is
    // refused.
    if (index.exists() && (!index.isFile() || index.size() > 0)) {
        TitledMessage::Warn(this, QStringLiteral("A diary named \"%1\" already exists in this "
                                                 "folder and holds entries. It was left as it is: "
                                                 "please choose another name or folder.")
                                      .arg(name));
        return false;
    }
    // What remains is an empty index or a lone configuration file: the user decides.
    if (!TitledMessage::Ask(this,
                            QStringLiteral("A diary named \"%1\" already exists in this folder "
                                           "but holds no entries yet. Its settings will be "
                                           "replaced by those of the \"%2\" template.\n\n"
                                           "Continue?")
                                .arg(name, DiaryTemplates::Name(SelectedTemplate())))) {
        return false;
    }
    // Tells OnOK to reset the configuration to its defaults before the template is applied.
    replace = true;
    return true;
}

void CQuillaDlgNewDiary::OnOK()
{
    const QString name = ItemText(kNameEdit);
    if (!NameAcceptable(name)) {
        return;
    }
    if (!FolderWritable(name)) {
        return;
    }
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".qli"));
    // The offset must be positive and fit in 16 bits; "/d/Travel.qli" gives 10.
    const int offset = FileDialog::ExtensionOffset(path);
    if (offset <= 0 || offset > std::numeric_limits<std::uint16_t>::max()) {
        TitledMessage::Warn(this, QStringLiteral("The path of the new diary is too long. Please "
                                                 "choose a shorter folder or name."));
        return;
    }
    const auto extensionOffset = static_cast<std::uint16_t>(offset);
    bool replace = false;
    // May ask the user; a refusal or a "no" keeps the dialog open.
    if (!MayUse(path, extensionOffset, name, replace)) {
        return;
    }

    MessageBoxStorageReporter reporter(this);
    DiaryOptions options;
    options.reporter = &reporter;
    // Opened for writing with the reporter, which shows any storage error itself, so the failures
    // below return silently.
    CDiaryDatabase db(0, path.toStdString(), extensionOffset, options);
    if (!db.ReadConfig()) {
        return;
    }
    if (replace) {
        // Reset first so that old settings the template does not cover do not survive.
        db.config.ApplyDefaults();
    }
    DiaryTemplates::Apply(SelectedTemplate(), db.config);
    // An empty index file makes the diary one that the Open window can find.
    if (!db.WriteConfig() || !db.EntryCount()) {
        return;
    }
    // Set only after every step has succeeded, so the caller should read them only once the dialog
    // is accepted.
    m_indexPath = path;
    m_extensionOffset = extensionOffset;
    m_diaryName = name;
    CCustomDialog::OnOK();
}
