/*
 * A program-wide options page that works on a Values snapshot read from the settings store at
 * construction. Show pushes that snapshot into the controls. TakeValues checks the reminder-days
 * field and then pulls the controls back into the snapshot. Store writes the snapshot to the
 * settings only when the caller asks, and reports whether the skin name changed against the name
 * read at construction. The constructor wires small handlers that keep linked controls in step:
 * the days field follows the reminder radio, and the minimise and password choices exclude each
 * other. The first OnKillActive, during the sheet's opening cycle, is let through without checks.
 */
#include "options/CQuillaPPOptionsGeneral.h"

#include "appstate/AppState.h"
#include "platform/Attention.h"
#include "platform/FileDialog.h"
#include "platform/FileErrorMessage.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "skin/SkinIndex.h"
#include "skin/SkinLoader.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

using quilla::platform::SettingsStore;

namespace {

// Parallel to the six delete fields: in both Show and TakeValues, the i-th id is the box for
// entry, reminder, planner, contacts, recipe and ingredient, in that order.
constexpr int kDeleteIds[] = {2126, 2130, 2128, 2125, 2129, 2127};
constexpr int kMinDays = 1;
// Inclusive bounds for the reminder-days field; TakeValues refuses anything outside them.
constexpr int kMaxDays = 355;

// The folder that holds "QLSkins": the program's, as the start-up found it.
QString SkinsHome()
{
    // An empty program folder falls back to the loader's default.
    return app::ProgramFolder.isEmpty() ? SkinLoader::DefaultProgramFolder() : app::ProgramFolder;
}

int Read(const char* name)
{
    // Thin wrappers over the settings store; the key strings used in FromSettings and Store must
    // match exactly for a value to round-trip.
    return SettingsStore::ReadSettingInt(QLatin1String(name));
}

void Write(const char* name, int value)
{
    SettingsStore::WriteSettingInt(QLatin1String(name), value);
}

} // namespace

CQuillaPPOptionsGeneral::Values CQuillaPPOptionsGeneral::Values::FromSettings()
{
    // Value-initialised, so every field starts at zero or empty before its key is read. Field
    // names differ from the keys; for example, loadAtStartup is stored under "LoadAtWinStartup".
    Values v{};
    v.loadAtStartup = Read("LoadAtWinStartup");
    v.minimizeOnLoad = Read("MinimizeOnLoad");
    v.openLastDiary = Read("OpenLastDiary");
    v.showReminderOnStart = Read("ShowReminderOnStart");
    v.alwaysOnTop = Read("AlwaysOnTop");
    v.firstShow = Read("FirstShow");
    v.minimizeLocation = Read("MinimizeLocation");
    v.passwordCheck = Read("PasswordCheck");
    v.afterRestore = Read("afterRestore");
    v.remindersShow = Read("RemindersShow");
    v.remindersDays = Read("RemindersDays");
    v.exitOption = Read("ExitOption");
    v.deleteEntry = Read("deleteEntry");
    v.deleteReminder = Read("deleteReminder");
    v.deletePlanner = Read("deletePlanner");
    v.deleteContacts = Read("deleteContacts");
    v.deleteRecipe = Read("deleteRecipe");
    v.deleteIngredient = Read("deleteIngredient");
    v.whichSkin = SettingsStore::ReadSettingString(QStringLiteral("whichSkin"));
    v.randomSkin = Read("randomSkin");
    v.remindersSound = Read("RemindersSound");
    v.remindersSoundFile = SettingsStore::ReadSettingString(QStringLiteral("RemindersSoundFile"));
    v.tipsStartup = Read("TipsStartup");
    return v;
}

