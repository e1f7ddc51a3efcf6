/*
 * Turns dialog templates into live child widgets of a window. Build walks the templates in order.
 * For each one it calls Create, which picks the widget class and applies the style words through
 * the small helpers below. Build then tags the widget with its id, names it for screen readers
 * through Name, places it through Place and adds radio buttons to exclusive groups. Two things
 * carry over from one template to the next: the open radio group and the label just created. So
 * the template order decides which label names which control and which radios share a group.
 */
#include "controls/DialogBuilder.h"

#include "controls/AccessibleNames.h"
#include "controls/CColorButton.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomRichEdit.h"
#include "controls/CCustomSliderCtrl.h"
#include "controls/CCustomStatic.h"
#include "controls/CCustomTabCtrl.h"
#include "controls/CCustomTitleBar.h"
#include "controls/ControlId.h"
#include "controls/SkinPalette.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <utility>

namespace {

// The skinned push button that the Button, DefButton and "pushlike" Check and Radio kinds all use.
// Each "no..." word turns off a behaviour that is otherwise on, while "solid" and "raised" stay
// off unless given.
CCustomButton* SkinnedButton(const ControlTemplate& c, QWidget* parent)
{
    auto* button = new CCustomButton(c.text, parent);
    button->SetSolidFace(c.Has("solid"));
    button->SetRaisedFrame(c.Has("raised"));
    button->SetShowFocus(!c.Has("nofocus"));
    button->SetTrackHover(!c.Has("nohover"));
    button->SetShiftWhenPushed(!c.Has("noshift"));
    return button;
}

// Swaps in the indicator palette derived from the button's own current palette, and returns the
// button as a plain widget for Create to hand back.
QWidget* Indicator(QAbstractButton* button)
{
    button->setPalette(SkinPalette::ForIndicators(button->palette()));
    return button;
}

QWidget* Edit(const ControlTemplate& c, QWidget* parent)
{
    // "multiline" picks a plain-text editor that honours only "readonly" and "vscroll"; the other
    // edit styles and maxLength apply only to the single-line field. Without "vscroll" the editor
    // never shows a vertical bar.
    if (c.Has("multiline")) {
        auto* edit = new QPlainTextEdit(c.text, parent);
        edit->setReadOnly(c.Has("readonly"));
        edit->setVerticalScrollBarPolicy(c.Has("vscroll") ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
        return edit;
    }
    auto* edit = new QLineEdit(c.text, parent);
    if (c.Has("password")) {
        edit->setEchoMode(QLineEdit::Password);
    }
    // The pattern also matches an empty string, so a number field can be left blank.
    if (c.Has("number")) {
        // Digits only, like a number-only edit field.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    if (c.Has("right")) {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    edit->setReadOnly(c.Has("readonly"));
    // A maxLength of 0 means no limit, so the field keeps QLineEdit's own default maximum.
    if (c.maxLength > 0) {
        edit->setMaxLength(c.maxLength);
    }
    return edit;
}

QWidget* Combo(const ControlTemplate& c, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(c.Has("editable"));
    QStringList items = c.items;
    // The items are sorted on a copy, ignoring case, before they are added; for example "beta,
    // Alpha" shows as "Alpha, beta". InsertAlphabetically also puts entries typed into an editable
    // sorted combo into order.
    if (c.Has("sorted")) {
        items.sort(Qt::CaseInsensitive);
        combo->setInsertPolicy(QComboBox::InsertAlphabetically);
    }
    combo->addItems(items);
    return combo;
}

// Controls that show no caption of their own: the label before them names them.
bool NamedByLabel(ControlKind kind)
{
    // Create never shows these kinds' template text as a caption, so that text cannot name them.
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Combo:
    case ControlKind::ListBox:
    case ControlKind::Spin:
    case ControlKind::Slider:
    case ControlKind::Progress:
    case ControlKind::Date:
    case ControlKind::Time:
    case ControlKind::Calendar:
    case ControlKind::RichEdit:
    case ControlKind::Tree:
    case ControlKind::Custom:
    case ControlKind::ColorButton:
    case ControlKind::Picture:
        return true;
    default:
        return false;
    }
}

// Names the control for screen readers: its caption (Qt reads buttons' and labels' own
// texts), else the label right before it, which also becomes its buddy so that the label's
// "&" key reaches it, else its tip. A template's "name" names it before all of these.
void Name(const ControlTemplate& c, QWidget* widget, QLabel* labelBefore)
{
    if (!c.tip.isEmpty()) {
        widget->setToolTip(c.tip);
    }
    if (!c.description.isEmpty()) {
        widget->setAccessibleDescription(c.description);
    }
    if (!c.name.isEmpty()) {
        widget->setAccessibleName(c.name);
    }
    // Only label-named kinds take the label as buddy and name. A button right after a label
    // neither becomes its buddy nor gets its text.
    if (NamedByLabel(c.kind) && labelBefore != nullptr) {
        labelBefore->setBuddy(widget);
        AccessibleNames::NameIfUnnamed(widget, labelBefore->text());
    }
    // A label-named control that has text, such as an edit prefilled with "0", still gets its tip
    // offered as a name, because its text is content, not a caption.
    if (c.text.isEmpty() || NamedByLabel(c.kind)) {
        AccessibleNames::NameIfUnnamed(widget, c.tip);
    }
}

} // namespace

DialogBuilder::DialogBuilder(const DialogUnits& units, bool pixelUnits)
    : m_units(units), m_pixelUnits(pixelUnits)
{
}

QRect DialogBuilder::Place(const ControlTemplate& control) const
{
    // Pixel-unit templates keep their rectangles as given; all others go through the DialogUnits
    // conversion.
    return m_pixelUnits ? control.rect : m_units.ToPixels(control.rect);
}

QWidget* DialogBuilder::Create(const ControlTemplate& c, QWidget* parent) const
{
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new CCustomStatic(c.text, parent);
        label->setWordWrap(true);
        Qt::Alignment horizontal = Qt::AlignLeft;
        // Labels wrap and stay top-aligned; when both "center" and "right" are given, "center"
        // wins.
        if (c.Has("center")) {
            horizontal = Qt::AlignHCenter;
        } else if (c.Has("right")) {
            horizontal = Qt::AlignRight;
        }
        label->setAlignment(horizontal | Qt::AlignTop);
        if (c.Has("sunken")) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
        return label;
    }
    case ControlKind::Group: {
        auto* frame = new CCustomStatic(c.text, parent, CCustomStatic::Kind::GroupFrame);
        // A frame lies over the controls it surrounds; it must not take their clicks.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        return frame;
    }
    case ControlKind::Button:
        return SkinnedButton(c, parent);
    case ControlKind::DefButton: {
        CCustomButton* button = SkinnedButton(c, parent);
        button->setDefault(true);
        return button;
    }
    case ControlKind::Check:
        // With "pushlike" a check box becomes a checkable skinned button, so it takes the button
        // styles instead of the indicator palette.
        if (c.Has("pushlike")) {
            CCustomButton* button = SkinnedButton(c, parent);
            button->setCheckable(true);
            return button;
        }
        return Indicator(new QCheckBox(c.text, parent));
    case ControlKind::Radio:
        if (c.Has("pushlike")) {
            CCustomButton* button = SkinnedButton(c, parent);
            button->SetRadioLike(true);
            return button;
        } else {
            // Qt would otherwise make every auto-exclusive radio under the same parent one
            // exclusive set, across template groups; Build's QButtonGroup does the grouping
            // instead.
            auto* radio = new QRadioButton(c.text, parent);
            radio->setAutoExclusive(false); // the template's groups decide
            return Indicator(radio);
        }
    case ControlKind::Edit:
        return Edit(c, parent);
    case ControlKind::Combo:
        return Combo(c, parent);
    case ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        // "sorted" puts the items in ascending order; "multiple" allows Shift and Ctrl extended
        // selection.
        list->setSortingEnabled(c.Has("sorted"));
        list->addItems(c.items);
        if (c.Has("sorted")) {
            list->sortItems();
        }
        if (c.Has("multiple")) {
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
        return list;
    }
    case ControlKind::Spin: {
        auto* spin = new QSpinBox(parent);
        // Without a "range" in the template, spin boxes, sliders and progress bars span 0 to 100.
        spin->setRange(c.minimum, c.maximum);
        return spin;
    }
    case ControlKind::Slider: {
        auto* slider = new CCustomSliderCtrl(parent);
        slider->setRange(c.minimum, c.maximum);
        // With a page step of 1, a page key or a click on the groove moves one value, like an
        // arrow key; ticks, when shown, mark every value.
        slider->setPageStep(1);
        if (c.Has("ticks")) {
            slider->setTickPosition(QSlider::TicksBelow);
            slider->setTickInterval(1);
        }
        return slider;
    }
    case ControlKind::Progress: {
        auto* progress = new QProgressBar(parent);
        progress->setRange(c.minimum, c.maximum);
        // Starts empty at the minimum and shows no percentage text.
        progress->setValue(c.minimum);
        progress->setTextVisible(false);
        return progress;
    }
    case ControlKind::Date: {
        auto* date = new QDateEdit(QDate::currentDate(), parent);
        date->setCalendarPopup(true);
        // Opens on today's date with a drop-down calendar, in the locale's short format unless
        // "longdate" is given.
        date->setDisplayFormat(
            QLocale().dateFormat(c.Has("longdate") ? QLocale::LongFormat : QLocale::ShortFormat));
        return date;
    }
    case ControlKind::Time: {
        auto* time = new QTimeEdit(QTime::currentTime(), parent);
        // 24-hour hours and minutes, starting at the current time, with no seconds.
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        return time;
    }
    case ControlKind::Calendar: {
        auto* calendar = new QCalendarWidget(parent);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // The calendar's own arrow buttons and day table have no names for screen readers.
        for (const auto& [part, name] :
             {std::pair{"qt_calendar_prevmonth", "Previous month"},
              std::pair{"qt_calendar_nextmonth", "Next month"},
              std::pair{"qt_calendar_calendarview", "Days of the month"}}) {
            // These are the object names of the calendar's internal children. A child that is not
            // found is silently left unnamed.
            if (QWidget* child = calendar->findChild<QWidget*>(QLatin1String(part))) {
                child->setAccessibleName(QLatin1String(name));
            }
        }
        return calendar;
    }
    case ControlKind::Tab: {
        auto* tabs = new CCustomTabCtrl(parent);
        for (const QString& item : c.items) {
            // Each tab is appended at the current count, so the tabs appear in template order.
            tabs->InsertItem(tabs->ItemCount(), item);
        }
        return tabs;
    }
    case ControlKind::RichEdit: {
        auto* edit = new CCustomRichEdit(parent);
        edit->setReadOnly(c.Has("readonly"));
        if (!c.text.isEmpty()) {
            edit->setPlainText(c.text);
        }
        return edit;
    }
    case ControlKind::Tree: {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        return tree;
    }
    case ControlKind::Custom:
        return new QWidget(parent);
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setAlignment(Qt::AlignCenter);
        return picture;
    }
    case ControlKind::ColorButton:
        return new CColorButton(parent);
    case ControlKind::TitleBar: {
        auto* title = new CCustomTitleBar(parent);
        title->setText(c.text);
        return title;
    }
    }
    // Reached only for a kind value outside the switch's cases. It still gets a plain widget, so
    // Build always has something to place.
    return new QWidget(parent);
}

