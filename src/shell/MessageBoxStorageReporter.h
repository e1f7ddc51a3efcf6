#pragma once

// Shows the diary storage's reports as the program's message boxes: a file that could not be
// used as the standard file-error box, notices as a plain box, warnings as a task-modal
// warning box with the program's title.

#include "StorageReporter.h"

class MessageBoxStorageReporter : public StorageReporter
{
public:
    void Report(const StorageReport& report) override;
};
