// quilla_entries_demo [--skin NAME]
//     [--show page|viewparams|viewbody|medication|voice|calculator|text|body|params|spelling|
//             spelling-options|recording]
//     [--grab FILE] [--pictures] [--damaged] [--print FILE]
// Makes a small diary in a temporary folder, shows one window of the diary module on it and,
// with --grab, saves the window as PNG and quits. --pictures puts a photo and a drawing into
// every entry's text; --damaged damages the first bytes of every main text; --print prints the
// viewer's entry to a PDF file and quits.

#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomRichEdit.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaDlgDiary.h"
#include "entries/CQuillaDlgDiaryCalculator.h"
#include "entries/CQuillaPDAvari.h"
#include "entries/CQuillaPPBody.h"
#include "entries/CQuillaPPDiary.h"
#include "entries/CQuillaPPParams.h"
#include "entries/CQuillaPPViewDiary.h"
#include "entries/CQuillaPPViewMedication.h"
#include "entries/CQuillaPSView.h"
#include "entries/EntryPrinter.h"
#include "entries/EntryVoiceRecording.h"
#include "entries/SpellingDialog.h"
#include "entries/SpellingOptionsDialog.h"
#include "entries/SpellingSupport.h"
#include "platform/PicturePreparer.h"
#include "platform/PlatformTestMode.h"
#include "platform/PrintTarget.h"
#include "platform/VoiceWavWriter.h"
#include "richtext/PictureFormat.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"
#include "skin/SkinLoader.h"
#include "storage/CDiaryDatabase.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

namespace {

// A landscape at dusk, as a camera would give it, and a small pen drawing.
std::string TextWithPictures()
{
    QImage photo(1200, 800, QImage::Format_RGB32);
    QPainter paint(&photo);
    // The gradient runs down the full 800-pixel height, blue at the top and orange at 60 percent.
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(40, 70, 150));
    sky.setColorAt(0.6, QColor(250, 170, 90));
    paint.fillRect(photo.rect(), sky);
    paint.setBrush(QColor(255, 220, 120));
    paint.setPen(Qt::NoPen);
    paint.drawEllipse(QPoint(820, 430), 70, 70);
    paint.setBrush(QColor(40, 80, 50));
    // The hill polygon's last three points close it along the bottom edge, so everything below the
    // ridge line is filled.
    paint.drawPolygon(QPolygon(
        {{0, 560}, {300, 420}, {620, 560}, {900, 470}, {1200, 580}, {1200, 800}, {0, 800}}));
    paint.end();
    // An ARGB image cleared to transparent, so only the pen strokes cover the page behind the
    // drawing.
    QImage drawing(240, 160, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    // The same painter is reused; it was ended on the photo before it begins on the drawing.
    paint.begin(&drawing);
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(QPen(QColor(30, 30, 120), 4));
    paint.drawEllipse(QRect(20, 30, 90, 90));
    paint.drawLine(130, 140, 220, 20);
    paint.drawLine(150, 20, 220, 20);
    paint.end();

    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat text;
    text.setFontFamilies({QStringLiteral("Arial")});
    text.setFontPointSize(12);
    // The character format is set before the text and again after each picture, so the text that
    // follows each picture is in this format too.
    cursor.setCharFormat(text);
    cursor.insertText(QStringLiteral("The evening at the lake, before the rain came:"));
    cursor.insertBlock();
    // The photo and the drawing go through PicturePreparer with different second arguments before
    // each is inserted.
    const auto prepared = quilla::platform::PicturePreparer::FromImage(photo, 360);
    quilla::richtext::PictureFormat::Insert(cursor, *prepared.picture);
    cursor.setCharFormat(text);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("And what I drew of the heron: "));
    quilla::richtext::PictureFormat::Insert(
        cursor, *quilla::platform::PicturePreparer::FromImage(drawing, 0).picture);
    cursor.setCharFormat(text);
    cursor.insertText(QStringLiteral(" (not a good likeness)."));
    // The document is returned as RTF text, the form SetEntryText takes below.
    return quilla::richtext::ToRtf(document).toStdString();
}

