#pragma once

// The splash window: the logo, a progress bar and a status line, shown from the first moment
// of start-up until the main window shows its first page. Start-up, the skin loader and the
// main window's initialisation each show a status and advance the bar by one step; 42 steps
// fill it on a normal start.

#include "controls/CCustomDialog.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QProgressBar;

class CQuillaDlgLogo : public CCustomDialog
{
    Q_OBJECT
public:
    enum { kTemplateId = 347, kIdProgress = 2818, kIdStatus = 2819 };
    static constexpr int kSteps = 42;
    // The logo's place at the top, in dialog units.
    static constexpr int kLogoWidthUnits = 240;
    static constexpr int kLogoHeightUnits = 37;

    explicit CQuillaDlgLogo(QWidget* parent = nullptr);
    ~CQuillaDlgLogo() override;

    // Shows the status, then advances the bar by one step (it stops at the full bar).
    void Step(const QString& status);
    void SetStatus(const QString& status);
    void StepIt();

    int Position() const;
    int Maximum() const;
    QString Status() const;
    // Every status shown so far, in order.
    const QStringList& Statuses() const { return m_statuses; }
    QRect LogoRect() const;

    // A pause after each step, so that a person (or a screenshot) can follow the steps.
    void SetStepDelay(int milliseconds) { m_stepDelayMs = milliseconds; }

    // Takes the window down: clears SplashShown and shrinks the window to its centre over
    // 200 ms. The object stays until the end of the run.
    void DestroyWindow();
    bool IsWindowDestroyed() const { return m_destroyed; }

    // The splash of this run, if one exists.
    static CQuillaDlgLogo* Current();
    // Shows the status and advances the splash of this run, if there is one on the screen.
    static void Advance(const QString& status);
    // For whoever wants the splash gone: when SplashShown is set, clears it and destroys the
    // splash window.
    static void DestroyIfShown();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Repaint();

    static constexpr int kFrameMs = 15;

    QProgressBar* m_progress = nullptr;
    QElapsedTimer m_sinceDrawn;
    QPixmap m_logo;
    QStringList m_statuses;
    int m_stepDelayMs = 0;
    bool m_destroyed = false;
    static QPointer<CQuillaDlgLogo> s_current;
};
