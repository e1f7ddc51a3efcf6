#pragma once

// The converter's one window, "Convert v3.x to v3.10": "Click here to start" asks for a diary
// index of version 3.0x and converts it; "Exit" ends the program. A plain Qt dialog: the
// converter takes nothing of the main program, not even its skins.

#include "upgrader/ConversionFiles.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>

class QPushButton;

class CQuillaDlgUpgrader : public QDialog
{
    Q_OBJECT
public:
    // Asks for the index to convert; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent)>;
    // Shows a message box.
    using Teller = std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                      const QString& text)>;

    explicit CQuillaDlgUpgrader(
        QWidget* parent = nullptr,
        upgrader::ConversionFiles& files = upgrader::ConversionFiles::Default());

    // Tests replace the dialogs.
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    void SetTeller(Teller teller) { m_tell = std::move(teller); }

    QPushButton* StartButton() const { return m_start; }
    QPushButton* ExitButton() const { return m_exit; }

    void OnStart();

private:
    upgrader::ConversionFiles& m_files;
    QPushButton* m_start = nullptr;
    QPushButton* m_exit = nullptr;
    FileChooser m_choose;
    Teller m_tell;
};
