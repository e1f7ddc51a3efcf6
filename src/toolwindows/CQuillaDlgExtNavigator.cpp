/*
 * Builds the navigator tree from kNavigatorTable and turns a selection into a "QLSNavigatorSel"
 * post to the main window carrying the item's code. Mouse entry and exit over the tree become
 * "QLSNavigatorIn" and "QLSNavigatorOut". m_rebuilding mutes selection changes while the tree is
 * refilled, and m_hovering makes the In and Out posts alternate.
 */
#include "toolwindows/CQuillaDlgExtNavigator.h"

#include "messages/RegisteredMessages.h"
#include "modulekit/ShellServices.h"
#include "toolwindows/NavigatorTable.h"

#include <QEvent>
#include <QTreeWidget>

CQuillaDlgExtNavigator::CQuillaDlgExtNavigator(QWidget* parent)
    : CCustomDialog(kTemplate, SkinBackground::kBackAll, parent)
{
    EmbedIn(parent);
    QTreeWidget* tree = Tree();
    tree->setRootIsDecorated(true);
    tree->setItemsExpandable(true);
    // Both the viewport and the tree are watched: mouse moves arrive at the viewport, while Leave
    // is taken from the tree itself.
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnCurrentChanged(item); });
    AddAccelerator(QKeySequence(Qt::Key_F1), 9001);
    OnCommand(9001, [] { ShellServices::ShowHelp(QStringLiteral("HIDD_ROOT_DIALOG.htm")); });
    Rebuild();
}

QTreeWidget* CQuillaDlgExtNavigator::Tree() const
{
    return Control<QTreeWidget>(kTreeId);
}

void CQuillaDlgExtNavigator::Rebuild()
{
    QTreeWidget* tree = Tree();
    m_rebuilding = true;
    tree->clear();
    QTreeWidgetItem* top = nullptr;
    for (const NavigatorEntry& entry : kNavigatorTable) {
        const QString name = QString::fromLatin1(entry.name);
        // A child row goes under the last top row; a child with no top row before it becomes a top
        // row.
        if (entry.child && top != nullptr) {
            new QTreeWidgetItem(top, QStringList{name});
        } else {
            top = new QTreeWidgetItem(tree, QStringList{name});
        }
    }
    for (const char* open : {"DIARY", "NUTRITION", "TOOLS"}) {
        for (QTreeWidgetItem* item : tree->findItems(QLatin1String(open), Qt::MatchExactly)) {
            item->setExpanded(true);
        }
    }
    // No item is current after a rebuild, so picking any item afterwards changes the current item
    // and posts.
    tree->setCurrentItem(nullptr);
    m_rebuilding = false;
}

void CQuillaDlgExtNavigator::OnCurrentChanged(QTreeWidgetItem* item)
{
    if (m_rebuilding || item == nullptr) {
        return;
    }
    // A name with no code gives a null QChar, and nothing is posted.
    const QChar code = NavigatorCodeOf(item->text(0));
    if (!code.isNull()) {
        Post(QStringLiteral("QLSNavigatorSel"), code.unicode());
    }
}

void CQuillaDlgExtNavigator::Post(const QString& message, qintptr wParam)
{
    // The main window: the drawer holding this tree is its child.
    RegisteredMessages::Post(window(), message, wParam);
}

bool CQuillaDlgExtNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tree()->viewport() || watched == Tree()) {
        // m_hovering makes In post once per stay over the tree, not at every mouse move.
        if ((event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) && !m_hovering) {
            m_hovering = true;
            Post(QStringLiteral("QLSNavigatorIn"));
        } else if (event->type() == QEvent::Leave && watched == Tree() && m_hovering) {
            m_hovering = false;
            Post(QStringLiteral("QLSNavigatorOut"));
        }
    }
    return CCustomDialog::eventFilter(watched, event);
}

void CQuillaDlgExtNavigator::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    if (QTreeWidget* tree = Tree()) {
        tree->setGeometry(0, 0, width(), height());
    }
    // Because of this rebuild, the tree collapses to its default state and loses its selection
    // each time the drawer opens or closes.
    Rebuild();
}
