#pragma once

#include "skin/SkinReporter.h"

#include <QStringList>
#include <vector>

// Keeps every message instead of showing it.
class RecordingSkinReporter : public SkinReporter
{
public:
    void Report(const SkinMessage& message) override { messages.push_back(message); }

    QStringList Texts() const
    {
        QStringList texts;
        for (const SkinMessage& message : messages) {
            texts << message.text;
        }
        return texts;
    }

    std::vector<SkinMessage> messages;
};

// Installs a recorder as the current reporter for the lifetime of a test.
class ScopedRecordingReporter : public RecordingSkinReporter
{
public:
    ScopedRecordingReporter() { SkinReporter::SetCurrent(this); }
    ~ScopedRecordingReporter() override { SkinReporter::SetCurrent(nullptr); }
    ScopedRecordingReporter(const ScopedRecordingReporter&) = delete;
    ScopedRecordingReporter& operator=(const ScopedRecordingReporter&) = delete;
};
