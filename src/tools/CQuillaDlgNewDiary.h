#pragma once

// "Create a new diary": a folder, a name and a template. OK makes the diary's folder and
// index file and writes its configuration as the template says; the caller then takes the
// diary as the open one (it gets its password with its first entry):
//
//     CQuillaDlgNewDiary create(mainWindow);
//     if (ModalRunner::Exec(create) == QDialog::Accepted) {
//         session.Select(create.IndexPath(), create.ExtensionOffset(), create.DiaryName());
//         settings "shortFile" = create.DiaryName();
//     }
//
// An existing diary is never overwritten: one with entries is refused, one without entries
// has its settings replaced only when the user agrees.

#include "controls/CCustomDialog.h"
#include "tools/DiaryTemplates.h"

#include <cstdint>

class CQuillaDlgNewDiary : public CCustomDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 961,
        kFolderText = 3101,
        kChooseFolder = 3102,
        kNameEdit = 3103,
        kExplanation = 3104,
        kTemplateList = 3105,
        kDescription = 3106,
    };

    explicit CQuillaDlgNewDiary(QWidget* parent = nullptr);

    QString Folder() const { return m_folder; }
    void SetFolder(const QString& folder);
    DiaryTemplates::Kind SelectedTemplate() const;
    void SelectTemplate(DiaryTemplates::Kind kind);

    // After OK.
    QString IndexPath() const { return m_indexPath; }
    // Bytes of the UTF-8 path before the extension ("/d/Travel.qli" gives 10).
    std::uint16_t ExtensionOffset() const { return m_extensionOffset; }
    QString DiaryName() const { return m_diaryName; }

    // The user's documents folder, or the home folder when there is none.
    static QString InitialFolder();
    static QString PlaceholderName() { return QStringLiteral("<type_in_diary_name>"); }
    static constexpr int kMaxFileNameBytes = 255;
    static QString TooLongNameMessage();
    static QString UnwritableFolderMessage(const QString& folder);

protected:
    void OnOK() override;
    // Selects the whole placeholder name when the field gets the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChooseFolder();
    void ShowDescription();
    bool NameAcceptable(const QString& name);
    bool FolderWritable(const QString& name);
    bool MayUse(const QString& indexPath, std::uint16_t offset, const QString& name, bool& replace);

    QString m_folder;
    QString m_indexPath;
    std::uint16_t m_extensionOffset = 0;
    QString m_diaryName;
};
