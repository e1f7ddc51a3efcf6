/*
 * Builds the options test fixture on the diary fixture and drives the options sheet the way the
 * main window does. SetUp turns on the platform test mode and the modal seam, routes storage and
 * skin reports into the fixture's recorders, and selects and marks opened the test's diary before
 * reading its configuration. TearDown undoes these before the diary fixture's own teardown. Save
 * and Discard click the sheet's buttons and flush the settings, so later reads and Everything()
 * see what reached the file.
 */
#include "OptionsFixture.h"

#include "appstate/AppState.h"
#include "controls/CCustomButton.h"
#include "dialogkit/ModalRunner.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "skin/SkinReporter.h"

#include <QFile>

using quilla::platform::MessageBox;
using quilla::platform::SettingsStore;

void OptionsTest::SetUp()
{
    DiaryTest::SetUp();
    // This is created before the seams are set and the diary is selected, so everything after
    // SetUp runs with the platform in test mode.
    platform = std::make_unique<quilla::platform::PlatformTestMode>();
    ModalRunner::SetSeamEnabled(true);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(&reporter);
    SkinReporter::SetCurrent(&skinReports);
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Travel"));
    session.MarkOpened();
    app::InstalledFonts = {QStringLiteral("Arial"), QStringLiteral("Courier New"),
                           QStringLiteral("DejaVu Sans"), QStringLiteral("Times New Roman")};
    // The configuration files exist, as after the diary's first opening.
    auto db = Open();
    ASSERT_TRUE(db->ReadConfig());
    ASSERT_TRUE(db->ReadGraphConfig());
}

void OptionsTest::TearDown()
{
    ModalRunner::SetSeamEnabled(false);
    ModalRunner::ClearSeam();
    StorageReporter::SetDefault(nullptr);
    SkinReporter::SetCurrent(nullptr);
    session.Deselect();
    app::InstalledFonts.clear();
    platform.reset();
    DiaryTest::TearDown();
}

std::unique_ptr<CQuillaPSOptions> OptionsTest::MakeSheet()
{
    auto sheet = std::make_unique<CQuillaPSOptions>(session);
    sheet->show();
    return sheet;
}

void OptionsTest::Save(CQuillaPSOptions& sheet)
{
    sheet.Button(CCustomPropertySheet::kOK)->click();
    // When a page refuses its input, the sheet stays unaccepted and neither the settings nor the
    // diary's configuration are stored.
    if (sheet.result() == QDialog::Accepted) {
        sheet.StoreSettings();
        sheet.StoreDiaryConfig();
    }
    // The flush runs whether or not the sheet was accepted, so a test reads the file as it now
    // stands.
    SettingsStore::Flush();
}

void OptionsTest::Discard(CQuillaPSOptions& sheet)
{
    sheet.Button(CCustomPropertySheet::kCancel)->click();
    SettingsStore::Flush();
}

void OptionsTest::ShowPage(CQuillaPSOptions& sheet, int index)
{
    sheet.SetActivePage(index);
}

DiaryConfig OptionsTest::Config()
{
    auto db = Open();
    EXPECT_TRUE(db->ReadConfig());
    return db->config;
}

GraphConfig OptionsTest::Graph()
{
    auto db = Open();
    EXPECT_TRUE(db->ReadGraphConfig());
    return db->graph_config;
}

QStringList OptionsTest::Messages()
{
    QStringList texts;
    for (const auto& shown : MessageBox::Shown()) {
        texts << shown.text;
    }
    return texts;
}

std::map<std::string, std::string> OptionsTest::Everything()
{
    SettingsStore::Flush();
    auto files = Snapshot(folder);
    QFile settings(SettingsStore::FilePath());
    // A settings file that can't be opened counts as empty text, so it compares equal to an empty
    // file.
    files["settings"] = settings.open(QIODevice::ReadOnly) ? settings.readAll().toStdString() : "";
    return files;
}