// Two seconds of a spoken-like tone, as the editor records it.
std::string MakeRecording(const QString& folder)
{
    // The WAV file is written into the diary folder.
    const QString path = QDir(folder).filePath(QStringLiteral("recording.wav"));
    quilla::platform::VoiceWavWriter writer;
    QString reason;
    QByteArray samples;
    // The loop writes twice kRate samples, so two seconds. Each byte is an unsigned sample centred
    // on 128 with amplitude 60, so it ranges from 68 to 188, and the sine repeats about every 25
    // samples.
    for (int i = 0; i < 2 * quilla::platform::VoiceWavWriter::kRate; ++i) {
        samples.append(static_cast<char>(128 + std::lround(60.0 * std::sin(i * 0.25))));
    }
    // If any step fails, the empty result leaves the entry without a voice clip below.
    if (!writer.Open(path, reason) || !writer.Append(samples, reason) || !writer.Finish(reason)) {
        return {};
    }
    return path.toStdString();
}

void MakeDiary(const std::string& indexPath, bool pictures, bool damaged)
{
    // The same length argument is passed to session.Select in main.
    CDiaryDatabase db(0, indexPath, static_cast<std::uint16_t>(indexPath.size() - 3));
    // The diary folder has to exist before the config and entries are written.
    QDir().mkpath(QString::fromStdString(db.DiaryFolder()));
    // The config is changed and written only when it can be read.
    if (db.ReadConfig()) {
        db.config.SetEnabled(DiaryConfig::Mood, true);
        db.config.SetEnabled(DiaryConfig::Weather, true);
        db.config.SetEnabled(DiaryConfig::Real1, true);
        db.config.SetCaption(DiaryConfig::Real1, "Weight");
        db.config.SetEnabled(DiaryConfig::Integer1, true);
        db.config.SetCaption(DiaryConfig::Integer1, "Steps");
        db.WriteConfig();
    }
    const char* descriptions[] = {"Rainy day", "Walk by the lake", "Doctor", "Birthday"};
    // Four entries on consecutive days, entry i at hour 9 + i.
    for (int i = 0; i < 4; ++i) {
        db.ClearEntry();
        db.entry.SetPassword("demo");
        db.entry.SetDateTime(
            QDateTime(QDate(2026, 3, 10 + i), QTime(9 + i, 30)).toSecsSinceEpoch());
        db.entry.SetDescription(descriptions[i]);
        for (int r = 0; r < EntryRecord::kRatingCount; ++r) {
            // Rating r of entry i is (r + i) % 10, so each entry's ratings are shifted by one from
            // the previous entry's.
            db.entry.SetRating(r, static_cast<std::int8_t>((r + i) % 10));
        }
        // Each entry gets two body regions, at indices i and 12 + i.
        db.entry.SetBodyRegion(i, static_cast<std::uint8_t>(i + 1));
        db.entry.SetBodyRegion(12 + i, static_cast<std::uint8_t>(6 - i));
        // Moods run -1 to 2, weights 71.5 down to 70.3 in steps of 0.4, and step counts 4000 to
        // 8500.
        db.entry.Set(EntryRecord::kMood, static_cast<std::int8_t>(i - 1));
        db.entry.Set(EntryRecord::kFloat1, 71.5f - 0.4f * static_cast<float>(i));
        db.entry.Set(EntryRecord::kInteger1, 4000 + 1500 * i);
        db.entry.Set(EntryRecord::kBodyTemperature, 36.6f + 0.2f * static_cast<float>(i));
        db.entry.Set(EntryRecord::kIndoorHumidity, 40 + i);
        if (pictures) {
            db.SetEntryText(0, TextWithPictures());
        } else {
            db.SetEntryText(0, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 It {\\b rained} "
                               "all morning; in the afternoon we walked to the {\\i lake}.\\par}");
        }
        // Only the main text (index 0) is damaged: everything after its first four bytes is kept,
        // with a fixed byte string in front.
        if (damaged) {
            // Its first four bytes overwritten, as a damaged disk block would leave it.
            db.SetEntryText(0, "\xE2\x80\x9C\xC2\xA7Zt" + db.EntryText(0).substr(4));
        }
        db.keep_voice = false;
        // Only the second entry made gets a third text and the recording; its voice mark follows
        // whether the recording was written.
        if (i == 1) {
            db.SetEntryText(2, "A short poem.");
            const std::string recording = MakeRecording(QString::fromStdString(db.DiaryFolder()));
            db.entry.SetHasVoice(!recording.empty());
            db.SetVoiceSource(recording);
        }
        db.AddEntry();
    }
    // Sorting runs once, after all four entries are added.
    db.SortEntries();
    // The planned item falls on the same day as the fourth entry.
    db.planned.SetDate(QDateTime(QDate(2026, 3, 13), QTime(8, 0)).toSecsSinceEpoch());
    db.planned.SetDescription("Call the doctor");
    db.planned.SetPriority(1);
    db.AddPlanned();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("show"),
                      QStringLiteral("page, text, body, params, spelling or spelling-options."),
                      QStringLiteral("window"), QStringLiteral("page")});
    parser.addOption({QStringLiteral("grab"), QStringLiteral("Save the window as PNG and quit."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("pictures"), QStringLiteral("Pictures in the entries.")});
    parser.addOption({QStringLiteral("damaged"), QStringLiteral("Damaged main texts.")});
    parser.addOption({QStringLiteral("print"),
                      QStringLiteral("Print the viewer's entry to a PDF file and quit."),
                      QStringLiteral("file")});
    parser.process(app);

    // The test-mode object has to stay alive until main returns.
    quilla::platform::PlatformTestMode platform; // no boxes, settings of its own
    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    // Without a skin that loads, the demo exits with code 1.
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    app::ProgramFolder = QStringLiteral(QUILLA_DEMO_PROGRAM_DIR);
    // The temporary folder, and the diary in it, is deleted when main returns.
    QTemporaryDir dir;
    const std::string indexPath =
        QDir(dir.path()).filePath(QStringLiteral("Demo.qli")).toStdString();
    MakeDiary(indexPath, parser.isSet(QStringLiteral("pictures")),
              parser.isSet(QStringLiteral("damaged")));
    DiarySession session;
    // The index path and the same length argument as in MakeDiary select the diary just made.
    session.Select(QString::fromStdString(indexPath),
                   static_cast<std::uint16_t>(indexPath.size() - 3), QStringLiteral("Demo"));

    // Printing returns before any window is shown; the exit code is 0 only when PrintEntries
    // reports one entry printed for index 1.
    if (parser.isSet(QStringLiteral("print"))) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(parser.value(QStringLiteral("print")));
        quilla::platform::PrintTarget target(std::move(printer), false);
        EntryPrinter print(target, 0, false);
        return print.PrintEntries(session, {1}) == 1 ? 0 : 1;
    }
    const QString show = parser.value(QStringLiteral("show"));
    std::unique_ptr<QWidget> window;
    // The position in this list is the viewer tab: page 0, viewparams 1, viewbody 2, medication 3.
    const QStringList viewerTabs = {QStringLiteral("page"), QStringLiteral("viewparams"),
                                    QStringLiteral("viewbody"), QStringLiteral("medication")};
    if (show == QLatin1String("voice")) {
        auto page = std::make_unique<CQuillaDlgDiary>(session);
        page->resize(600, 471);
        page->show();
        // The session is marked opened after the window is shown and before a row is selected.
        session.MarkOpened();
        page->List()->SelectRow(1);
        page->Viewer()->DiaryPage()->ChooseText(CQuillaPPViewDiary::kVoiceItem);
        window = std::move(page);
    } else if (viewerTabs.contains(show)) {
        auto page = std::make_unique<CQuillaDlgDiary>(session);
        page->resize(600, 471);
        page->show();
        session.MarkOpened();
        page->List()->SelectRow(1);
        page->Viewer()->SetActivePage(static_cast<int>(viewerTabs.indexOf(show)));
        if (show == QLatin1String("medication")) {
            CQuillaPPViewMedication* meds = page->Viewer()->MedicationPage();
            // Two medications are added through the page's own fields and its Add command, as if
            // typed in.
            for (const char* name : {"Ibuprofen", "Amitriptyline"}) {
                meds->SetItemText(CQuillaPPViewMedication::kName, QString::fromLatin1(name));
                meds->SetItemText(CQuillaPPViewMedication::kQuantity, QStringLiteral("10 mg"));
                meds->SetItemText(CQuillaPPViewMedication::kFrequency,
                                  QStringLiteral("Twice a day"));
                meds->SetItemText(CQuillaPPViewMedication::kDoctor, QStringLiteral("Dr Lane"));
                meds->Command(CQuillaPPViewMedication::kAdd);
            }
        }
        window = std::move(page);
    } else if (show == QLatin1String("calculator")) {
        auto calculator = std::make_unique<CQuillaDlgDiaryCalculator>(session);
        calculator->Command(CQuillaDlgDiaryCalculator::kCalculate);
        window = std::move(calculator);
    } else {
        // Every other --show value, unknown ones included, gets the entry editor; the spelling,
        // spelling-options and recording cases below rely on it.
        auto editor = std::make_unique<CQuillaPDAvari>(QStringLiteral("Edit an entry"), session);
        editor->SetEditPosition(3, 0);
        // body selects tab 1, params tab 2, and anything else tab 0.
        const int tab = show == QLatin1String("body") ? 1 : show == QLatin1String("params") ? 2 : 0;
        editor->SetActivePage(tab);
        if (parser.isSet(QStringLiteral("pictures"))) {
            // The photo selected, with its resizing handle.
            CCustomRichEdit* text = editor->DiaryPage()->TextEdit();
            // Each picture sits in the document as an object replacement character; find selects
            // the first one.
            QTextCursor photo = text->document()->find(QString(QChar::ObjectReplacementCharacter));
            text->setTextCursor(photo);
        }
        window = std::move(editor);
    }
    window->move(0, 0);
    window->show();
    // The window is what gets grabbed unless a dialog below takes its place.
    QWidget* grabbed = window.get();
    std::unique_ptr<SpellingDialog> spelling;
    if (show == QLatin1String("spelling")) {
        // The cast holds because "spelling" only reaches the final branch, which makes a
        // CQuillaPDAvari.
        auto* editor = static_cast<CQuillaPDAvari*>(window.get());
        // Misspelled words are added so the dialog has something to show.
        editor->DiaryPage()->TextEdit()->insertPlainText(
            QStringLiteral(" We saw a heorn and a kingfsher."));
        spelling = std::make_unique<SpellingDialog>(*editor->DiaryPage()->Spelling(),
                                                    editor->DiaryPage()->TextEdit(), editor);
        spelling->move(60, 60);
        spelling->show();
        grabbed = spelling.get();
    }
    if (show == QLatin1String("recording")) {
        // Needs a sound input; without one the page says so.
        static_cast<CQuillaPDAvari*>(window.get())
            ->DiaryPage()
            ->Command(CQuillaPPDiary::kVoiceRecord);
    }
    std::unique_ptr<SpellingOptionsDialog> spellingOptions;
    if (show == QLatin1String("spelling-options")) {
        auto* editor = static_cast<CQuillaPDAvari*>(window.get());
        spellingOptions =
            std::make_unique<SpellingOptionsDialog>(*editor->DiaryPage()->Spelling(), editor);
        spellingOptions->move(60, 60);
        spellingOptions->show();
        grabbed = spellingOptions.get();
    }
    if (parser.isSet(QStringLiteral("grab"))) {
        // A recording is given 3500 ms before the grab and every other window 400 ms. The app
        // exits 0 only when the PNG is saved. The lambda captures by reference, and app, parser
        // and grabbed all outlive exec.
        QTimer::singleShot(show == QLatin1String("recording") ? 3500 : 400, &app, [&] {
            app.exit(grabbed->grab().save(parser.value(QStringLiteral("grab"))) ? 0 : 1);
        });
    }
    return app.exec();
}
