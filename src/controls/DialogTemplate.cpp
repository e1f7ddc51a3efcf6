/*
 * Reads dialog templates from JSON resources and checks them. Find is the entry point: on its
 * first call LoadAll parses every JSON file in the ":/dialogs" resource folder through FromJson,
 * and keeps the results by id for all later calls. FromJson checks the dialog's own fields, then
 * hands each control object to ReadControl. ReadControl resolves the kind name and accepts only
 * the style words that StylesOf lists for that kind. The first bad control rejects the whole
 * template, and the reason reaches the caller through Fail in the optional error string.
 */
#include "controls/DialogTemplate.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct KindName
{
    const char* name;
    ControlKind kind;
    const char* styles;
};

// Maps each JSON kind name to its ControlKind and to the space-separated style words that kind
// accepts beyond the common ones. Each kind appears once.
const KindName kKinds[] = {
    {"static", ControlKind::Static, "center right sunken"},
    {"group", ControlKind::Group, ""},
    {"button", ControlKind::Button, "solid raised nofocus nohover noshift"},
    {"defbutton", ControlKind::DefButton, "solid raised nofocus nohover noshift"},
    {"check", ControlKind::Check, "pushlike solid raised nofocus nohover noshift"},
    {"radio", ControlKind::Radio, "pushlike solid raised nofocus nohover noshift"},
    {"edit", ControlKind::Edit, "multiline password number readonly wantreturn vscroll right"},
    {"combo", ControlKind::Combo, "sorted editable"},
    {"listbox", ControlKind::ListBox, "sorted multiple"},
    {"spin", ControlKind::Spin, ""},
    {"slider", ControlKind::Slider, "ticks"},
    {"progress", ControlKind::Progress, ""},
    {"date", ControlKind::Date, "longdate"},
    {"time", ControlKind::Time, ""},
    {"calendar", ControlKind::Calendar, "multiselect"},
    {"tab", ControlKind::Tab, ""},
    {"richedit", ControlKind::RichEdit, "readonly"},
    {"tree", ControlKind::Tree, ""},
    {"custom", ControlKind::Custom, ""},
    {"picture", ControlKind::Picture, ""},
    {"colorbutton", ControlKind::ColorButton, ""},
    {"titlebar", ControlKind::TitleBar, ""},
};

// Stores the reason only when the caller asked for one. It always returns false, so bool readers
// can return it directly.
bool Fail(QString* error, const QString& reason)
{
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

bool ReadRect(const QJsonValue& value, QRect* rect)
{
    const QJsonArray numbers = value.toArray();
    if (numbers.size() != 4) {
        return false;
    }
    for (const QJsonValue& n : numbers) {
        // JSON numbers all arrive as doubles, so this only rejects strings, nulls and other
        // non-numbers.
        if (!n.isDouble()) {
            return false;
        }
    }
    *rect = QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
    return true;
}

bool ReadControl(const QJsonObject& object, ControlTemplate* control, QString* error)
{
    // Error messages name the control by its id, shown as -1 when the id is missing. That same -1
    // then marks the control as having no id.
    const QString where = QStringLiteral("control %1: ").arg(object.value("id").toInt(-1));
    const std::optional<ControlKind> kind =
        DialogTemplate::KindFromName(object.value("kind").toString());
    if (!kind) {
        return Fail(error,
                    where +
                        QStringLiteral("unknown kind \"%1\"").arg(object.value("kind").toString()));
    }
    control->kind = *kind;
    control->id = object.value("id").toInt(-1);
    control->text = object.value("text").toString();
    control->tip = object.value("tip").toString();
    control->description = object.value("description").toString();
    control->name = object.value("name").toString();
    if (!ReadRect(object.value("rect"), &control->rect)) {
        return Fail(error, where + QStringLiteral("\"rect\" must be [x, y, width, height]"));
    }
    // Style words are split on single spaces and empty pieces are dropped, so extra spaces are
    // harmless. Each word must belong to the kind: "center" passes for a static but rejects a
    // button.
    control->styles = object.value("style").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList known = DialogTemplate::StylesOf(*kind);
    for (const QString& style : control->styles) {
        if (!known.contains(style)) {
            return Fail(error, where + QStringLiteral("unknown style \"%1\"").arg(style));
        }
    }
    for (const QJsonValue& item : object.value("items").toArray()) {
        // An item that is not a string becomes an empty string instead of an error.
        control->items << item.toString();
    }
    // "range" is optional; when it is present it must have exactly two entries, or the control is
    // rejected.
    if (object.contains("range")) {
        const QJsonArray range = object.value("range").toArray();
        if (range.size() != 2) {
            return Fail(error, where + QStringLiteral("\"range\" must be [minimum, maximum]"));
        }
        control->minimum = range[0].toInt();
        control->maximum = range[1].toInt();
    }
    control->maxLength = object.value("maxLength").toInt(0);
    return true;
}

QHash<int, DialogTemplate> LoadAll()
{
    QHash<int, DialogTemplate> templates;
    const QDir folder(QStringLiteral(":/dialogs"));
    // Files that cannot be opened are skipped without a word; parse failures are logged and
    // skipped. If two files share an id, the one read later replaces the earlier.
    const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        QString error;
        const std::optional<DialogTemplate> parsed =
            DialogTemplate::FromJson(file.readAll(), &error);
        if (!parsed) {
            qWarning("Dialog template %s: %s", qPrintable(name), qPrintable(error));
            continue;
        }
        templates.insert(parsed->id, *parsed);
    }
    return templates;
}

} // namespace

