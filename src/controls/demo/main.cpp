// quilla_controls_demo [--skin NAME] [--show gallery|sheet|main|list] [--grab FILE]
//                      [--quit-after MS] [--print-pdf FILE]
// Loads a skin from the build's program folder and shows one demo window.

#include "controls/demo/ControlsDemo.h"
#include "controls/demo/ListDemo.h"
#include "skin/SkinLoader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <exception>

static int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("show"), QStringLiteral("gallery, sheet, main or list."),
                      QStringLiteral("window"), QStringLiteral("gallery")});
    parser.addOption({QStringLiteral("grab"), QStringLiteral("Save the window as PNG and quit."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.addOption({QStringLiteral("print-pdf"),
                      QStringLiteral("With --show list: print the list to this PDF and quit."),
                      QStringLiteral("file")});
    parser.process(app);

    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    const QString show = parser.value(QStringLiteral("show"));
    std::unique_ptr<QWidget> window = show == QLatin1String("sheet") ? ControlsDemo::Sheet()
                                      : show == QLatin1String("main")
                                          ? ControlsDemo::MainWindowFace()
                                      : show == QLatin1String("list") ? ListDemo::Window()
                                                                      : ControlsDemo::Gallery();
    window->move(0, 0);
    window->show();

    if (parser.isSet(QStringLiteral("print-pdf"))) {
        return ListDemo::PrintToPdf(window.get(), parser.value(QStringLiteral("print-pdf"))) ? 0
                                                                                             : 1;
    }
    if (parser.isSet(QStringLiteral("grab"))) {
        QTimer::singleShot(300, &app, [&] {
            const bool saved = window->grab().save(parser.value(QStringLiteral("grab")));
            app.exit(saved ? 0 : 1);
        });
    } else if (parser.isSet(QStringLiteral("quit-after"))) {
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
        std::fprintf(stderr, "quilla_controls_demo: stopped by an unexpected error: %s\n",
                     e.what());
    } catch (...) {
        std::fprintf(stderr, "quilla_controls_demo: stopped by an unexpected error\n");
    }
    return 1;
}
