#pragma once

// One of the three tool windows below the module area (navigator, calculator, scratch pad) as
// its drawer: a skinned panel whose top 15 pixels are its title strip, all that shows while the
// drawer is closed. Clicking the strip toggles the drawer; resting the mouse on it opens the
// drawer (the navigator's only while no entry editor is open, all of them only after the
// start-up has ended). Below the strip lies the contents that the tool's module registered
// (ModuleRegistry::RegisterDrawer); while nothing is registered, the drawer says so.

#include "controls/CCustomDialog.h"
#include "modulekit/ModuleRegistry.h"

#include <QTimer>
#include <functional>

class CCustomStatic;
class CCustomTitleBar;
class DiarySession;

class CToolDrawer : public CCustomDialog
{
    Q_OBJECT
public:
    using Kind = ::DrawerKind;
    static constexpr int kStripHeight = 15;
    static constexpr int kHoverMs = 400;

    CToolDrawer(Kind kind, DiarySession& session, QWidget* parent = nullptr);

    Kind KindOfDrawer() const { return m_kind; }
    CCustomTitleBar* Strip() const { return m_strip; }
    // What the module registered for this drawer, made with the drawer; nullptr without one.
    QWidget* Contents() const { return m_contents; }
    // The "still to come" note, shown only while nothing is registered.
    CCustomStatic* Note() const { return m_note; }

    static int TemplateOf(Kind kind);
    static int StripIdOf(Kind kind);
    static QString StripTextOf(Kind kind);
    // The command that toggles the drawer and the message that opens it.
    static int ToggleCommandOf(Kind kind);
    static QString OpenMessageOf(Kind kind);

    // Where clicks and rests on the strip go (the main window).
    void SetToggleHandler(std::function<void()> toggle) { m_toggle = std::move(toggle); }
    void SetOpenHandler(std::function<void()> open) { m_open = std::move(open); }

    // Whether resting on the strip may open the drawer now.
    bool StripReacts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind m_kind;
    DiarySession& m_session;
    CCustomTitleBar* m_strip = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_contents = nullptr;
    CCustomStatic* m_note = nullptr;
    QTimer m_hover;
    std::function<void()> m_toggle;
    std::function<void()> m_open;
};
