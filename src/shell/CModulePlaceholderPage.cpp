/*
 * Builds a page that shows a module's name as a large bold caption above a fixed note; the resize
 * handler splits the page's height between the two labels.
 */
#include "shell/CModulePlaceholderPage.h"

#include "controls/CCustomStatic.h"
#include "controls/ControlId.h"

CModulePlaceholderPage::CModulePlaceholderPage(const QString& moduleName, QWidget* parent)
    : CCustomDialog(0, SkinBackground::kBackAll, parent, true), m_moduleName(moduleName)
{
    setWindowTitle(moduleName);
    m_caption = new CCustomStatic(moduleName, this);
    ControlId::Set(m_caption, kIdCaption);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont font = m_caption->font();
    // Qt gives pixelSize -1 for a font set in points, so the doubling keeps the font's own unit.
    if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() * 2);
    } else {
        font.setPointSizeF(font.pointSizeF() * 2.0);
    }
    font.setBold(true);
    m_caption->setFont(font);
    m_note = new CCustomStatic(
        QStringLiteral("This module is not available in this version of Quilla Suite yet."), this);
    ControlId::Set(m_note, kIdNote);
    m_note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void CModulePlaceholderPage::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    const int middle = height() / 2;
    m_caption->setGeometry(0, 0, width(), middle);
    // The note starts 8 pixels below the middle: on a page 200 high the caption spans 0 to 100 and
    // the note 108 to 200.
    m_note->setGeometry(0, middle + 8, width(), height() - middle - 8);
}
