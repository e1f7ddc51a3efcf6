#include "shell/CQuillaApp.h"

#include "appstate/AppState.h"
#include "controls/CCustomHHCtrl.h"
#include "shell/CQuillaDlg.h"
#include "shell/CQuillaDlgLogo.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/MainShortcutFilter.h"
#include "shell/PlatformBridge.h"
#include "shell/PlatformSkinReporter.h"
#include "messages/RegisteredMessages.h"
#include "shell/SingleInstance.h"
#include "skin/SkinLoader.h"
#include "controls/SkinPalette.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

using quilla::platform::SettingsStore;

namespace {

QPointer<CQuillaApp> g_current;

constexpr int kSplashWaitMs = 2000;
constexpr int kDismissMs = 20;

} // namespace

CQuillaApp::Options CQuillaApp::OptionsFromEnvironment()
{
    Options options;
    options.splashStepDelayMs = qMax(0, qEnvironmentVariableIntValue("QUILLA_SPLASH_STEP_MS"));
    options.quitWhenPainted = qEnvironmentVariableIntValue("QUILLA_QUIT_WHEN_PAINTED") == 1;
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
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QCoreApplication::setApplicationName(QStringLiteral("Quilla"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.10"));
    app::ProgramFolder = m_options.programFolder.isEmpty() ? SkinLoader::DefaultProgramFolder()
                                                           : m_options.programFolder;
    if (!app::ProgramFolder.endsWith(QLatin1Char('/'))) {
        app::ProgramFolder += QLatin1Char('/');
    }
    // The help pages lie in the program folder too.
    CCustomHHCtrl::SetHelpFolder(app::ProgramFolder);
    PlatformBridge::Install();

    // One copy per user: a later one hands over to the running one and ends.
    m_instance = new SingleInstance(m_options.instanceName.isEmpty() ? SingleInstance::DefaultName()
                                                                     : m_options.instanceName,
                                    this);
    if (m_instance->Claim() != SingleInstance::Outcome::First) {
        m_exitCode = kExitNormal;
        return false;
    }
    connect(m_instance, &SingleInstance::restoreRequested, this, &CQuillaApp::OnRestoreRequested);

    ShowSplash();

    Step(QStringLiteral("Retrieving Fonts"));
    app::InstalledFonts = ScalableTextFonts();

    Step(QStringLiteral("Registering Messages"));
    RegisteredMessages::RegisterAll();

    // The version of the system's common controls matters only where they are used.
    Step(QStringLiteral("Checking Internet Explorer Version"));

    ChooseSkin(app::ProgramFolder);
    if (!LoadSkin()) {
        EndSplash();
        m_exitCode = kExitNoSkin;
        return false;
    }

    // Qt has rich text and widgets built in: nothing to load for either.
    Step(QStringLiteral("Initializing Rich Edit"));
    Step(QStringLiteral("Initializing Control Container"));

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
    // The main window goes first: its lists write their column widths when they close.
    m_mainWindow.reset();
    if (m_shortcuts != nullptr) {
        qApp->removeEventFilter(m_shortcuts);
        m_shortcuts->SetMainWindow(nullptr);
    }
    app::InstalledFonts.clear();
    CCustomHHCtrl::SetHelpFolder(QString());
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
