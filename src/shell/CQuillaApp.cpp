#include "shell/CQuillaApp.h"

#include "appstate/AppState.h"
#include "controls/CCustomHHCtrl.h"
#include "controls/DialogTemplate.h"
#include "controls/SkinPalette.h"
#include "messages/RegisteredMessages.h"
#include "platform/InstallLayout.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/CQuillaDlg.h"
#include "shell/CQuillaDlgLogo.h"
#include "shell/MainShortcutFilter.h"
#include "shell/PlatformBridge.h"
#include "shell/PlatformSkinReporter.h"
#include "shell/SingleInstance.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "skin/SkinLoader.h"
#include "tools/AutoBackup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

using quilla::platform::SettingsStore;

namespace {

QPointer<CQuillaApp> g_current;

constexpr int kSplashWaitMs = 2000;
constexpr int kDismissMs = 20;
// How often a diary waiting to be opened looks whether the windows in front have closed.
constexpr int kPendingDiaryRetryMs = 250;

// The names for the settings store, the message boxes and --version.
void SetIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QCoreApplication::setApplicationName(QStringLiteral("Quilla"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.10"));
    // The installed launcher, so that a desktop shows its icon and name for our windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quilla"));
}

} // namespace

CQuillaApp::Options CQuillaApp::OptionsFromEnvironment()
{
    Options options;
    options.splashStepDelayMs = qMax(0, qEnvironmentVariableIntValue("QUILLA_SPLASH_STEP_MS"));
    options.quitWhenPainted = qEnvironmentVariableIntValue("QUILLA_QUIT_WHEN_PAINTED") == 1;
    return options;
}

CQuillaApp::Options CQuillaApp::OptionsFromCommandLine(const QStringList& arguments,
                                                       Options options)
{
    SetIdentity();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quilla Suite, the diary suite."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption readOnly(
        QStringLiteral("read-only"),
        QStringLiteral("Open the diary read-only: everything shows, nothing is written to it (to "
                       "look into a backup safely)."));
    parser.addOption(readOnly);
    parser.addPositionalArgument(QStringLiteral("diary"),
                                 QStringLiteral("A diary file (*.qli) to open."),
                                 QStringLiteral("[diary]"));
    parser.process(arguments);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "quilla: one diary file at most\n");
        std::exit(kExitUsage);
    }
    if (parser.isSet(readOnly) && (files.isEmpty() || files.front().isEmpty())) {
        std::fprintf(stderr, "quilla: --read-only needs a diary file\n");
        std::exit(kExitUsage);
    }
    options.readOnly = parser.isSet(readOnly);
    if (!files.isEmpty() && !files.front().isEmpty()) {
        // Desktops hand over a path, or with some launchers an address.
        const QString& given = files.front();
        const QString path =
            given.startsWith(QLatin1String("file:")) ? QUrl(given).toLocalFile() : given;
        if (!path.isEmpty()) {
            options.diaryFile = QFileInfo(path).absoluteFilePath();
        }
    }
    return options;
}

CQuillaApp::CQuillaApp(Options options) : m_options(std::move(options))
{
    g_current = this;
}

CQuillaApp::~CQuillaApp()
{
    // Windows first: they may still write settings or report through the hooks.
    m_mainWindow.reset();
    m_splash.reset();
    if (m_shortcuts != nullptr) {
        qApp->removeEventFilter(m_shortcuts);
    }
    PlatformBridge::Uninstall();
    CCustomHHCtrl::SetHelpFolder(QString());
}

CQuillaApp* CQuillaApp::Current()
{
    return g_current.data();
}

CQuillaDlg* CQuillaApp::MainWindow() const
{
    return m_mainWindow.get();
}

CQuillaDlgLogo* CQuillaApp::Splash() const
{
    return m_splash.get();
}

QStringList CQuillaApp::ScalableTextFonts()
{
    QStringList fonts;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isScalable(family)) {
            continue;
        }
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        const bool symbolsOnly =
            !systems.isEmpty() && std::all_of(systems.begin(), systems.end(), [](auto system) {
                return system == QFontDatabase::Symbol;
            });
        if (!symbolsOnly) {
            fonts << family;
        }
    }
    return fonts;
}

void CQuillaApp::ChooseSkin(const QString& programFolder)
{
    if (SettingsStore::ReadSettingInt(QStringLiteral("randomSkin")) != 1) {
        return;
    }
    const QStringList skins = SkinLoader::SkinNames(programFolder);
    if (skins.isEmpty()) {
        return;
    }
    const auto pick = QRandomGenerator::global()->bounded(static_cast<quint32>(skins.size()));
    SettingsStore::WriteSettingString(QStringLiteral("whichSkin"), skins.at(pick));
}

bool CQuillaApp::QtVersionSufficient(const QVersionNumber& runtime)
{
    return runtime >= QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR);
}

