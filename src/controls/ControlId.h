#pragma once

// Every control built from a dialog template carries its numeric id as a property, so that
// windows, handlers and tests can address it by the number its template gives.

#include <QObject>
#include <QVariant>

class ControlId
{
public:
    static constexpr const char* kProperty = "quillaControlId";
    static constexpr int kNone = -1;

    static int Of(const QObject* control)
    {
        if (control == nullptr) {
            return kNone;
        }
        const QVariant id = control->property(kProperty);
        return id.isValid() ? id.toInt() : kNone;
    }
    static void Set(QObject* control, int id) { control->setProperty(kProperty, id); }
};
