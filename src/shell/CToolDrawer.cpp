/*
 * Builds one tool drawer: a title strip of the kind's own title-bar class across the top, and
 * beneath it an area holding the widget the module's factory made, or a note when there is none.
 * The drawer watches its strip through an event filter. Entering the strip starts a single-shot
 * hover timer, and leaving stops it. When the timer fires and StripReacts allows it, the open
 * handler runs. A left-button release on the strip stops the timer and runs the toggle handler.
 * The kind's ids, text and messages come from one fixed table.
 */
#include "shell/CToolDrawer.h"

#include "appstate/AppState.h"
#include "controls/CCalculatorTitleBar.h"
#include "controls/CCustomStatic.h"
#include "controls/CNavigatorTitleBar.h"
#include "controls/CScratchPadTitleBar.h"
#include "controls/ControlId.h"
#include "session/DiarySession.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

CToolDrawer::CToolDrawer(Kind kind, DiarySession& session, QWidget* parent)
    : CCustomDialog(0, SkinBackground::kBackAll, parent, true), m_kind(kind), m_session(session)
{
    switch (kind) {
    case Kind::Navigator:
        m_strip = new CNavigatorTitleBar(this);
        break;
    case Kind::Calculator:
        m_strip = new CCalculatorTitleBar(this);
        break;
    case Kind::ScratchPad:
        m_strip = new CScratchPadTitleBar(this);
        break;
    }
    ControlId::Set(m_strip, StripIdOf(kind));
    m_strip->setText(StripTextOf(kind));
    m_strip->setCursor(Qt::PointingHandCursor);
    // The drawer filters its own strip, so the strip's hover and click events reach eventFilter
    // before the strip handles them.
    m_strip->installEventFilter(this);
    setWindowTitle(StripTextOf(kind));
    // Everything below the strip; the module's contents fill it.
    m_area = new QWidget(this);
    auto* layout = new QVBoxLayout(m_area);
    layout->setContentsMargins(0, 0, 0, 0);
    // Either a missing factory or one that returns nullptr leads to the note.
    if (const ModuleRegistry::DrawerFactory* factory = ModuleRegistry::DrawerFactoryFor(kind)) {
        m_contents = (*factory)(m_area, m_session);
    }
    if (m_contents != nullptr) {
        layout->addWidget(m_contents);
    } else {
        m_note = new CCustomStatic(
            QStringLiteral("This tool is not available in this version of Quilla Suite yet."),
            m_area);
        m_note->setWordWrap(true);
        m_note->setAlignment(Qt::AlignCenter);
        // Only the note gets margins; registered contents fill the area edge to edge.
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(m_note);
    }

    // The timer is single-shot, so one rest opens the drawer once. StripReacts is checked when the
    // timer fires, not when the mouse enters.
    m_hover.setSingleShot(true);
    m_hover.setInterval(kHoverMs);
    connect(&m_hover, &QTimer::timeout, this, [this] {
        if (StripReacts() && m_open) {
            m_open();
        }
    });
}

namespace {

struct DrawerFacts
{
    int templateId;
    int stripId;
    const char* stripText;
    int toggleCommand;
    const char* openMessage;
};

// The scratch pad's case falls through to the last return, which also answers any value outside
// the three kinds.
const DrawerFacts& FactsOf(CToolDrawer::Kind kind)
{
    static const DrawerFacts kNavigator{389, 2903, "Easy Access Navigator", 3812, "QLSNavigatorIn"};
    static const DrawerFacts kCalculator{388, 2904, "Calculator", 3810, "QLSCalculatorIn"};
    static const DrawerFacts kScratchPad{392, 2910, "Scratch Pad", 3813, "QLSScratchPadIn"};
    switch (kind) {
    case CToolDrawer::Kind::Navigator:
        return kNavigator;
    case CToolDrawer::Kind::Calculator:
        return kCalculator;
    case CToolDrawer::Kind::ScratchPad:
        break;
    }
    return kScratchPad;
}

} // namespace

int CToolDrawer::TemplateOf(Kind kind)
{
    return FactsOf(kind).templateId;
}

int CToolDrawer::StripIdOf(Kind kind)
{
    return FactsOf(kind).stripId;
}

QString CToolDrawer::StripTextOf(Kind kind)
{
    return QString::fromLatin1(FactsOf(kind).stripText);
}

int CToolDrawer::ToggleCommandOf(Kind kind)
{
    return FactsOf(kind).toggleCommand;
}

QString CToolDrawer::OpenMessageOf(Kind kind)
{
    return QString::fromLatin1(FactsOf(kind).openMessage);
}

bool CToolDrawer::StripReacts() const
{
    // Not during start-up's password prompt: after it closed, or after a start-up without
    // one (the shortcut keys come on then too).
    if (!m_session.FirstPromptClosed() && !app::MainShortcutsEnabled) {
        return false;
    }
    // Only the navigator also waits for the entry editor to close; the calculator and scratch pad
    // react as soon as start-up allows.
    return m_kind != Kind::Navigator || !m_session.EntryEditorOpen();
}

bool CToolDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_strip) {
        return CCustomDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Enter:
        m_hover.start();
        break;
    case QEvent::Leave:
        m_hover.stop();
        break;
    // Only a left release toggles. The pending hover is stopped so that it cannot reopen the
    // drawer 400 ms after a click closed it. Returning true keeps the release from the strip
    // itself.
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_hover.stop();
            if (m_toggle) {
                m_toggle();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return CCustomDialog::eventFilter(watched, event);
}

void CToolDrawer::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    m_strip->setGeometry(0, 0, width(), kStripHeight);
    // For example, a closed 15-pixel drawer gets an empty, hidden area. An open navigator 465 high
    // gets an area 450 high. qMax keeps the height from going negative.
    m_area->setGeometry(0, kStripHeight, width(), qMax(0, height() - kStripHeight));
    m_area->setVisible(height() > kStripHeight);
}