QString CQuillaApp::OldQtMessage(const QVersionNumber& runtime)
{
    return QStringLiteral("Quilla Suite needs the Qt libraries %1 or later; this system has %2. "
                          "Please update Qt.")
        .arg(QVersionNumber(QT_VERSION_MAJOR, QT_VERSION_MINOR).toString(), runtime.toString());
}

void CQuillaApp::PrepareRichText()
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<p><b>Quilla</b> <i>Suite</i></p>"));
    static_cast<void>(document.size());
}

void CQuillaApp::Step(const QString& status)
{
    CQuillaDlgLogo::Advance(status);
}

void CQuillaApp::ShowSplash()
{
    m_splash = std::make_unique<CQuillaDlgLogo>();
    m_splash->SetStepDelay(m_options.splashStepDelayMs);
    m_splash->show();
    // Wait until the window is on the screen, so that it shows the first steps too.
    const QDeadlineTimer deadline(kSplashWaitMs);
    while (!deadline.hasExpired() && (!app::SplashShown || m_splash->windowHandle() == nullptr ||
                                      !m_splash->windowHandle()->isExposed())) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
}

void CQuillaApp::EndSplash()
{
    app::SplashShown = false;
    if (m_splash != nullptr) {
        m_splash->DestroyWindow();
    }
}

bool CQuillaApp::LoadSkin()
{
    SkinLoader loader(app::ProgramFolder);
    loader.SetProgress([](const QString& status) { CQuillaDlgLogo::Advance(status); });
    PlatformBridge::SkinMessages().SetFallbackOwner(m_splash.get());
    const bool loaded =
        loader.LoadSkinWithFallback(SettingsStore::ReadSettingString(QStringLiteral("whichSkin")));
    PlatformBridge::SkinMessages().SetFallbackOwner(nullptr);
    if (loaded) {
        // Message boxes, file dialogs and the help window follow the skin too.
        SkinPalette::ApplyToApplication();
    }
    return loaded;
}

bool CQuillaApp::InitInstance()
{
    // The framework: names for the settings store and the message boxes, and the hooks that
    // let the lower modules reach the user.
    SetIdentity();
    // The program's data: beside it in the build tree, under share/ when installed.
    app::ProgramFolder = m_options.programFolder.isEmpty()
                             ? quilla::platform::InstallLayout::DataFolder()
                             : m_options.programFolder;
    if (!app::ProgramFolder.endsWith(QLatin1Char('/'))) {
        app::ProgramFolder += QLatin1Char('/');
    }
    // The help pages lie in the data folder too.
    CCustomHHCtrl::SetHelpFolder(app::ProgramFolder);
    PlatformBridge::Install();

    // One copy per user: a later one hands over to the running one and ends.
    m_instance = new SingleInstance(m_options.instanceName.isEmpty() ? SingleInstance::DefaultName()
                                                                     : m_options.instanceName,
                                    this);
    // A diary given on the command line goes to the running copy, if there is one.
    m_instance->SetDiaryToOpen(m_options.diaryFile, m_options.readOnly);
    if (m_instance->Claim() != SingleInstance::Outcome::First) {
        m_exitCode = kExitNormal;
        return false;
    }
    connect(m_instance, &SingleInstance::restoreRequested, this, &CQuillaApp::OnRestoreRequested);
    connect(m_instance, &SingleInstance::openRequested, this, &CQuillaApp::OnOpenRequested);
    m_pendingDiary = m_options.diaryFile;
    m_pendingReadOnly = m_options.readOnly;

    ShowSplash();

    Step(QStringLiteral("Retrieving Fonts"));
    app::InstalledFonts = ScalableTextFonts();

    Step(QStringLiteral("Registering Messages"));
    RegisteredMessages::RegisterAll();

    // The Qt libraries the program runs on must be at least those it was built with.
    Step(QStringLiteral("Checking Qt Version"));
    if (!QtVersionSufficient(QLibraryInfo::version())) {
        EndSplash();
        quilla::platform::MessageBox::Show(nullptr,
                                           {OldQtMessage(QLibraryInfo::version()), QString(),
                                            quilla::platform::MessageIcon::Error,
                                            quilla::platform::MessageButtons::Ok, false});
        m_exitCode = kExitOldQt;
        return false;
    }

    ChooseSkin(app::ProgramFolder);
    if (!LoadSkin()) {
        EndSplash();
        m_exitCode = kExitNoSkin;
        return false;
    }

    // Rich text is Qt's own: laying out a line once loads the text engine and its fonts, so
    // the first diary page does not stall on them.
    Step(QStringLiteral("Preparing Rich Text"));
    PrepareRichText();
    // Every window is built from a layout of the program's resources; they are read once.
    Step(QStringLiteral("Loading Window Layouts"));
    DialogTemplate::Find(CQuillaDlg::kTemplateId);

    m_shortcuts = new MainShortcutFilter(this);
    qApp->installEventFilter(m_shortcuts);
    // A password prompt that appears while the splash still shows takes the splash down.
    CQuillaDlgSec::SetSplashDismisser([] {
        if (CQuillaDlgLogo* splash = CQuillaDlgLogo::Current()) {
            splash->DestroyWindow();
        }
    });

    CreateMainWindow();
    m_exitCode = kExitNormal;
    if (!m_pendingDiary.isEmpty()) {
        // Once start-up is over and the event loop runs.
        QTimer::singleShot(0, this, &CQuillaApp::OpenPendingDiary);
    }
    return true;
}