CQuillaPPOptionsGeneral::CQuillaPPOptionsGeneral(QWidget* parent)
    : CCustomPropertyPage(kTemplate, SkinBackground::kBackAll, parent),
      m_values(Values::FromSettings()), m_skinBefore(m_values.whichSkin)
{
    SetItemText(kLoadAtStartup, StartupText());
    OnCommand(kOnlyToday, [this] {
        // Only-today greys the days field and its label, but the value stays, and TakeValues still
        // checks it.
        Item(kDaysLabel)->setEnabled(false);
        Item(kDays)->setEnabled(false);
    });
    OnCommand(kDaysBefore, [this] {
        Item(kDaysLabel)->setEnabled(true);
        Item(kDays)->setEnabled(true);
    });
    // Minimised at start-up, the password can only be asked once the window is shown.
    OnCommand(kMinimizeOnLoad, [this] {
        // Minimise on load forces the password check onto activation, and the next handler clears
        // minimise when checking immediately is picked, so the two are never both chosen.
        if (IsChecked(kMinimizeOnLoad)) {
            CheckRadioButton(kCheckOnActivation, kCheckImmediately, kCheckOnActivation);
        }
    });
    OnCommand(kCheckImmediately, [this] {
        if (IsChecked(kCheckImmediately)) {
            SetChecked(kMinimizeOnLoad, false);
        }
    });
    OnCommand(kChooseWav, [this] { ChooseWave(); });
    OnCommand(kTest, [this] { TestSound(); });
    // Connected before Show fills the list, so selecting the stored skin in Show updates the
    // author text.
    connect(Control<QComboBox>(kSkins), &QComboBox::currentIndexChanged, this,
            [this](int) { ShowSkinAuthor(); });
    Show();
}

QString CQuillaPPOptionsGeneral::StartupText()
{
    // "ubuntu:GNOME" names the session last.
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // When the variable is unset or holds only separators, a generic text is used.
    if (desktops.isEmpty()) {
        return QStringLiteral("Load at desktop login");
    }
    return QStringLiteral("Load at %1 login").arg(desktops.last());
}

void CQuillaPPOptionsGeneral::Show()
{
    const Values& v = m_values;
    SetChecked(kLoadAtStartup, v.loadAtStartup != 0);
    SetChecked(kMinimizeOnLoad, v.minimizeOnLoad != 0);
    SetChecked(kOpenLastDiary, v.openLastDiary != 0);
    SetChecked(kShowReminders, v.showReminderOnStart != 0);
    SetChecked(kAlwaysOnTop, v.alwaysOnTop != 0);
    SetChecked(kAfterRestore, v.afterRestore != 0);
    SetChecked(kRandomSkin, v.randomSkin != 0);
    // The tips box is inverted: it is checked for a stored 0, and TakeValues writes 0 when it is
    // checked.
    SetChecked(kTipsOnStartup, v.tipsStartup == 0);
    CheckRadioButton(kMinimizeNormally, kMinimizeToTray,
                     v.minimizeLocation == 0 ? kMinimizeNormally : kMinimizeToTray);
    CheckRadioButton(kCheckOnActivation, kCheckImmediately,
                     v.passwordCheck == 0 ? kCheckImmediately : kCheckOnActivation);
    CheckRadioButton(kOnlyToday, kDaysBefore, v.remindersShow == 0 ? kOnlyToday : kDaysBefore);
    CheckRadioButton(kExitNormally, kExitMinimize,
                     v.exitOption == 0 ? kExitNormally : kExitMinimize);
    CheckRadioButton(kBeep, kPlayWav, v.remindersSound == 0 ? kBeep : kPlayWav);
    const int deletes[] = {v.deleteEntry,    v.deleteReminder, v.deletePlanner,
                           v.deleteContacts, v.deleteRecipe,   v.deleteIngredient};
    for (int i = 0; i < 6; ++i) {
        SetChecked(kDeleteIds[i], deletes[i] != 0);
    }
    SetItemText(kDays, QString::number(v.remindersDays));
    // The days field is enabled only for the days-before choice, as the radio handlers do.
    Item(kDaysLabel)->setEnabled(v.remindersShow != 0);
    Item(kDays)->setEnabled(v.remindersShow != 0);

    auto* first = Control<QComboBox>(kFirstShow);
    first->clear();
    first->addItems({QStringLiteral("First-time help"), QStringLiteral("Diary"),
                     QStringLiteral("Reminders"), QStringLiteral("Planner"),
                     QStringLiteral("Contacts"), QStringLiteral("Cookbook")});
    // An out-of-range stored index shows no selection, and TakeValues then records -1 unless the
    // user picks an entry.
    first->setCurrentIndex(v.firstShow >= 0 && v.firstShow < first->count() ? v.firstShow : -1);

    auto* skins = Control<QComboBox>(kSkins);
    {
        // Signals are blocked while the list is rebuilt, so clearing and adding items do not start
        // an author lookup for each change.
        const QSignalBlocker quiet(skins);
        skins->clear();
        QStringList names = SkinLoader::SkinNames(SkinsHome());
        names.sort(Qt::CaseInsensitive);
        skins->addItems(names);
    }
    for (int i = 0; i < skins->count(); ++i) {
        // Names are matched case-insensitively; with no match, the list keeps the entry it already
        // has.
        if (skins->itemText(i).compare(v.whichSkin, Qt::CaseInsensitive) == 0) {
            skins->setCurrentIndex(i);
            break;
        }
    }
    // Run explicitly in case the current index did not change and so no signal came.
    ShowSkinAuthor();
    SetItemText(kWavePath, v.remindersSoundFile);
}

