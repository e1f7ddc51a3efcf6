#include "tools/CQuillaDlgNewDiary.h"

#include "storage/CDiaryDatabase.h"
#include "dialogkit/MessageBoxStorageReporter.h"
#include "dialogkit/TitledMessage.h"
#include "platform/FileDialog.h"
#include "platform/OpeningAnimation.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>
#include <limits>

using quilla::platform::FileDialog;

CQuillaDlgNewDiary::CQuillaDlgNewDiary(QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    SetFolder(InitialFolder());
    if (auto* list = Control<QListWidget>(kTemplateList)) {
        connect(list, &QListWidget::currentRowChanged, this, [this] { ShowDescription(); });
        list->setCurrentRow(0);
    }
    ShowDescription();
    OnCommand(kChooseFolder, [this] { ChooseFolder(); });
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

QString CQuillaDlgNewDiary::InitialFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        TitledMessage::Warn(this, QStringLiteral("A diary name cannot contain \"/\" and cannot be "
                                                 "\".\" or \"..\". Please choose another name."));
        return false;
    }
    return true;
}

bool CQuillaDlgNewDiary::MayUse(const QString& indexPath, std::uint16_t offset, const QString& name,
                                bool& replace)
{
    replace = false;
    DiaryOptions readOnly;
    readOnly.readOnly = true;
    CDiaryDatabase existing(0, indexPath.toStdString(), offset, readOnly);
    const QFileInfo index(indexPath);
    const QFileInfo config(QString::fromStdString(existing.CompanionPath('c')));
    if (!index.exists() && !config.exists()) {
        return true;
    }
    if (index.exists() && (!index.isFile() || index.size() > 0)) {
        TitledMessage::Warn(this, QStringLiteral("A diary named \"%1\" already exists in this "
                                                 "folder and holds entries. It was left as it is: "
                                                 "please choose another name or folder.")
                                      .arg(name));
        return false;
    }
    if (!TitledMessage::Ask(this,
                            QStringLiteral("A diary named \"%1\" already exists in this folder "
                                           "but holds no entries yet. Its settings will be "
                                           "replaced by those of the \"%2\" template.\n\n"
                                           "Continue?")
                                .arg(name, DiaryTemplates::Name(SelectedTemplate())))) {
        return false;
    }
    replace = true;
    return true;
}

void CQuillaDlgNewDiary::OnOK()
{
    const QString name = ItemText(kNameEdit);
    if (!NameAcceptable(name)) {
        return;
    }
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".qli"));
    const int offset = FileDialog::ExtensionOffset(path);
    if (offset <= 0 || offset > std::numeric_limits<std::uint16_t>::max()) {
        TitledMessage::Warn(this, QStringLiteral("The path of the new diary is too long. Please "
                                                 "choose a shorter folder or name."));
        return;
    }
    const auto extensionOffset = static_cast<std::uint16_t>(offset);
    bool replace = false;
    if (!MayUse(path, extensionOffset, name, replace)) {
        return;
    }

    MessageBoxStorageReporter reporter(this);
    DiaryOptions options;
    options.reporter = &reporter;
    CDiaryDatabase db(0, path.toStdString(), extensionOffset, options);
    if (!db.ReadConfig()) {
        return;
    }
    if (replace) {
        db.config.ApplyDefaults();
    }
    DiaryTemplates::Apply(SelectedTemplate(), db.config);
    // An empty index file makes the diary one that the Open window can find.
    if (!db.WriteConfig() || !db.EntryCount()) {
        return;
    }
    m_indexPath = path;
    m_extensionOffset = extensionOffset;
    m_diaryName = name;
    CCustomDialog::OnOK();
}
