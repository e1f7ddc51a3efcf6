#pragma once

// The standard message for a file that could not be used: it names the file and the reason,
// as in "Unable to open /home/ann/Travel.qlr: Permission denied".

#include <QString>

class QWidget;

namespace quilla::platform {

class FileErrorMessage
{
public:
    enum class Action { Open, Read, Write, Create, Remove, Replace };

    static QString Text(const QString& path, const QString& reason, Action action = Action::Open);
    // A warning box with the application name as caption and an OK button.
    static void Show(QWidget* parent, const QString& path, const QString& reason,
                     Action action = Action::Open);
};

} // namespace quilla::platform
