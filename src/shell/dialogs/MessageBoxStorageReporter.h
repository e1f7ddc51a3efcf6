#pragma once

// Shows what the storage reports as message boxes over a window: a file that could not be
// used as the standard file-error message, warnings with the warning icon, notices plainly.
// Windows hand one to the CDiaryDatabase they build, so that every failure reaches the user
// before the window's own message about the outcome.

#include "StorageReporter.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class MessageBoxStorageReporter : public StorageReporter
{
public:
    explicit MessageBoxStorageReporter(QWidget* owner = nullptr);

    void Report(const StorageReport& report) override;

    // The texts shown so far, as the boxes showed them.
    const QStringList& Shown() const { return m_shown; }
    bool AnyShown() const { return !m_shown.isEmpty(); }

    // The text of a report as its box shows it.
    static QString TextOf(const StorageReport& report);

private:
    QPointer<QWidget> m_owner;
    QStringList m_shown;
};
