// quilla_graph_demo [--skin NAME] [--kind diary|fibro] [--hover] [--quit-after MS]
// Shows the graph page over two weeks of a made-up diary, every entry selected, under a
// chosen skin, for looking at it (not shipped). --hover shows the text of a point's hover.

#include "controls/CCustomListCtrl.h"
#include "graph/CQuillaDlgGraph.h"
#include "graph/GraphCanvas.h"
#include "session/DiarySession.h"
#include "skin/SkinLoader.h"
#include "storage/CDiaryDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

namespace {

// Writes a configuration that enables Spin1 as "Energy", makes spin series 11 and six fibromyalgia
// series visible, and adds 14 entries one day apart at 21:30.
void MakeDiary(const QString& index)
{
    CDiaryDatabase db(0, index.toStdString(), static_cast<std::uint16_t>(index.size() - 3));
    db.ReadConfig();
    db.config.SetEnabled(DiaryConfig::Spin1, true);
    db.config.SetCaption(DiaryConfig::Spin1, "Energy");
    db.WriteConfig();
    db.ReadGraphConfig();
    SeriesStyle spin = db.graph_config.DiarySeries(11);
    spin.visible = true;
    spin.width = 2;
    db.graph_config.SetDiarySeries(11, spin);
    for (int k : {0, 3, 4, 12, 17, 24}) {
        SeriesStyle s = db.graph_config.FibroSeries(k);
        s.visible = true;
        s.width = 2;
        db.graph_config.SetFibroSeries(k, s);
    }
    db.WriteGraphConfig();
    // One mood per day, in the order the entries are added.
    static const int moods[] = {1, 2, 0, -1, -2, 0, 1, 3, 2, 1, 0, 1, 2, 3};
    for (int d = 0; d < 14; ++d) {
        db.ClearEntry();
        EntryRecord& e = db.entry;
        e.SetPassword("demo");
        e.SetDateTime(QDateTime(QDate(2027, 3, 1).addDays(d), QTime(21, 30)).toSecsSinceEpoch());
        e.SetDescription("Day " + std::to_string(d + 1));
        e.Set(EntryRecord::kMood, static_cast<std::int8_t>(moods[d]));
        e.Set(EntryRecord::kScale5, static_cast<std::int8_t>(d % 5 - 2));
        e.Set(EntryRecord::kScale3, static_cast<std::int8_t>(-(d % 3)));
        e.Set(EntryRecord::kScale4, static_cast<std::int8_t>(-((d + 1) % 4)));
        e.Set(EntryRecord::kCheckMark1, static_cast<std::uint8_t>(d % 4 == 0));
        e.Set(EntryRecord::kFloat1, 36.4F + float(d % 5) / 10.0F);
        e.Set(EntryRecord::kInteger1, std::int32_t(70 - d / 3));
        e.Set(EntryRecord::kWeather, static_cast<std::int8_t>(d % 5));
        e.SetSpin(0, static_cast<std::int8_t>((d * 2) % 7 - 3));
        for (int k = 0; k < EntryRecord::kRatingCount; ++k) {
            // Each day's ratings follow a simple pattern; for example, day 2, rating 1 gets
            // (2*2+1)%10 = 5.
            e.SetRating(k, static_cast<std::int8_t>((d * (k + 1) + k) % 10));
        }
        // The seventh day's fifth rating is set to -1, while every other day keeps the pattern
        // value.
        e.SetRating(4, d == 6 ? -1 : e.Rating(4));
        e.Set(EntryRecord::kOutdoorHumidity, std::int32_t(45 + (d * 7) % 30));
        db.AddEntry();
    }
    // The entries are sorted after all of them have been added.
    db.SortEntries();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("kind"), QStringLiteral("diary or fibro."),
                      QStringLiteral("kind"), QStringLiteral("diary")});
    parser.addOption({QStringLiteral("hover"), QStringLiteral("Show a point's hover text.")});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.process(app);

    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    // Exits with status 1 if no skin can be loaded.
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    // QTemporaryDir removes its folder when destroyed, so the diary exists only while the demo
    // runs.
    QTemporaryDir folder;
    const QString index = folder.filePath(QStringLiteral("Demo.qli"));
    MakeDiary(index);
    DiarySession session;
    session.Select(index, static_cast<std::uint16_t>(index.toUtf8().size() - 3),
                   QStringLiteral("Demo"));
    session.MarkOpened();

    CQuillaDlgGraph page(session);
    page.move(0, 0);
    page.show();
    // Refill fills the list and selectAll selects every entry, so all 14 are plotted.
    page.Refill();
    page.List()->selectAll();
    if (parser.value(QStringLiteral("kind")) == QLatin1String("fibro")) {
        page.DataSelector()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the
        // page react as if the user had chosen fibromyalgia.
        emit page.DataSelector()->activated(1);
    }
    if (parser.isSet(QStringLiteral("hover"))) {
        // Runs from the event loop after 800 ms and shows the hover text of point 7 at that
        // point's place on series 0.
        QTimer::singleShot(800, &page, [&page] {
            GraphCanvas* canvas = page.Canvas();
            const QPoint at = canvas->PlaceOf(7, 0).toPoint();
            QToolTip::showText(canvas->mapToGlobal(at), canvas->PointText(7), canvas);
        });
    }
    if (parser.isSet(QStringLiteral("quit-after"))) {
        // A value that toInt cannot parse gives 0, which quits as soon as the event loop starts.
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app,
                           &QApplication::quit);
    }
    return app.exec();
}
