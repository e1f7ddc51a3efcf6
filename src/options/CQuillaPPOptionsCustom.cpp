/*
 * Runs the options page for the named parameters, shortcut texts, diary type names, and print
 * fonts and sizes. Each NamedParameter row drives the same steps for its parameter. The
 * constructor fills empty stored texts with defaults when a configuration was read, and Show
 * copies the working m_config and sizes into the controls. TakeValues checks every edit before
 * copying any back, ApplyTo writes the working values into a record, and Reset restores defaults.
 * Font picks go straight to the settings store, while the sizes stay in members for the caller to
 * read.
 */
#include "options/CQuillaPPOptionsCustom.h"

#include "appstate/AppState.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QFontDatabase>
#include <array>

using quilla::platform::SettingsStore;

namespace {

// One parameter's configuration group, its control ids, its graph series, the caption used when
// the stored one is empty, and whether Reset enables it.
struct NamedParameter
{
    DiaryConfig::Group group;
    int edit, enable, check, colour, series;
    const char* shownWhenEmpty;
    bool enabledByReset;
};
constexpr std::array<NamedParameter, 6> kParameters = {{
    {DiaryConfig::YesNo1, 2234, 2118, 2892, 2891, 4, "Menstruus", true},
    {DiaryConfig::YesNo2, 2235, 2119, 2895, 2896, 5, "Copulation", true},
    {DiaryConfig::Real1, 2236, 2133, 2897, 2898, 6, "Temperature", true},
    {DiaryConfig::Real2, 2237, 2134, 2899, 2900, 7, "no name", false},
    {DiaryConfig::Integer1, 2238, 2135, 2901, 2902, 8, "Weight", true},
    {DiaryConfig::Integer2, 2239, 2136, 2903, 2904, 9, "no name", false},
}};
// Names given to empty diary types when a configuration is read, in type order.
constexpr std::array<const char*, 5> kTypesShownWhenEmpty = {"Finance", "Drafts", "Journal",
                                                             "E-mails", "Poetry"};
// The reset's fourth name is "E-mail", not the "E-mails" of a new diary.
constexpr std::array<const char*, 5> kTypesAfterReset = {"Finance", "Drafts", "Journal", "E-mail",
                                                         "Poetry"};

// Default shortcut text, numbered from 1: i = 0 gives "text for hotkey1".
std::string DefaultShortcut(int i)
{
    return "text for hotkey" + std::to_string(i + 1);
}

// Group ids for the shared page helpers: the parameter's enable switch and caption edit, with 0 in
// the last field.
CQuillaPPOptionsDiaryPage::GroupIds IdsOf(const NamedParameter& p)
{
    return {p.group, p.enable, p.edit, 0};
}

} // namespace

CQuillaPPOptionsCustom::CQuillaPPOptionsCustom(DiarySession& session, const DiaryConfig& config,
                                               bool configRead, QWidget* parent)
    : CQuillaPPOptionsDiaryPage(kTemplate, session, config, configRead, parent),
      m_headSize(SettingsStore::ReadSettingInt(QStringLiteral("Print Head Size"))),
      m_bodySize(SettingsStore::ReadSettingInt(QStringLiteral("Print Body Size")))
{
    // Defaults are filled in only for a configuration that was read; the filled texts are then
    // shown and stored like typed ones.
    if (m_configRead) {
        for (const NamedParameter& p : kParameters) {
            if (m_config.Caption(p.group).empty()) {
                m_config.SetCaption(p.group, p.shownWhenEmpty);
            }
        }
        for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
            if (m_config.ShortcutText(i).empty()) {
                m_config.SetShortcutText(i, DefaultShortcut(i));
            }
        }
        for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
            if (m_config.DiaryTypeName(i).empty()) {
                m_config.SetDiaryTypeName(i, kTypesShownWhenEmpty[static_cast<std::size_t>(i)]);
            }
        }
    }
    for (const NamedParameter& p : kParameters) {
        AddGraphRow(p.check, p.colour, 0, 0, p.series);
    }
    FillFonts();
    // A font is written the moment the user picks it, whichever button ends the sheet.
    for (const auto& [list, setting] :
         {std::pair{kHeadFont, "Print Head Font"}, std::pair{kBodyFont, "Print Body Font"}}) {
        auto* combo = Control<QComboBox>(list);
        const QString name = QLatin1String(setting);
        // The lambda captures the combo and the setting name by value, so each connection writes
        // its own font.
        connect(combo, &QComboBox::activated, this, [combo, name](int) {
            SettingsStore::WriteSettingString(name, combo->currentText());
        });
    }
    OnCommand(kReset, [this] { Reset(); });
    Show();
    ShowGraphRows();
}