std::optional<ControlKind> DialogTemplate::KindFromName(const QString& name)
{
    for (const KindName& entry : kKinds) {
        // Exact, case-sensitive match against the table; any other name yields nullopt.
        if (name == QLatin1String(entry.name)) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

QStringList DialogTemplate::StylesOf(ControlKind kind)
{
    // Every kind accepts "group", "disabled" and "hidden", followed by its own words from the
    // table.
    QStringList styles{QStringLiteral("group"), QStringLiteral("disabled"),
                       QStringLiteral("hidden")};
    for (const KindName& entry : kKinds) {
        if (entry.kind == kind) {
            styles << QString::fromLatin1(entry.styles).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
    }
    return styles;
}

std::optional<DialogTemplate> DialogTemplate::FromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON whose top level is not an object is rejected too.
    if (!document.isObject()) {
        Fail(error, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    DialogTemplate result;
    result.id = root.value("id").toInt(0);
    // A missing id reads as 0 and fails this check.
    if (result.id <= 0) {
        Fail(error, QStringLiteral("\"id\" must be a positive number"));
        return std::nullopt;
    }
    result.caption = root.value("caption").toString();
    const QJsonArray size = root.value("size").toArray();
    if (size.size() != 2) {
        Fail(error, QStringLiteral("\"size\" must be [width, height]"));
        return std::nullopt;
    }
    result.size = QSize(size[0].toInt(), size[1].toInt());
    // "units" defaults to "dialog" when absent.
    const QString units = root.value("units").toString(QStringLiteral("dialog"));
    if (units != QLatin1String("dialog") && units != QLatin1String("pixels")) {
        Fail(error, QStringLiteral("\"units\" must be \"dialog\" or \"pixels\""));
        return std::nullopt;
    }
    result.pixelUnits = units == QLatin1String("pixels");
    if (root.contains("font")) {
        const QJsonArray font = root.value("font").toArray();
        // An optional font needs a family and a positive pixel size; without one, result.font
        // keeps its default.
        if (font.size() != 2 || font[1].toInt() <= 0) {
            Fail(error, QStringLiteral("\"font\" must be [family, pixel size]"));
            return std::nullopt;
        }
        QFont chosen(font[0].toString());
        chosen.setPixelSize(font[1].toInt());
        result.font = chosen;
    }
    for (const QJsonValue& value : root.value("controls").toArray()) {
        ControlTemplate control;
        if (!ReadControl(value.toObject(), &control, error)) {
            return std::nullopt;
        }
        result.controls << control;
    }
    return result;
}

std::optional<DialogTemplate> DialogTemplate::Find(int id, QString* error)
{
    // The table is built once, on the first call, and every later call searches that same table.
    // Each hit is returned as a copy.
    static const QHash<int, DialogTemplate> templates = LoadAll();
    const auto found = templates.constFind(id);
    if (found == templates.constEnd()) {
        Fail(error, QStringLiteral("no dialog template %1").arg(id));
        return std::nullopt;
    }
    return *found;
}
