#pragma once

// A window's layout as data: caption, size and the list of its controls. Templates live as
// JSON files in the program's resources (resources/dialogs) and are found by number.
//
// {
//   "id": 900, "caption": "Example", "size": [200, 100],
//   "units": "dialog",                       // or "pixels"
//   "font": ["DejaVu Sans Condensed", 11],   // optional: family and pixel size
//   "controls": [
//     {"id": 2082, "kind": "button", "text": "New", "rect": [7, 7, 50, 14],
//      "style": "solid raised"},
//     {"id": 2083, "kind": "button", "tip": "Open a diary", "rect": [60, 7, 14, 14]},
//     {"id": 2305, "kind": "combo", "rect": [7, 30, 80, 60], "items": ["A", "B"]}
//   ]
// }

#include "controls/ControlTemplate.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

struct DialogTemplate
{
    int id = 0;
    QString caption;
    QSize size;                // in the template's units
    bool pixelUnits = false;   // true: rectangles and size are pixels, not dialog units
    std::optional<QFont> font; // the dialog font when the template names one
    QList<ControlTemplate> controls;

    // Parses a template. On failure gives nothing and, when error is given, the reason.
    static std::optional<DialogTemplate> FromJson(const QByteArray& json, QString* error = nullptr);
    // The template with that number from the program's resources.
    static std::optional<DialogTemplate> Find(int id, QString* error = nullptr);
    // The style words each kind understands (plus "group", "disabled" and "hidden").
    static QStringList StylesOf(ControlKind kind);
    static std::optional<ControlKind> KindFromName(const QString& name);
};
