#pragma once

// A module page whose module has not been built yet: the skinned page with its frame and the
// module's name in the middle, so the main window shows and switches every page already.

#include "controls/CCustomDialog.h"

class CCustomStatic;

class CModulePlaceholderPage : public CCustomDialog
{
    Q_OBJECT
public:
    enum { kIdCaption = 2800, kIdNote = 2801 };

    CModulePlaceholderPage(const QString& moduleName, QWidget* parent = nullptr);

    QString ModuleName() const { return m_moduleName; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_moduleName;
    CCustomStatic* m_caption = nullptr;
    CCustomStatic* m_note = nullptr;
};
