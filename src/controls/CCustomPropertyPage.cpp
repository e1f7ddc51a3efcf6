/*
 * Builds a property page through CCustomDialog, passing false as its last argument.
 */
#include "controls/CCustomPropertyPage.h"

CCustomPropertyPage::CCustomPropertyPage(int templateId, int backgroundKind, QWidget* parent)
    : CCustomDialog(templateId, backgroundKind, parent, false)
{
}
