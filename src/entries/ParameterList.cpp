/*
 * Fills a custom list control with one row per enabled entry parameter and reads the edited values
 * back into a record. Load clears the list, keeps in m_rows which row shows each parameter (-1
 * when it has none) and sets each value cell as a spin, a combo or a text edit. Collect ends any
 * edit in progress and writes back only the parameters that have a row. The constructor forwards
 * spin steps on the mood row as moodChanged, so a caller can follow the mood while it is being
 * edited.
 */
#include "entries/ParameterList.h"

#include "controls/CCustomListCtrl.h"

#include <algorithm>
#include <cstdlib>

namespace {

using G = DiaryConfig::Group;

// Names of the first count values of a group, by index from 0.
QStringList Names(const DiaryConfig& config, G group, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QString::fromStdString(config.ValueName(group, i));
    }
    return names;
}

QString Title(const DiaryConfig& config, G group)
{
    return QString::fromStdString(config.Caption(group));
}

// Numbers read back as the standard conversions read them: leading digits count, else 0.
float LeadingFloat(const QString& text)
{
    // strtof skips leading spaces and stops at the first character that cannot continue a number,
    // so "1.5kg" gives 1.5 and "kg" gives 0.
    return std::strtof(text.toLatin1().constData(), nullptr);
}

std::int32_t LeadingInteger(const QString& text)
{
    // Base 10 only, so "0x10" reads as 0.
    return static_cast<std::int32_t>(std::strtol(text.toLatin1().constData(), nullptr, 10));
}

} // namespace

ParameterList::ParameterList(CCustomListCtrl* list) : QObject(list), m_list(list)
{
    // Every parameter starts without a row until Load adds one.
    m_rows.fill(-1);
    // Columns are inserted only when the control has none, so building a second ParameterList on
    // the same list does not duplicate them.
    if (m_list->GetColumnCount() == 0) {
        m_list->InsertColumn(0, QStringLiteral("Description"), 72);
        m_list->InsertColumn(1, QStringLiteral("Value"), 96, Qt::AlignRight);
    }
    m_list->SetSingleSelection(true);
    m_list->SetFullRowSelect(true);
    m_list->setHeaderHidden(true);
    // Only steps on the row that now holds the mood emit moodChanged. The row >= 0 test keeps a
    // step reported with row -1 from matching a disabled mood, whose entry is also -1.
    connect(m_list, &CCustomListCtrl::spinStepped, this, [this](int row, int value) {
        if (row >= 0 && row == m_rows[Mood]) {
            emit moodChanged(value);
        }
    });
}

// Only the three spin slots are set, each to SpinLow(k) narrowed to 8 bits; every other field
// keeps what the record had.
void ParameterList::ApplyNewEntryDefaults(const DiaryConfig& config, EntryRecord& record)
{
    for (int k = 0; k < 3; ++k) {
        record.SetSpin(k, static_cast<std::int8_t>(config.SpinLow(k)));
    }
}

// Float1 and Float2 fall to the default and give 0, because Load and ParameterTexts read their
// values from the record as floats.
int ParameterList::ValueOf(Parameter p, const EntryRecord& r)
{
    switch (p) {
    case Mood:
        return r.Get(EntryRecord::kMood);
    case Scale5:
        return r.Get(EntryRecord::kScale5);
    case Scale3:
        return r.Get(EntryRecord::kScale3);
    case Scale4:
        return r.Get(EntryRecord::kScale4);
    case CheckMark1:
        return r.Get(EntryRecord::kCheckMark1);
    case CheckMark2:
        return r.Get(EntryRecord::kCheckMark2);
    case Integer1:
        return r.Get(EntryRecord::kInteger1);
    case Integer2:
        return r.Get(EntryRecord::kInteger2);
    case Weather:
        return r.Get(EntryRecord::kWeather);
    case Spin1:
    case Spin2:
    case Spin3:
        // Spin1 to Spin3 are consecutive in the enum, so p - Spin1 gives slots 0 to 2; the combos
        // follow the same pattern.
        return r.Spin(p - Spin1);
    case Combo1:
    case Combo2:
    case Combo3:
        return r.Combo(p - Combo1);
    default:
        return 0;
    }
}

