#pragma once

// Shows the diary storage's reports as the program's message boxes: a file that could not be
// used as the standard file-error box, notices as a plain box, warnings as a task-modal
// warning box with the program's title. Installed as the storage's default at start-up;
// windows may also hand their own to a CDiaryDatabase to own the boxes and see what was said.

#include "storage/StorageReporter.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class MessageBoxStorageReporter : public StorageReporter
{
public:
    // Without an owner the boxes belong to the modal window in front, else the active one.
    explicit MessageBoxStorageReporter(QWidget* owner = nullptr);

    void Report(const StorageReport& report) override;

    // The texts shown so far, as the boxes showed them (kept by reporters made with an owner).
    const QStringList& Shown() const { return m_shown; }
    bool AnyShown() const { return !m_shown.isEmpty(); }

    // The text of a report as its box shows it.
    static QString TextOf(const StorageReport& report);

private:
    QWidget* Owner() const;

    QPointer<QWidget> m_owner;
    bool m_hasOwner;
    QStringList m_shown;
};
