#pragma once

// The navigator drawer's contents: a tree of every module and tool. A selection the user
// makes (mouse or keyboard) asks the main window to go there ("QLSNavigatorSel" with the
// item's code); the mouse resting over the tree keeps the drawer open ("QLSNavigatorIn") and
// leaving it lets the drawer close ("QLSNavigatorOut"). The tree is built again at every size
// change, that is at every opening and closing of the drawer.

#include "controls/CCustomDialog.h"

class QTreeWidget;
class QTreeWidgetItem;

class CQuillaDlgExtNavigator : public CCustomDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 389;
    static constexpr int kTreeId = 2902;

    explicit CQuillaDlgExtNavigator(QWidget* parent = nullptr);

    QTreeWidget* Tree() const;
    // Deletes every item and inserts them again, "DIARY", "NUTRITION" and "TOOLS" expanded.
    void Rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCurrentChanged(QTreeWidgetItem* item);
    void Post(const QString& message, qintptr wParam = 0);

    bool m_rebuilding = false;
    bool m_hovering = false;
};
