/*
 * Builds a skinned dialog from a numbered template and sends control clicks, accelerators and
 * Escape down one command path. The constructor looks up the template, sets the font whose metrics
 * turn dialog units into pixels, builds the controls and connects each button's click to Command
 * with that button's id. Command runs a bound handler first, and otherwise falls back to OnOK for
 * 1 and OnCancel for 2. Because reject also goes through Command, Escape reaches a handler bound
 * to 2. Item finds a control by id, first among the built controls and then among any child tagged
 * with that id. The text and check accessors choose their call by the control's type.
 */
#include "controls/CCustomDialog.h"

#include "controls/ControlId.h"
#include "controls/DialogBuilder.h"
#include "controls/DialogTemplate.h"
#include "controls/SkinPalette.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace {

// A page or drawer that lies inside another window has no title a screen reader would read:
// its title becomes its accessible name.
class TitleNamesEmbeddedWindow : public QObject
{
public:
    using QObject::QObject;

    // The filter returns false, so the title change and the reparenting still reach the dialog's
    // own handling; setting the name is only a side effect.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ParentChange is needed because a dialog that got its title while it was still a window
        // only becomes embedded later; watching title changes alone would miss that case.
        if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ParentChange) {
            auto* widget = static_cast<QWidget*>(watched);
            // A top-level window keeps its title as its caption, so only a widget living inside
            // another one gets it as its accessible name.
            if (!widget->isWindow()) {
                widget->setAccessibleName(widget->windowTitle());
            }
        }
        return false;
    }
};

} // namespace

CCustomDialog::CCustomDialog(int templateId, int backgroundKind, QWidget* parent, bool frame)
    : QDialog(parent), m_templateId(templateId), m_background(backgroundKind), m_frame(frame),
      m_units(DialogUnits::FromFont(DialogUnits::DefaultDialogFont()))
{
    setPalette(SkinPalette::Make(palette()));
    // The filter is parented to the dialog, so it is deleted along with it.
    installEventFilter(new TitleNamesEmbeddedWindow(this));
    std::optional<DialogTemplate> layout;
    if (templateId > 0) {
        QString error;
        layout = DialogTemplate::Find(templateId, &error);
        if (!layout) {
            qWarning("CCustomDialog: %s", qPrintable(error));
        }
    }
    // A font named by the template wins. The units are computed again from this font, because
    // every template size in dialog units scales with its metrics; the units made from the default
    // font in the initializer only stand until this line.
    const QFont font = layout && layout->font ? *layout->font : DialogUnits::DefaultDialogFont();
    setFont(font);
    m_units = DialogUnits::FromFont(font);
    // Without a template the dialog stays empty, with the default title and size, but it still has
    // its font and units.
    if (!layout) {
        return;
    }
    setWindowTitle(layout->caption);
    // A template marked pixelUnits already gives its size in pixels, so only dialog-unit sizes are
    // converted.
    resize(layout->pixelUnits ? layout->size : m_units.ToPixels(layout->size));
    const QHash<int, QWidget*> items =
        DialogBuilder(m_units, layout->pixelUnits).Build(layout->controls, this);
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        m_items.insert(it.key(), it.value());
        if (auto* button = qobject_cast<QAbstractButton*>(it.value())) {
            const int id = it.key();
            // The handler is looked up when the click happens, so OnCommand can bind a button's id
            // either before or after the dialog is built.
            connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
        }
    }
}

void CCustomDialog::SetBackground(int backgroundKind, bool frame)
{
    m_background = SkinBackground(backgroundKind);
    m_frame = frame;
    update();
}

QWidget* CCustomDialog::Item(int id) const
{
    // The QPointer reads as null once a built control has been deleted, for example a placeholder
    // replaced by a view, and the search below then takes over.
    const QPointer<QWidget> known = m_items.value(id);
    if (known) {
        return known;
    }
    // Controls that code put in later (a view in place of a placeholder) carry their id too.
    const QList<QWidget*> children = findChildren<QWidget*>();
    // findChildren searches the whole tree, not just direct children; when two widgets carry the
    // same id, the first one in child order wins.
    for (QWidget* child : children) {
        if (ControlId::Of(child) == id) {
            return child;
        }
    }
    return nullptr;
}