void ParameterList::Load(const DiaryConfig& config, bool configured, const EntryRecord& record)
{
    // Rows are rebuilt from scratch and the map is reset, so a parameter disabled since the last
    // Load ends at -1 rather than pointing at a stale row.
    m_list->DeleteAllRows();
    m_rows.fill(-1);
    if (!configured) {
        return;
    }
    const QStringList noYes = {QStringLiteral("NO"), QStringLiteral("YES")};
    // Appends the row at the end and records its index, so the rows follow the order of the calls
    // below.
    const auto add = [&](Parameter p, const QString& title) {
        m_rows[p] = m_list->InsertRow(m_list->GetRowCount(), title);
        return m_rows[p];
    };
    const auto spin = [&](Parameter p, G g, const QString& title, int offset, int low, int high,
                          int names) {
        if (config.Enabled(g)) {
            const int row = add(p, title);
            // A stored value out of range is shown clamped, e.g. a Scale3 value of 2 shows as 0;
            // Collect then saves the clamped value.
            const int value = std::clamp(ValueOf(p, record), low, high);
            m_list->SetCellSpin(offset, value, row, 1, Names(config, g, names), low, high);
        }
    };
    const auto combo = [&](Parameter p, G g, const QString& title, const QStringList& labels) {
        if (config.Enabled(g)) {
            const int row = add(p, title);
            const int value = ValueOf(p, record);
            // A value outside the labels falls back to the first label, e.g. a check mark stored
            // as 5 shows NO.
            m_list->SetCellCombo(value >= 0 && value < labels.size() ? value : 0, labels, row, 1);
        }
    };
    // Mood spans -3..3 with seven names, Scale5 -2..2 with five, Scale3 -2..0 with three and
    // Scale4 -3..0 with four; each offset is minus the low bound.
    spin(Mood, G::Mood, QStringLiteral("Mood"), 3, -3, 3, 7);
    spin(Scale5, G::Dream, Title(config, G::Dream), 2, -2, 2, 5);
    spin(Scale3, G::Fatigue, Title(config, G::Fatigue), 2, -2, 0, 3);
    spin(Scale4, G::Shape, Title(config, G::Shape), 3, -3, 0, 4);
    combo(CheckMark1, G::YesNo1, Title(config, G::YesNo1), noYes);
    combo(CheckMark2, G::YesNo2, Title(config, G::YesNo2), noYes);
    // Reals are shown to two decimals, e.g. 3.14159 as 3.14, and Collect reads that text back, so
    // saving an untouched row stores the rounded value.
    const std::pair<Parameter, G> floats[] = {{Float1, G::Real1}, {Float2, G::Real2}};
    for (const auto& [p, g] : floats) {
        if (config.Enabled(g)) {
            const int row = add(p, Title(config, g));
            const float value =
                record.Get(p == Float1 ? EntryRecord::kFloat1 : EntryRecord::kFloat2);
            m_list->SetCellEdit(1, row, false, true,
                                QString::asprintf("%0.2f", static_cast<double>(value)));
        }
    }
    const std::pair<Parameter, G> integers[] = {{Integer1, G::Integer1}, {Integer2, G::Integer2}};
    for (const auto& [p, g] : integers) {
        if (config.Enabled(g)) {
            const int row = add(p, Title(config, g));
            m_list->SetCellEdit(1, row, true, false, QString::asprintf("%d", ValueOf(p, record)));
        }
    }
    combo(Weather, G::Weather, QStringLiteral("Weather"), Names(config, G::Weather, 5));
    for (int k = 0; k < 3; ++k) {
        const G g = static_cast<G>(G::Spin1 + k);
        // Configured bounds are clamped into -3..3 and high is held at least at low, e.g. a low of
        // 2 and a high of -1 leave the single value 2; offset 3 and all seven names stay.
        const int low = std::clamp(config.SpinLow(k), -3, 3);
        const int high = std::clamp(config.SpinHigh(k), low, 3);
        spin(static_cast<Parameter>(Spin1 + k), g, Title(config, g), 3, low, high, 7);
    }
    for (int k = 0; k < 3; ++k) {
        const G g = static_cast<G>(G::Choice1 + k);
        // The count is held to 1..kChoiceMaxNames, so every choice combo has at least one label.
        const int count = std::clamp(config.ChoiceCount(k), 1, DiaryConfig::kChoiceMaxNames);
        combo(static_cast<Parameter>(Combo1 + k), g, Title(config, g), Names(config, g, count));
    }
}

void ParameterList::Collect(EntryRecord& r) const
{
    // Any edit still open is ended first, so a half-typed cell is read with its current text.
    m_list->EndEditing();
    // Cell values are floored, spins at -3 and choices at 0, before they are stored.
    const auto value = [this](Parameter p) {
        return std::max(-3, m_list->GetCellValue(m_rows[p], 1));
    };
    const auto choice = [this](Parameter p) {
        return std::max(0, m_list->GetCellValue(m_rows[p], 1));
    };
    // Values are narrowed to the record's 8-bit fields with a plain cast.
    const auto i8 = [](int v) { return static_cast<std::int8_t>(v); };
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    for (int p = 0; p < Count; ++p) {
        // Parameters without a row are skipped, so their stored values stay as they were.
        if (m_rows[p] < 0) {
            continue;
        }
        const auto param = static_cast<Parameter>(p);
        switch (param) {
        case Mood:
            r.Set(EntryRecord::kMood, i8(value(param)));
            break;
        case Scale5:
            r.Set(EntryRecord::kScale5, i8(value(param)));
            break;
        case Scale3:
            r.Set(EntryRecord::kScale3, i8(value(param)));
            break;
        case Scale4:
            r.Set(EntryRecord::kScale4, i8(value(param)));
            break;
        case CheckMark1:
            r.Set(EntryRecord::kCheckMark1, u8(choice(param)));
            break;
        case CheckMark2:
            r.Set(EntryRecord::kCheckMark2, u8(choice(param)));
            break;
        case Float1:
            r.Set(EntryRecord::kFloat1, LeadingFloat(m_list->GetCellText(m_rows[p], 1)));
            break;
        case Float2:
            r.Set(EntryRecord::kFloat2, LeadingFloat(m_list->GetCellText(m_rows[p], 1)));
            break;
        case Integer1:
            r.Set(EntryRecord::kInteger1, LeadingInteger(m_list->GetCellText(m_rows[p], 1)));
            break;
        case Integer2:
            r.Set(EntryRecord::kInteger2, LeadingInteger(m_list->GetCellText(m_rows[p], 1)));
            break;
        case Weather:
            r.Set(EntryRecord::kWeather, i8(choice(param)));
            break;
        case Spin1:
        case Spin2:
        case Spin3:
            r.SetSpin(p - Spin1, i8(value(param)));
            break;
        case Combo1:
        case Combo2:
        case Combo3:
            r.SetCombo(p - Combo1, i8(choice(param)));
            break;
        // Count is not a parameter; it appears only so that the switch names every enumerator.
        case Count:
            break;
        }
    }
}
