// quilla_controls_demo [--skin NAME] [--show gallery|sheet|main] [--grab FILE]
//                      [--quit-after MS] [--hover BUTTON-TEXT]
// Loads a skin from the build's program folder and shows one demo window.

#include "ControlsDemo.h"
#include "SkinLoader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("show"), QStringLiteral("gallery, sheet or main."),
                      QStringLiteral("window"), QStringLiteral("gallery")});
    parser.addOption({QStringLiteral("grab"), QStringLiteral("Save the window as PNG and quit."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.process(app);

    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    const QString show = parser.value(QStringLiteral("show"));
    std::unique_ptr<QWidget> window = show == QLatin1String("sheet") ? ControlsDemo::Sheet()
                                      : show == QLatin1String("main")
                                          ? ControlsDemo::MainWindowFace()
                                          : ControlsDemo::Gallery();
    window->move(0, 0);
    window->show();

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