void CCustomDialog::OnCommand(int id, std::function<void()> handler)
{
    m_handlers.insert(id, std::move(handler));
}

bool CCustomDialog::Command(int id)
{
    // An empty std::function bound to an id counts as no handler, so the OK and Cancel fallbacks
    // still apply.
    const auto handler = m_handlers.constFind(id);
    if (handler != m_handlers.constEnd() && *handler) {
        (*handler)();
        return true;
    }
    // A bound handler replaces OnOK and OnCancel entirely, so a handler bound to 1 or 2 must close
    // the dialog itself if it is meant to.
    if (id == kIdOK) {
        OnOK();
        return true;
    }
    if (id == kIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}

void CCustomDialog::AddAccelerator(const QKeySequence& keys, int commandId)
{
    auto* shortcut = new QShortcut(keys, this);
    // The shortcut fires only while the focus is in this dialog or one of its children, so two
    // open dialogs can use the same keys without clashing.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, commandId] {
        // A command with no control of its own (Item returns null) still runs; only an existing
        // but disabled control blocks it.
        if (const QWidget* button = Item(commandId); button != nullptr && !button->isEnabled()) {
            return;
        }
        Command(commandId);
    });
}

QString CCustomDialog::ItemText(int id) const
{
    QWidget* item = Item(id);
    if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(item)) {
        return label->text();
    }
    if (auto* line = qobject_cast<QLineEdit*>(item)) {
        return line->text();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(item)) {
        return plain->toPlainText();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(item)) {
        return rich->toPlainText();
    }
    if (auto* combo = qobject_cast<QComboBox*>(item)) {
        return combo->currentText();
    }
    // An unknown id, or a control of any other type, gives an empty string.
    return QString();
}

void CCustomDialog::SetItemText(int id, const QString& text)
{
    QWidget* item = Item(id);
    if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(item)) {
        line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(item)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(item)) {
        rich->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        // On a combo box that cannot be edited, setCurrentText only selects a matching item, and
        // an unmatched text changes nothing.
        combo->setCurrentText(text);
    }
}

bool CCustomDialog::IsChecked(int id) const
{
    const auto* button = qobject_cast<QAbstractButton*>(Item(id));
    return button != nullptr && button->isChecked();
}

void CCustomDialog::SetChecked(int id, bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(Item(id));
    if (button == nullptr) {
        return;
    }
    // An exclusive group refuses to clear its checked button unless told for a moment.
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive && !checked) {
        group->setExclusive(false);
    }
    button->setChecked(checked);
    if (exclusive && !checked) {
        group->setExclusive(true);
    }
}

void CCustomDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Clearing comes first so that the checked button ends up alone even in a group that is not
    // exclusive. Ids with no button are skipped by SetChecked; for example, CheckRadioButton(10,
    // 12, 11) clears 10 and 12 and then checks 11.
    for (int id = firstId; id <= lastId; ++id) {
        if (id != checkId) {
            SetChecked(id, false);
        }
    }
    if (checkId >= firstId && checkId <= lastId) {
        SetChecked(checkId, true);
    }
}

int CCustomDialog::CheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsChecked(id)) {
            return id;
        }
    }
    // A 0 here cannot be told apart from a checked button whose id is 0.
    return 0;
}

void CCustomDialog::EmbedIn(QWidget* host)
{
    // The Qt::Widget flag turns the dialog from a top-level window into a plain child. setParent
    // leaves the widget hidden until it is shown again.
    setParent(host, Qt::Widget);
    m_embedded = true;
}

void CCustomDialog::reject()
{
    // Escape goes through here, so a handler bound to 2 overrides the default. OnCancel calls
    // QDialog::reject directly, which avoids coming back into this override.
    Command(kIdCancel);
}

void CCustomDialog::OnOK()
{
    QDialog::accept();
}

void CCustomDialog::OnCancel()
{
    QDialog::reject();
}

void CCustomDialog::keyPressEvent(QKeyEvent* event)
{
    // Ignoring the key passes it up to the host. Otherwise QDialog would reject this page on
    // Escape, or press its default button on Enter, inside the host window.
    if (m_embedded && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CCustomDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is painted first and the frame over it, so the frame stays visible on top of
    // the picture.
    m_background.Paint(painter, rect());
    if (m_frame) {
        SkinBackground::PaintFrame(painter, rect());
    }
}
