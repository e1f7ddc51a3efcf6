#pragma once

// A diary in a temporary folder selected as the open diary, every platform seam on and the
// settings in a file of the test's own; the options sheet is built, driven and ended as the
// main window does it.

#include "DiaryFixture.h"
#include "RecordingSkinReporter.h"
#include "options/CQuillaPSOptions.h"
#include "platform/PlatformTestMode.h"
#include "session/DiarySession.h"

#include <QStringList>
#include <map>
#include <memory>

class OptionsTest : public DiaryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CQuillaPSOptions> MakeSheet();
    // "Save" as the main window follows it: the settings, then the diary's configuration.
    static void Save(CQuillaPSOptions& sheet);
    static void Discard(CQuillaPSOptions& sheet);
    // Shows the page with that tab index the way the user does, by choosing its tab.
    static void ShowPage(CQuillaPSOptions& sheet, int index);

    DiaryConfig Config();
    GraphConfig Graph();
    static QStringList Messages();
    // The settings file and every file of the diary, for "nothing was written".
    std::map<std::string, std::string> Everything();

    std::unique_ptr<quilla::platform::PlatformTestMode> platform;
    // The diary of the folder, open.
    DiarySession session;
    // No skin is loaded: its missing pictures are told here instead of in message boxes.
    RecordingSkinReporter skinReports;
};
