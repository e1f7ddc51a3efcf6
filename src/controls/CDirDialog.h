#pragma once

// A folder chooser: shows the title as its caption and gives the chosen folder.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

class CDirDialog
{
public:
    // Asks for a folder; nothing when cancelled.
    using Chooser = std::function<std::optional<QString>(
        const QString& title, const QString& startFolder, QWidget* parent)>;

    explicit CDirDialog(const QString& title = QStringLiteral("WHERE IS THE TITLE?"));

    QString Title() const { return m_title; }
    void SetStartFolder(const QString& folder) { m_startFolder = folder; }
    // Shows the chooser; true when a folder was chosen.
    bool DoModal(QWidget* parent = nullptr);
    QString Folder() const { return m_folder; }

    // The chooser every folder dialog uses; a file dialog in folder mode whose accept button
    // reads "SELECT" by default. Tests and the platform layer replace it; an empty function
    // restores the default.
    static void SetChooser(Chooser chooser);

private:
    QString m_title;
    QString m_startFolder;
    QString m_folder;
};
