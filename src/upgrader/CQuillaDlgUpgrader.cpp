/*
 * Builds the converter's dialog and runs one conversion for each click of its start button. The
 * file chooser and the message box are held as replaceable functions, and they default to the two
 * helpers in this file. OnStart asks for an index path and runs DiaryUpgrader on it through the
 * ConversionFiles given to the constructor. It then reports either the count of converted entries
 * or the upgrader's message.
 */
#include "upgrader/CQuillaDlgUpgrader.h"

#include "upgrader/DiaryUpgrader.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef QUILLA_UPGRADER_CONTACT
#define QUILLA_UPGRADER_CONTACT "support@quilla.example"
#endif
#ifndef QUILLA_UPGRADER_FORUM
#define QUILLA_UPGRADER_FORUM "https://quilla.example.org/forum/"
#endif

namespace {

QString ChooseIndex(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open an existing diary file"),
                                        QString(),
                                        QStringLiteral("Quilla v3.x Index file (*.qli)"));
}

void Tell(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

CQuillaDlgUpgrader::CQuillaDlgUpgrader(QWidget* parent, upgrader::ConversionFiles& files)
    : QDialog(parent), m_files(files), m_choose(ChooseIndex), m_tell(Tell)
{
    setWindowTitle(QStringLiteral("Convert v3.x to v3.10"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("org.example.Quilla")));
    auto* layout = new QVBoxLayout(this);
    m_start = new QPushButton(QStringLiteral("Click here to start"), this);
    m_start->setMinimumHeight(36);
    auto* warning = new QLabel(
        QStringLiteral("<b>BACKUP FIRST!</b><br>If you are unsure of the "
                       "procedure, please write to %1 or ask on %2.")
            .arg(QStringLiteral(QUILLA_UPGRADER_CONTACT), QStringLiteral(QUILLA_UPGRADER_FORUM)),
        this);
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);
    warning->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setMinimumHeight(28);
    layout->addWidget(m_start);
    layout->addWidget(warning);
    layout->addWidget(m_exit);
    warning->setMinimumWidth(320);
    // The fixed size follows the layout's size hint, so the dialog cannot be resized; the label's
    // minimum width keeps the warning from wrapping into a narrow column.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_start, &QPushButton::clicked, this, &CQuillaDlgUpgrader::OnStart);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

void CQuillaDlgUpgrader::OnStart()
{
    const QString path = m_choose(this);
    // A cancelled chooser returns an empty path, and then nothing is done.
    if (path.isEmpty()) {
        return;
    }
    upgrader::DiaryUpgrader::Result result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        upgrader::DiaryUpgrader upgrader(m_files);
        result = upgrader.Convert(path.toStdString());
        QApplication::restoreOverrideCursor();
    }
    if (result.converted) {
        m_tell(this, QMessageBox::Information, QStringLiteral("All done!"),
               QStringLiteral("Converted %1 diary entries!\n\nYou may now exit.")
                   .arg(static_cast<qulonglong>(result.entries)));
        return;
    }
    // On failure the box takes the dialog's own title and shows the upgrader's message as it
    // stands.
    m_tell(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(result.message));
}
