/*
 * Turns captions into the names screen readers speak, and gives such a name to a widget that has
 * none yet.
 */
#include "controls/AccessibleNames.h"

#include <QWidget>

QString AccessibleNames::Plain(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single "&" is dropped and "&&" becomes one "&": "Save && &Close" reads "Save & Close".
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += caption.at(i);
    }
    plain = plain.simplified();
    // Every final colon is removed; trimming again turns "Name :" into "Name".
    while (plain.endsWith(QLatin1Char(':'))) {
        plain.chop(1);
    }
    return plain.trimmed();
}

void AccessibleNames::NameIfUnnamed(QWidget* widget, const QString& name)
{
    const QString plain = Plain(name);
    if (widget != nullptr && widget->accessibleName().isEmpty() && !plain.isEmpty()) {
        widget->setAccessibleName(plain);
    }
}
