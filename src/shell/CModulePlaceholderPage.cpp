#include "CModulePlaceholderPage.h"

#include "CCustomStatic.h"
#include "ControlId.h"

CModulePlaceholderPage::CModulePlaceholderPage(const QString& moduleName, QWidget* parent)
    : CCustomDialog(0, SkinBackground::kBackAll, parent, true), m_moduleName(moduleName)
{
    setWindowTitle(moduleName);
    m_caption = new CCustomStatic(moduleName, this);
    ControlId::Set(m_caption, kIdCaption);
    m_caption->setAlignment(Qt::AlignCenter);
    QFont font = m_caption->font();
    if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() * 2);
    } else {
        font.setPointSizeF(font.pointSizeF() * 2.0);
    }
    font.setBold(true);
    m_caption->setFont(font);
}

void CModulePlaceholderPage::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    m_caption->setGeometry(rect());
}
