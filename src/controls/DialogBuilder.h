#pragma once

// Creates the controls of a dialog template as children of a window, converting their
// places from dialog units to pixels and tagging each with its id.

#include "controls/ControlTemplate.h"
#include "controls/DialogUnits.h"

#include <QHash>
#include <QList>

class QWidget;

class DialogBuilder
{
public:
    DialogBuilder(const DialogUnits& units, bool pixelUnits);

    // Creates every control in template order (which is also the tab order). Radio buttons
    // between two controls with the "group" style form one exclusive group. Gives the controls
    // by id; controls without an id (-1) are created but not listed.
    QHash<int, QWidget*> Build(const QList<ControlTemplate>& controls, QWidget* parent) const;

    QRect Place(const ControlTemplate& control) const;

private:
    QWidget* Create(const ControlTemplate& control, QWidget* parent) const;

    DialogUnits m_units;
    bool m_pixelUnits;
};
