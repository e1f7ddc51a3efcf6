#include "platform/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

// The folders a program finds its data and helpers in, over little trees made in each test:
// the build tree keeps everything beside the program, an installed prefix splits it into
// bin/, share/quilla/ and libexec/quilla/.

using quilla::platform::InstallLayout;

namespace {

class InstallLayoutTest : public ::testing::Test
{
protected:
    QString Make(const QString& relative) const
    {
        const QString path = m_root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QString MakeProgram(const QString& relative) const
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString Path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(InstallLayoutTest, DataFolder_BesideTheProgramWhenItHoldsTheSkins_ElseTheInstalledOne)
{
    // The build tree: skins beside the program, even when a share/ folder is there too.
    Make("build/bin/QLSkins");
    Make("build/share/quilla/QLSkins");
    EXPECT_EQ(InstallLayout::DataFolderFor(Path("build/bin")), Path("build/bin") + "/");

    // An installed prefix, wherever it was put.
    Make("opt/somewhere/share/quilla/QLSkins");
    Make("opt/somewhere/bin");
    EXPECT_EQ(InstallLayout::DataFolderFor(Path("opt/somewhere/bin")),
              Path("opt/somewhere/share/quilla") + "/");
    EXPECT_EQ(InstallLayout::DataFolderFor(Path("opt/somewhere/bin/")),
              Path("opt/somewhere/share/quilla") + "/");

    // Neither: the program's own folder, where the missing skins are then reported.
    Make("bare/bin");
    EXPECT_EQ(InstallLayout::DataFolderFor(Path("bare/bin")), Path("bare/bin") + "/");
}

TEST_F(InstallLayoutTest, HelperProgram_FirstOfBesideTheDataInstalledHelpersAndBesideTheProgram)
{
    struct Case
    {
        const char* name;
        const char* dataFolder;
        std::vector<const char*> programs; // made executable
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"build tree",
         "p/bin",
         {"p/bin/quilla-relaunch", "p/libexec/quilla/quilla-relaunch"},
         "p/bin/quilla-relaunch"},
        {"installed helper",
         "p/share/quilla",
         {"p/libexec/quilla/quilla-relaunch", "p/bin/quilla-relaunch"},
         "p/libexec/quilla/quilla-relaunch"},
        {"installed program", "p/share/quilla", {"p/bin/quilla-relaunch"}, "p/bin/quilla-relaunch"},
        {"nowhere", "p/share/quilla", {}, "p/share/quilla/quilla-relaunch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("p")).removeRecursively();
        Make("p/share/quilla");
        Make("p/bin");
        for (const char* program : c.programs) {
            MakeProgram(program);
        }
        EXPECT_EQ(
            InstallLayout::HelperProgramFor("quilla-relaunch", Path(c.dataFolder), Path("p/bin")),
            Path(c.expected));
    }
}

TEST_F(InstallLayoutTest, HelperProgram_AFileThatIsNoProgramIsPassedOver)
{
    Make("p/share/quilla");
    QFile plain(Path("p/share/quilla/quilla-relaunch"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString helper = MakeProgram("p/libexec/quilla/quilla-relaunch");
    EXPECT_EQ(
        InstallLayout::HelperProgramFor("quilla-relaunch", Path("p/share/quilla"), Path("p/bin")),
        helper);
}