void CQuillaPPOptionsGeneral::ShowSkinAuthor()
{
    const QString name = Control<QComboBox>(kSkins)->currentText();
    // An empty list leaves the author text as it was.
    if (name.isEmpty()) {
        return;
    }
    const QString path = SkinLoader(SkinsHome()).SkinsFolder() + name + QStringLiteral(".QLS");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An open failure, like a short header below, shows a message and leaves the author text
        // of the previous skin.
        quilla::platform::FileErrorMessage::Show(this, path, file.errorString());
        return;
    }
    // Only the fixed-size index at the start of the file is read, and SkinIndex takes the author
    // from it.
    const QByteArray header = file.read(SkinIndex::kSize);
    if (header.size() < SkinIndex::kSize) {
        quilla::platform::MessageBox::Inform(this, QStringLiteral("The index size is incorrect!"));
        return;
    }
    SetItemText(kSkinAuthor, QStringLiteral(" by: %1").arg(SkinIndex(header).Author()));
}

void CQuillaPPOptionsGeneral::ChooseWave()
{
    quilla::platform::FileDialogRequest request;
    request.title = QStringLiteral("Specify WAVE sound file");
    request.filter = QStringLiteral("WAVE sound files (*.wav)|*.wav||");
    request.defaultExtension = QStringLiteral("wav");
    request.initialName = QStringLiteral("*.wav");
    request.mustExist = true;
    if (const auto chosen = quilla::platform::FileDialog::OpenFile(this, request)) {
        // Taken at once rather than in TakeValues, which never reads the path edit, so Test plays
        // the new file straight away; a cancelled dialog keeps the old path.
        m_values.remindersSoundFile = chosen->path;
        SetItemText(kWavePath, chosen->path);
    }
}

void CQuillaPPOptionsGeneral::TestSound()
{
    // Follows the radio as it is checked now, not the stored remindersSound.
    if (IsChecked(kPlayWav)) {
        quilla::platform::SoundPlayer::Play(this, m_values.remindersSoundFile,
                                            quilla::platform::SoundPlayer::Mode::Background);
    } else {
        quilla::platform::Attention::Beep();
    }
}

bool CQuillaPPOptionsGeneral::OnKillActive()
{
    if (!m_leftOnce) {
        // The sheet's opening cycle leaves this page before the user saw it.
        m_leftOnce = true;
        return true;
    }
    // On later leaves a failed days field refuses, keeping the page in front.
    return TakeValues();
}

