/*
 * Runs the folder chooser for CDirDialog. This is the installed Chooser function when one is set,
 * otherwise a non-native QFileDialog that shows only folders. The chooser lives in one
 * function-local static, so SetChooser affects every later DoModal of every CDirDialog.
 */
#include "controls/CDirDialog.h"

#include <QFileDialog>

namespace {

CDirDialog::Chooser& InstalledChooser()
{
    // Built on first use.
    static CDirDialog::Chooser chooser;
    return chooser;
}

std::optional<QString> StandardChooser(const QString& title, const QString& startFolder,
                                       QWidget* parent)
{
    QFileDialog dialog(parent, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("SELECT"));
    // A cancel or an empty selection gives no folder. DoModal then keeps any folder it held
    // before.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

} // namespace

CDirDialog::CDirDialog(const QString& title) : m_title(title)
{
}

void CDirDialog::SetChooser(Chooser chooser)
{
    InstalledChooser() = std::move(chooser);
}

bool CDirDialog::DoModal(QWidget* parent)
{
    const Chooser& chooser = InstalledChooser();
    const std::optional<QString> chosen = chooser ? chooser(m_title, m_startFolder, parent)
                                                  : StandardChooser(m_title, m_startFolder, parent);
    if (!chosen) {
        return false;
    }
    m_folder = *chosen;
    return true;
}
