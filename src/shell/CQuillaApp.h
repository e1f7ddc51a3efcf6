#pragma once

// The application object: runs the start-up in its fixed order (settings, single instance,
// splash, fonts, registered messages, skin, shortcut keys, main window), then the main window
// until it closes, then the shutdown. Needs a QApplication to exist.
//
//     QApplication qt(argc, argv);
//     return CQuillaApp().Run();

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <memory>

class CQuillaDlg;
class CQuillaDlgLogo;
class MainShortcutFilter;
class SingleInstance;

class CQuillaApp : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString programFolder;        // skins, help and tips; empty: InstallLayout::DataFolder
        QString diaryFile;            // an absolute path: the diary to open once started
        bool readOnly = false;        // that diary opens read-only (--read-only)
        QString instanceName;         // the single-instance socket; empty: the user's default
        int splashStepDelayMs = 0;    // a pause after each splash step (for looking at it)
        bool quitWhenPainted = false; // print "painted" and end once the main window is drawn
    };

    enum ExitCode {
        kExitNormal = 0,     // also a start that handed over to the running copy
        kExitNoSkin = 2,     // neither the chosen skin nor the default one loaded
        kExitNotStarted = 3, // Run was never reached
        kExitOldQt = 4,      // the Qt libraries are older than those the program was built with
        kExitUsage = 64      // a wrong command line
    };

    // The options a person or a script can set through the environment:
    // QUILLA_SPLASH_STEP_MS (a number) and QUILLA_QUIT_WHEN_PAINTED (1).
    static Options OptionsFromEnvironment();
    // The command line "quilla [--read-only] [DIARY]" over those: DIARY is a file name or a
    // file: address, made absolute; --read-only opens it without writing anything to it (to
    // look into a backup safely). --help and --version, and a wrong command line, print and
    // end the process here.
    static Options OptionsFromCommandLine(const QStringList& arguments,
                                          Options options = OptionsFromEnvironment());

    // Whether Qt libraries of that version can run the program, and what it says otherwise.
    static bool QtVersionSufficient(const QVersionNumber& runtime);
    static QString OldQtMessage(const QVersionNumber& runtime);

    explicit CQuillaApp(Options options = OptionsFromEnvironment());
    ~CQuillaApp() override;

    // The start-up. True when the main window is up and the event loop should run; false when
    // the program ends at once with ExitCode() (another copy runs, or no skin loads).
    bool InitInstance();
    // The shutdown: empties the font list, writes the settings, gives back the hooks.
    int ExitInstance();
    // InitInstance, the event loop until the main window closes, ExitInstance.
    int Run();

    int ExitCode() const { return m_exitCode; }
    CQuillaDlg* MainWindow() const;
    CQuillaDlgLogo* Splash() const;
    SingleInstance* Instance() const { return m_instance; }
    MainShortcutFilter* ShortcutFilter() const { return m_shortcuts; }
    const Options& GetOptions() const { return m_options; }

    // The application object of this run, if one exists.
    static CQuillaApp* Current();

    // Face names of the installed scalable fonts, symbol fonts left out, in the font
    // database's order.
    static QStringList ScalableTextFonts();
    // With "randomSkin" = 1, writes the name of a randomly picked skin of the skins folder to
    // "whichSkin"; an empty skins folder leaves "whichSkin" as it is.
    static void ChooseSkin(const QString& programFolder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(const QString& status);
    static void PrepareRichText();
    bool LoadSkin();
    void ShowSplash();
    void EndSplash();
    void CreateMainWindow();
    void OnRestoreRequested();
    void OnOpenRequested(const QString& path, bool readOnly);
    // Opens the pending diary in the main window once no other window waits for an answer.
    void OpenPendingDiary();
    void OnMainWindowFinished();

    bool m_painted = false;
    bool m_finished = false;
    Options m_options;
    int m_exitCode = kExitNotStarted;
    bool m_running = false;
    SingleInstance* m_instance = nullptr;
    MainShortcutFilter* m_shortcuts = nullptr;
    std::unique_ptr<CQuillaDlgLogo> m_splash;
    std::unique_ptr<CQuillaDlg> m_mainWindow;
    QString m_pendingDiary;
    bool m_pendingReadOnly = false;
};
