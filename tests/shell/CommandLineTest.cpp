#include "shell/CQuillaApp.h"

#include <QDir>
#include <gtest/gtest.h>

// "quilla [DIARY]": the diary a desktop or a person hands over, always made an absolute path
// (a running copy that opens it works in another folder).

TEST(CommandLine, DiaryArgument_BecomesAnAbsolutePath)
{
    struct Case
    {
        QStringList arguments;
        QString expected;
    };
    const QString here = QDir::currentPath();
    const std::vector<Case> cases = {
        {{"quilla"}, QString()},
        {{"quilla", "Travel.qli"}, here + "/Travel.qli"},
        {{"quilla", "../Travel.qli"}, QDir::cleanPath(here + "/../Travel.qli")},
        {{"quilla", "/home/ann/My Diaries/Travel.qli"}, "/home/ann/My Diaries/Travel.qli"},
        {{"quilla", "file:///home/ann/My%20Diaries/T%C3%BCr.qli"}, "/home/ann/My Diaries/Tür.qli"},
        // An option-looking file name after "--" is a file all the same.
        {{"quilla", "--", "-x.qli"}, here + "/-x.qli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CQuillaApp::Options options = CQuillaApp::OptionsFromCommandLine(c.arguments, {});
        EXPECT_EQ(options.diaryFile, c.expected);
    }
}

TEST(CommandLine, OtherOptionsAreKept)
{
    CQuillaApp::Options given;
    given.programFolder = "/somewhere/";
    given.quitWhenPainted = true;
    const CQuillaApp::Options options =
        CQuillaApp::OptionsFromCommandLine({"quilla", "/d/Travel.qli"}, given);
    EXPECT_EQ(options.programFolder, "/somewhere/");
    EXPECT_TRUE(options.quitWhenPainted);
    EXPECT_EQ(options.diaryFile, "/d/Travel.qli");
}
