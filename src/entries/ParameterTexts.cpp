/*
 * Turns an entry's enabled parameters into items of title, value name and number, in the editor's
 * row order, and formats one item either as the viewer's list shows it or as a printed line. Named
 * values are looked up at the stored value plus an offset; items without a name carry their value
 * in number or in real.
 */
#include "entries/ParameterTexts.h"

#include <algorithm>

namespace {

using G = DiaryConfig::Group;

QString NameOf(const DiaryConfig& config, G group, int index, int count)
{
    // Empty for an index outside 0..count-1, e.g. a Scale3 value of 1 gives index 3 of 3 and no
    // name.
    if (index < 0 || index >= count) {
        return QString();
    }
    return QString::fromStdString(config.ValueName(group, index));
}

} // namespace

std::vector<ParameterTexts::Item> ParameterTexts::Enabled(const DiaryConfig& config,
                                                          const EntryRecord& record)
{
    using P = ParameterList::Parameter;
    std::vector<Item> items;
    const auto title = [&](G g) { return QString::fromStdString(config.Caption(g)); };
    // Skips a disabled group. The name index is the value plus the offset, so mood -3 names index
    // 0 and mood 3 names index 6, while number keeps the raw value.
    const auto named = [&](P p, G g, const QString& heading, int offset, int count) {
        if (!config.Enabled(g)) {
            return;
        }
        const int value = ParameterList::ValueOf(p, record);
        items.push_back({p, heading, NameOf(config, g, value + offset, count), value, 0.0f});
    };
    named(P::Mood, G::Mood, QStringLiteral("Mood"), 3, 7);
    named(P::Scale5, G::Dream, title(G::Dream), 2, 5);
    named(P::Scale3, G::Fatigue, title(G::Fatigue), 2, 3);
    named(P::Scale4, G::Shape, title(G::Shape), 3, 4);
    for (const auto& [p, g] : {std::pair{P::CheckMark1, G::YesNo1}, {P::CheckMark2, G::YesNo2}}) {
        if (config.Enabled(g)) {
            // Any non-zero check mark is stored as 1, so the formatting below needs only the test
            // against 0.
            items.push_back({p, title(g), {}, ParameterList::ValueOf(p, record) != 0 ? 1 : 0, 0});
        }
    }
    if (config.Enabled(G::Real1)) {
        // Reals go into real, and number stays 0.
        items.push_back({P::Float1, title(G::Real1), {}, 0, record.Get(EntryRecord::kFloat1)});
    }
    if (config.Enabled(G::Real2)) {
        items.push_back({P::Float2, title(G::Real2), {}, 0, record.Get(EntryRecord::kFloat2)});
    }
    for (const auto& [p, g] : {std::pair{P::Integer1, G::Integer1}, {P::Integer2, G::Integer2}}) {
        if (config.Enabled(g)) {
            items.push_back({p, title(g), {}, ParameterList::ValueOf(p, record), 0});
        }
    }
    // Weather and the choices use offset 0, so the stored value is itself the name index; the
    // choice count is clamped as the editor clamps it.
    named(P::Weather, G::Weather, QStringLiteral("Weather"), 0, 5);
    for (int k = 0; k < 3; ++k) {
        const G g = static_cast<G>(G::Spin1 + k);
        named(static_cast<P>(P::Spin1 + k), g, title(g), 3, 7);
    }
    for (int k = 0; k < 3; ++k) {
        const G g = static_cast<G>(G::Choice1 + k);
        const int count = std::clamp(config.ChoiceCount(k), 1, DiaryConfig::kChoiceMaxNames);
        named(static_cast<P>(P::Combo1 + k), g, title(g), 0, count);
    }
    return items;
}

QString ParameterTexts::ViewerValue(const Item& item)
{
    using P = ParameterList::Parameter;
    switch (item.parameter) {
    case P::CheckMark1:
    case P::CheckMark2:
        return item.number != 0 ? QStringLiteral("YES") : QStringLiteral("NO");
    case P::Float1:
    case P::Float2:
        return QString::asprintf("%0.2f", static_cast<double>(item.real));
    case P::Integer1:
    case P::Integer2:
        return QString::asprintf("%d", item.number);
    default:
        // Scales, spins, weather and choices show their name, which is empty when the value had
        // none.
        return item.name;
    }
}

QString ParameterTexts::PrintedLine(const Item& item)
{
    using P = ParameterList::Parameter;
    switch (item.parameter) {
    // Mood and weather print a fixed heading; the other named items print their configured title.
    case P::Mood:
        return QStringLiteral("Mood: ") + item.name;
    case P::Weather:
        return QStringLiteral("Weather: ") + item.name;
    case P::CheckMark1:
    case P::CheckMark2:
        return item.title + QStringLiteral(": ") +
               (item.number != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    case P::Float1:
    case P::Float2:
        // No space goes before "=", e.g. the title "Weight" with 70.5 prints "Weight= 70.50".
        return item.title + QString::asprintf("= %0.2f", static_cast<double>(item.real));
    case P::Integer1:
    case P::Integer2:
        return item.title + QString::asprintf("= %d", item.number);
    default:
        return item.title + QStringLiteral(": ") + item.name;
    }
}
