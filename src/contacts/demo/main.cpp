// quilla_contacts_demo [--skin NAME] [--quit-after MS]
// Shows the contacts page over a small diary made in a temporary folder, under a chosen skin,
// with the first contact loaded into the form, for looking at it (not shipped).

#include "contacts/CQuillaDlgAddress.h"
#include "contacts/ContactTable.h"
#include "controls/CCustomListCtrl.h"
#include "session/DiarySession.h"
#include "skin/SkinLoader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void MakeDiary(DiarySession& session)
{
    // Each row is read by field index up to kFieldCount, so a row must hold at least that many
    // strings.
    const char* rows[][10] = {
        {"Anna Berg", "Berg & Sons", "12 Mill Lane\nYork YO1 7HH", "01904 555 010", "01904 555 011",
         "07700 900 123", "", "anna@example.org", "www.example.org",
         "Met at the choir; birthday 3 May"},
        {"bob Carter", "", "4 Quay Street\nBristol", "0117 496 0000", "", "07700 900 456", "",
         "bob@example.com", "", ""},
        {"Dr. Chen Li", "City Clinic", "Clinic Road 1", "", "020 7946 0958", "", "020 7946 0959",
         "reception@clinic.example", "https://clinic.example", "Tuesdays"}};
    std::vector<ContactFields> contacts;
    for (const auto& row : rows) {
        ContactFields c;
        for (int f = 0; f < ContactFields::kFieldCount; ++f) {
            c[f] = QString::fromUtf8(row[f]);
        }
        contacts.push_back(c);
    }
    // The contacts are added and sorted through the session's diary storage, as the page would
    // store them.
    CDiaryDatabase db = session.Storage();
    ContactTable::AddAndSort(db, contacts);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("skin"), QStringLiteral("Skin to load."),
                      QStringLiteral("name"), SkinLoader::kDefaultSkin});
    parser.addOption({QStringLiteral("quit-after"), QStringLiteral("Quit after this many ms."),
                      QStringLiteral("ms")});
    parser.process(app);

    SkinLoader loader(QStringLiteral(QUILLA_DEMO_PROGRAM_DIR));
    // Exits with status 1 when neither the chosen skin nor its fallback loads.
    if (!loader.LoadSkinWithFallback(parser.value(QStringLiteral("skin")))) {
        return 1;
    }
    // The temporary folder and the diary in it are removed when folder is destroyed, after the
    // event loop ends.
    QTemporaryDir folder;
    const QString index = folder.filePath(QStringLiteral("Demo.qli"));
    DiarySession session;
    session.Select(index, static_cast<std::uint16_t>(index.toUtf8().size() - 3),
                   QStringLiteral("Demo"));
    session.MarkOpened();
    session.SetFirstPromptClosed();
    MakeDiary(session);

    CQuillaDlgAddress page(session);
    page.move(0, 0);
    page.show();
    // Selecting the first row fills the form with that contact.
    page.List()->SelectRow(0);
    // Lets unattended runs end by themselves. A value that is not a number reads as 0, which quits
    // on the first pass of the event loop.
    if (parser.isSet(QStringLiteral("quit-after"))) {
        QTimer::singleShot(parser.value(QStringLiteral("quit-after")).toInt(), &app,
                           &QApplication::quit);
    }
    return app.exec();
}