void CQuillaPPOptionsCustom::FillFonts()
{
    // The application's list of installed fonts is preferred; the font database is asked only when
    // that list is empty.
    QStringList fonts = app::InstalledFonts;
    if (fonts.isEmpty()) {
        fonts = QFontDatabase::families();
    }
    for (int id : {kHeadFont, kBodyFont}) {
        auto* combo = Control<QComboBox>(id);
        combo->clear();
        combo->addItems(fonts);
        combo->model()->sort(0);
    }
}

void CQuillaPPOptionsCustom::BecomeActive()
{
    for (const auto& [list, setting] :
         {std::pair{kBodyFont, "Print Body Font"}, std::pair{kHeadFont, "Print Head Font"}}) {
        auto* combo = Control<QComboBox>(list);
        const QString wanted = SettingsStore::ReadSettingString(QLatin1String(setting));
        for (int i = 0; i < combo->count(); ++i) {
            // Case-insensitive prefix match on the sorted list: a stored "arial" selects "Arial"
            // before "Arial Black", and a name that no item starts with leaves the current
            // selection.
            if (combo->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
                combo->setCurrentIndex(i);
                break;
            }
        }
    }
}

void CQuillaPPOptionsCustom::Show()
{
    for (const NamedParameter& p : kParameters) {
        ShowGroup(IdsOf(p));
    }
    for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
        SetText(kFirstShortcut + i, FromRecord(m_config.ShortcutText(i)));
    }
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        SetText(kFirstTypeName + i, FromRecord(m_config.DiaryTypeName(i)));
    }
    SetText(kHeadSize, QString::number(m_headSize));
    SetText(kBodySize, QString::number(m_bodySize));
}

bool CQuillaPPOptionsCustom::TakeValues()
{
    // Every length and both sizes are checked before anything is taken, so a rejected value leaves
    // the working configuration and sizes unchanged.
    for (const NamedParameter& p : kParameters) {
        if (!CheckLength(p.edit, kMaxName)) {
            return false;
        }
    }
    for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
        if (!CheckLength(kFirstShortcut + i, kMaxShortcut)) {
            return false;
        }
    }
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        if (!CheckLength(kFirstTypeName + i, kMaxTypeName)) {
            return false;
        }
    }
    int head = 0;
    int body = 0;
    // Both print sizes must lie between 8 and 20.
    if (!CheckRange(kHeadSize, 8, 20, &head) || !CheckRange(kBodySize, 8, 20, &body)) {
        return false;
    }
    for (const NamedParameter& p : kParameters) {
        TakeGroup(IdsOf(p));
    }
    for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
        m_config.SetShortcutText(i, ToRecord(Text(kFirstShortcut + i)));
    }
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        m_config.SetDiaryTypeName(i, ToRecord(Text(kFirstTypeName + i)));
    }
    m_headSize = head;
    m_bodySize = body;
    return true;
}

void CQuillaPPOptionsCustom::ApplyTo(DiaryConfig& record) const
{
    for (const NamedParameter& p : kParameters) {
        CopyGroup(IdsOf(p), m_config, record);
    }
    for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
        record.SetShortcutText(i, m_config.ShortcutText(i));
    }
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        record.SetDiaryTypeName(i, m_config.DiaryTypeName(i));
    }
}

void CQuillaPPOptionsCustom::Reset()
{
    // Fonts, sizes and graph rows keep what they show.
    for (const NamedParameter& p : kParameters) {
        // Every parameter gets its default caption; Real2 and Integer2 are switched off and the
        // other four on.
        m_config.SetCaption(p.group, p.shownWhenEmpty);
        m_config.SetEnabled(p.group, p.enabledByReset);
    }
    for (int i = 0; i < DiaryConfig::kShortcutCount; ++i) {
        m_config.SetShortcutText(i, DefaultShortcut(i));
    }
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        m_config.SetDiaryTypeName(i, kTypesAfterReset[static_cast<std::size_t>(i)]);
    }
    // Show rewrites the size edits from m_headSize and m_bodySize, so the texts in the edits are
    // saved first and put back afterwards, keeping size entries that are not yet saved.
    const QString head = Text(kHeadSize);
    const QString body = Text(kBodySize);
    Show();
    SetText(kHeadSize, head);
    SetText(kBodySize, body);
}
