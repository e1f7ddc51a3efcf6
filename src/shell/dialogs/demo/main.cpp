// quilla_dialogs_demo [--skin NAME] [--show WINDOW] [--grab FILE] [--quit-after MS]
// WINDOW: prompt, newprompt, confirm, change, reset, create, tips, first, help, about, tools,
// compact. Loads a skin from the build's program folder and shows the window at the top left;
// the password windows work on a small diary made in a temporary folder.

#include "appstate/AppState.h"
#include "controls/CCustomHHCtrl.h"
#include "platform/OpeningAnimation.h"
#include "session/DiarySession.h"
#include "shell/dialogs/CQuillaDlgAbout.h"
#include "shell/dialogs/CQuillaDlgChangePassword.h"
#include "shell/dialogs/CQuillaDlgCompact.h"
#include "shell/dialogs/CQuillaDlgFirst.h"
#include "shell/dialogs/CQuillaDlgResetPassword.h"
#include "shell/dialogs/CQuillaDlgSec.h"
#include "shell/dialogs/CQuillaDlgSecConfirm.h"
#include "shell/dialogs/CQuillaDlgTips.h"
#include "shell/dialogs/CQuillaDlgTools.h"
#include "shell/dialogs/HelpViewer.h"
#include "skin/SkinLoader.h"
#include "storage/CDiaryDatabase.h"
#include "tools/CQuillaDlgNewDiary.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Builds three entries, each with the password "secret" and two questions with answers. Each round
// adds the entry twice and deletes the last record.
void MakeDemoDiary(const QString& path)
{
    // This database is built without options, so it uses whatever CDiaryDatabase's defaults are.
    CDiaryDatabase db(0, path.toStdString(), 0);
    for (int i = 0; i < 3; ++i) {
        db.ClearEntry();
        db.entry.SetPassword("secret");
        db.entry.SetQuestion(0, "Name of my first bicycle?", "Blue Arrow");
        db.entry.SetQuestion(1, "Town where I learnt to swim?", "Lakeside");
        db.entry.SetDateTime(1'700'000'000 + i * 86'400);
        db.SetEntryText(0, "A day in the demo diary.");
        db.AddEntry();
        db.AddEntry(); // an old copy left behind, for the compaction window to drop
        db.DeleteEntry(db.entry_count - 1);
    }
}

// Maps a --show name to a new window owned by the caller. Several windows share the session that
// holds the demo diary.
std::unique_ptr<QWidget> Make(const QString& name, DiarySession& session)
{
    if (name == QLatin1String("prompt") || name == QLatin1String("newprompt")) {
        auto prompt = std::make_unique<CQuillaDlgSec>(session);
        prompt->SetDiaryName(QStringLiteral("Travel"));
        prompt->SetNewPasswordMode(name == QLatin1String("newprompt"));
        return prompt;
    }
    if (name == QLatin1String("confirm")) {
        return std::make_unique<CQuillaDlgSecConfirm>();
    }
    if (name == QLatin1String("change")) {
        return std::make_unique<CQuillaDlgChangePassword>();
    }
    if (name == QLatin1String("reset")) {
        return std::make_unique<CQuillaDlgResetPassword>(session);
    }
    if (name == QLatin1String("create")) {
        return std::make_unique<CQuillaDlgNewDiary>();
    }
    if (name == QLatin1String("tips")) {
        return std::make_unique<CQuillaDlgTips>();
    }
    if (name == QLatin1String("about")) {
        return std::make_unique<CQuillaDlgAbout>();
    }
    if (name == QLatin1String("compact")) {
        return std::make_unique<CQuillaDlgCompact>(session);
    }
    if (name == QLatin1String("tools")) {
        auto tools = std::make_unique<CQuillaDlgTools>(session);
        tools->resize(600, 471);
        return tools;
    }
    // Any name not matched above gets the first window, including "first", "help" and unknown
    // names.
    auto first = std::make_unique<CQuillaDlgFirst>(session);
    first->resize(600, 471);
    // "help" uses the same window, first marking the session as opened and setting its last page
    // to 1.
    if (name == QLatin1String("help")) {
        session.MarkOpened();
        first->SetLastPage(1);
    }
    return first;
}

} // namespace

static int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("show"), QStringLiteral("Window to show."),
                      QStringLiteral("window"), QStringLiteral("prompt")});
    parser.addOption({QStringLiteral("grab"), QStringLiteral("Save the window as PNG and quit."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.process(app);

    // The program folder comes from a build-time definition. The skin, app::ProgramFolder and the
    // help folder are all taken from it.
    const QString programDir = QStringLiteral(QUILLA_DEMO_PROGRAM_DIR);
    SkinLoader loader(programDir);
    // If no skin can be loaded, the demo exits with status 1 before any diary is made.
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    app::ProgramFolder = programDir;
    CCustomHHCtrl::SetHelpFolder(programDir);
    quilla::platform::OpeningAnimation::SetEnabled(false);

    // Locals are destroyed in reverse order: the window, then the session, then this folder. So
    // the temporary diary is removed only after everything that uses it is gone.
    QTemporaryDir diaryDir;
    const QString diary = diaryDir.filePath(QStringLiteral("Travel.qli"));
    MakeDemoDiary(diary);
    DiarySession session;
    // The value passed is the byte offset where the last three bytes begin. For
    // "/tmp/x/Travel.qli" (17 bytes) that is 14, the position of "q".
    session.Select(diary, static_cast<std::uint16_t>(diary.toUtf8().size() - 3),
                   QStringLiteral("Travel"));

    std::unique_ptr<QWidget> window = Make(parser.value(QStringLiteral("show")), session);
    window->move(0, 0);
    window->show();

    if (parser.isSet(QStringLiteral("grab"))) {
        // The grab waits 300 ms after the event loop starts, so the window has been through the
        // loop before it is saved. The exit status is 1 when the PNG cannot be written.
        QTimer::singleShot(300, &app, [&] {
            const bool saved = window->grab().save(parser.value(QStringLiteral("grab")));
            app.exit(saved ? 0 : 1);
        });
    } else if (parser.isSet(QStringLiteral("quit-after"))) {
        // A --quit-after value that is not a number converts to 0, so the demo quits as soon as
        // the event loop runs.
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app,
                           &QApplication::quit);
    }
    return app.exec();
}

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla_dialogs_demo: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quilla_dialogs_demo: stopped by an unexpected error\n");
    }
    return 1;
}
