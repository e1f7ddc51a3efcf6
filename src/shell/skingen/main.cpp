// Draws the shipped skins (each picture also at twice the size, for high-density screens) and
// the mood faces into a program folder:
//   quilla_skingen --out <program folder> [--preview <folder>]
// With --preview it also writes PNG sheets for looking at the results.

#include "shell/skingen/SkinArtist.h"
#include "shell/skingen/SkinDesign.h"
#include "shell/skingen/SkinPreview.h"
#include "shell/skingen/SkinWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

static int RunProgram(int argc, char** argv)
{
    // Drawing text needs a GUI application, but never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Program folder to write to."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("preview"), QStringLiteral("Folder for preview sheets."),
                      QStringLiteral("folder")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "quilla_skingen: --out is required\n");
        return 2;
    }

    SkinWriter writer(parser.value(QStringLiteral("out")));
    const QString preview = parser.value(QStringLiteral("preview"));
    if (!preview.isEmpty()) {
        QDir().mkpath(preview);
    }
    for (const SkinDesign& design : {SkinDesign::QuillaWindows(), SkinDesign::QuillaNight()}) {
        const QMap<QString, QImage> pictures = SkinArtist(design).Pictures();
        const QMap<QString, QImage> twins = SkinArtist(design, 2).Pictures();
        if (!writer.WriteSkin(design, pictures, twins)) {
            std::fprintf(stderr, "quilla_skingen: %s\n", qPrintable(writer.Error()));
            return 1;
        }
        if (!preview.isEmpty()) {
            const QString base =
                preview + QLatin1Char('/') + QString(design.name).replace(' ', '_');
            SkinPreview::Sheet(design, pictures).save(base + QStringLiteral("_pictures.png"));
            SkinPreview::MainWindow(design, pictures, QStringLiteral("diary"))
                .save(base + QStringLiteral("_window.png"));
        }
    }
    if (!writer.WriteMoodFaces()) {
        std::fprintf(stderr, "quilla_skingen: %s\n", qPrintable(writer.Error()));
        return 1;
    }
    if (!preview.isEmpty()) {
        SkinPreview::Faces().save(preview + QStringLiteral("/faces.png"));
    }
    return 0;
}

// Whatever escapes is told, and the program ends with a failure status rather than an abort.
int main(int argc, char** argv)
{
    try {
        return RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quilla_skingen: stopped by an unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "quilla_skingen: stopped by an unexpected error\n");
    }
    return 1;
}