bool CQuillaPPOptionsGeneral::TakeValues()
{
    bool ok = false;
    // " 30 " passes once trimmed, while "0", "356" or "abc" are refused before any field changes,
    // so m_values stays as it was.
    const int days = ItemText(kDays).trimmed().toInt(&ok);
    if (!ok || days < kMinDays || days > kMaxDays) {
        quilla::platform::MessageBox::Show(
            this, {QStringLiteral("Please enter an integer between %1 and %2.")
                       .arg(kMinDays)
                       .arg(kMaxDays),
                   QString(), quilla::platform::MessageIcon::Warning,
                   quilla::platform::MessageButtons::Ok, false});
        // Only the focus moves; the text is not selected.
        Item(kDays)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    Values& v = m_values;
    v.loadAtStartup = IsChecked(kLoadAtStartup) ? 1 : 0;
    v.minimizeOnLoad = IsChecked(kMinimizeOnLoad) ? 1 : 0;
    v.openLastDiary = IsChecked(kOpenLastDiary) ? 1 : 0;
    v.showReminderOnStart = IsChecked(kShowReminders) ? 1 : 0;
    v.alwaysOnTop = IsChecked(kAlwaysOnTop) ? 1 : 0;
    v.firstShow = Control<QComboBox>(kFirstShow)->currentIndex();
    v.minimizeLocation = IsChecked(kMinimizeToTray) ? 1 : 0;
    v.passwordCheck = IsChecked(kCheckOnActivation) ? 1 : 0;
    v.afterRestore = IsChecked(kAfterRestore) ? 1 : 0;
    v.remindersShow = IsChecked(kDaysBefore) ? 1 : 0;
    v.remindersDays = days;
    v.exitOption = IsChecked(kExitMinimize) ? 1 : 0;
    int* deletes[] = {&v.deleteEntry,    &v.deleteReminder, &v.deletePlanner,
                      &v.deleteContacts, &v.deleteRecipe,   &v.deleteIngredient};
    for (int i = 0; i < 6; ++i) {
        *deletes[i] = IsChecked(kDeleteIds[i]) ? 1 : 0;
    }
    // When no skins were found the name is empty, and the previous skin is kept.
    const QString skin = Control<QComboBox>(kSkins)->currentText();
    if (!skin.isEmpty()) {
        v.whichSkin = skin;
    }
    v.randomSkin = IsChecked(kRandomSkin) ? 1 : 0;
    v.remindersSound = IsChecked(kPlayWav) ? 1 : 0;
    v.tipsStartup = IsChecked(kTipsOnStartup) ? 0 : 1;
    return true;
}

bool CQuillaPPOptionsGeneral::Store(int printHeadSize, int printBodySize) const
{
    const Values& v = m_values;
    Write("OpenLastDiary", v.openLastDiary);
    Write("ShowReminderOnStart", v.showReminderOnStart);
    Write("RemindersDays", v.remindersDays);
    Write("RemindersShow", v.remindersShow);
    Write("RemindersSound", v.remindersSound);
    SettingsStore::WriteSettingString(QStringLiteral("RemindersSoundFile"), v.remindersSoundFile);
    Write("LoadAtWinStartup", v.loadAtStartup);
    Write("MinimizeOnLoad", v.minimizeOnLoad);
    Write("MinimizeLocation", v.minimizeLocation);
    Write("PasswordCheck", v.passwordCheck);
    Write("FirstShow", v.firstShow);
    Write("ExitOption", v.exitOption);
    Write("AlwaysOnTop", v.alwaysOnTop);
    Write("deleteEntry", v.deleteEntry);
    Write("deleteReminder", v.deleteReminder);
    Write("deletePlanner", v.deletePlanner);
    Write("deleteContacts", v.deleteContacts);
    Write("deleteRecipe", v.deleteRecipe);
    Write("deleteIngredient", v.deleteIngredient);
    Write("afterRestore", v.afterRestore);
    Write("randomSkin", v.randomSkin);
    Write("TipsStartup", v.tipsStartup);
    SettingsStore::WriteSettingString(QStringLiteral("whichSkin"), v.whichSkin);
    // A negative size means none was given, so that key is left alone.
    if (printHeadSize >= 0) {
        Write("Print Head Size", printHeadSize);
    }
    if (printBodySize >= 0) {
        Write("Print Body Size", printBodySize);
    }
    // Compared case-insensitively, so saving "Blue" over "blue" does not count as a change.
    return v.whichSkin.compare(m_skinBefore, Qt::CaseInsensitive) != 0;
}