QHash<int, QWidget*> DialogBuilder::Build(const QList<ControlTemplate>& controls,
                                          QWidget* parent) const
{
    QHash<int, QWidget*> byId;
    QButtonGroup* group = nullptr;
    QLabel* labelBefore = nullptr;
    for (const ControlTemplate& c : controls) {
        QWidget* widget = Create(c, parent);
        ControlId::Set(widget, c.id);
        // Name sees the label from the previous template only, and labelBefore is replaced
        // straight after. So a label names just the one control that follows it, and only when the
        // label's widget is a QLabel. For "&Name:" followed by two edits, the first edit gets the
        // buddy and the second gets none.
        Name(c, widget, labelBefore);
        // A label, or a frame around the control that follows, names that control.
        labelBefore =
            (c.kind == ControlKind::Static || c.kind == ControlKind::Group) && !c.text.isEmpty()
                ? qobject_cast<QLabel*>(widget)
                : nullptr;
        QRect place = Place(c);
        if (c.kind == ControlKind::Combo) {
            // A template gives a drop-down list's height with its list open.
            place.setHeight(widget->sizeHint().height());
        }
        widget->setGeometry(place);
        // "hidden" hides the widget after it has been placed, so it already has its geometry if it
        // is shown later.
        widget->setEnabled(!c.Has("disabled"));
        if (c.Has("hidden")) {
            widget->setVisible(false);
        }

        // "group" on any control closes the current radio group. Radios with only ungrouped
        // controls between them share one group. Example: radio A with "group", radio B, an edit,
        // radio C makes A, B and C exclusive together; giving the edit "group" would put C in a
        // group of its own.
        if (c.Has("group")) {
            group = nullptr;
        }
        if (c.kind == ControlKind::Radio) {
            if (group == nullptr) {
                group = new QButtonGroup(parent);
                group->setExclusive(true);
            }
            group->addButton(static_cast<QAbstractButton*>(widget), c.id);
        }
        // A duplicate id keeps the first widget in the map; later ones are still built and tagged
        // with that id.
        if (c.id != ControlId::kNone && !byId.contains(c.id)) {
            byId.insert(c.id, widget);
        }
    }
    return byId;
}