void CQuillaApp::CreateMainWindow()
{
    m_mainWindow = std::make_unique<CQuillaDlg>();
    m_shortcuts->SetMainWindow(m_mainWindow.get());
    connect(m_mainWindow.get(), &QDialog::finished, this, &CQuillaApp::OnMainWindowFinished);
    if (m_options.quitWhenPainted) {
        m_mainWindow->installEventFilter(this);
        // Windows that the start-up shows before the main window (the tip of the day) would
        // wait for a person: close each as it comes, as Escape would.
        auto* dismiss = new QTimer(this);
        connect(dismiss, &QTimer::timeout, this, [this, dismiss] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != m_mainWindow.get()) {
                modal->close();
            } else if (m_painted) {
                dismiss->stop();
            }
        });
        dismiss->start(kDismissMs);
    }
    // The first showing runs the rest of the main window's initialisation.
    m_mainWindow->show();
}

bool CQuillaApp::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched == m_mainWindow.get()) {
        m_painted = true;
        // The frame reaches the screen when this paint is over; end in the next turn.
        QTimer::singleShot(0, this, [this] {
            std::printf("painted\n");
            std::fflush(stdout);
            if (m_mainWindow != nullptr) {
                m_mainWindow->EndDialog(CQuillaDlg::kIdExit);
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void CQuillaApp::OnRestoreRequested()
{
    // A copy started before the main window exists ends without anything to restore.
    if (m_mainWindow != nullptr) {
        m_mainWindow->RestoreForOtherInstance();
    }
}

void CQuillaApp::OnOpenRequested(const QString& path, bool readOnly)
{
    OnRestoreRequested();
    // A later request replaces one still waiting; before the main window exists, start-up
    // opens it.
    m_pendingDiary = path;
    m_pendingReadOnly = readOnly;
    if (m_mainWindow != nullptr) {
        OpenPendingDiary();
    }
}

void CQuillaApp::OpenPendingDiary()
{
    if (m_pendingDiary.isEmpty() || m_mainWindow == nullptr || m_finished) {
        return;
    }
    // A window that waits for an answer (a password prompt, the entry editor) keeps the
    // diary it belongs to: the new one opens when it has closed.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kPendingDiaryRetryMs, this, &CQuillaApp::OpenPendingDiary);
        return;
    }
    const QString path = std::exchange(m_pendingDiary, QString());
    // The request came from another program (a file manager, a terminal): the password
    // prompt that follows belongs in front.
    m_mainWindow->activateWindow();
    m_mainWindow->OpenDiaryFile(path, std::exchange(m_pendingReadOnly, false));
}

void CQuillaApp::OnMainWindowFinished()
{
    m_exitCode = kExitNormal;
    m_finished = true;
    if (m_running) {
        QCoreApplication::exit(m_exitCode);
    }
}

int CQuillaApp::ExitInstance()
{
    // An automatic backup of the diary left open, when one is due (a read-only diary was not
    // changed in this run).
    QString leftOpen;
    if (m_mainWindow != nullptr && !m_mainWindow->Session().IsReadOnly()) {
        leftOpen = m_mainWindow->Session().Path();
    }
    // The main window goes first: its lists write their column widths when they close.
    m_mainWindow.reset();
    if (m_shortcuts != nullptr) {
        qApp->removeEventFilter(m_shortcuts);
        m_shortcuts->SetMainWindow(nullptr);
    }
    app::InstalledFonts.clear();
    CCustomHHCtrl::SetHelpFolder(QString());
    // Started on its own: quitting does not wait for the copy.
    AutoBackup::OnDiaryClosed(leftOpen);
    SettingsStore::Flush();
    PlatformBridge::Uninstall();
    return m_exitCode;
}

int CQuillaApp::Run()
{
    // The main window's end ends the program; hiding it (to the tray) must not.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (InitInstance() && !m_finished) {
        // (The main window may already have ended during its initialisation, when the
        // converter was started or the session ended from a window of the start-up.)
        m_running = true;
        QCoreApplication::exec();
        m_running = false;
    }
    return ExitInstance();
}
