#include "shell/CQuillaDlgLogo.h"

#include "appstate/AppState.h"
#include "shell/LogoPicture.h"
#include "platform/OpeningAnimation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

using quilla::platform::OpeningAnimation;

QPointer<CQuillaDlgLogo> CQuillaDlgLogo::s_current;

CQuillaDlgLogo::CQuillaDlgLogo(QWidget* parent)
    : CCustomDialog(kTemplateId, SkinBackground::kNone, parent)
{
    // A caption-less window with a thin edge and no task-bar button of its own.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(size());
    m_progress = Control<QProgressBar>(kIdProgress);
    if (m_progress != nullptr) {
        m_progress->setRange(0, kSteps);
        m_progress->setValue(0);
    }
    m_logo = LogoPicture::Banner(LogoRect().size(), devicePixelRatio());

    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    s_current = this;
}

CQuillaDlgLogo::~CQuillaDlgLogo()
{
    if (!m_destroyed && isVisible()) {
        app::SplashShown = false;
    }
}

QRect CQuillaDlgLogo::LogoRect() const
{
    return Units().ToPixels(QRect(0, 0, kLogoWidthUnits, kLogoHeightUnits));
}

CQuillaDlgLogo* CQuillaDlgLogo::Current()
{
    return s_current.data();
}

void CQuillaDlgLogo::Advance(const QString& status)
{
    CQuillaDlgLogo* splash = Current();
    if (splash != nullptr && !splash->m_destroyed) {
        splash->Step(status);
    }
}

void CQuillaDlgLogo::DestroyIfShown()
{
    if (!app::SplashShown) {
        return;
    }
    app::SplashShown = false;
    if (CQuillaDlgLogo* splash = Current()) {
        splash->DestroyWindow();
    }
}

void CQuillaDlgLogo::SetStatus(const QString& status)
{
    SetItemText(kIdStatus, status);
    m_statuses << status;
}

void CQuillaDlgLogo::StepIt()
{
    if (m_progress != nullptr && m_progress->value() < m_progress->maximum()) {
        m_progress->setValue(m_progress->value() + 1);
    }
}

void CQuillaDlgLogo::Step(const QString& status)
{
    SetStatus(status);
    StepIt();
    Repaint();
    if (m_stepDelayMs > 0) {
        QEventLoop pause;
        QTimer::singleShot(m_stepDelayMs, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void CQuillaDlgLogo::Repaint()
{
    // Start-up runs its steps one after another without returning to the event loop, so the
    // window is drawn here, or it would show the first status until the end. Steps come
    // faster than a screen shows frames: drawing once a frame is enough.
    if (!isVisible() ||
        (m_sinceDrawn.isValid() && m_sinceDrawn.elapsed() < kFrameMs && Position() < Maximum())) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceDrawn.start();
}

int CQuillaDlgLogo::Position() const
{
    return m_progress != nullptr ? m_progress->value() : 0;
}

int CQuillaDlgLogo::Maximum() const
{
    return m_progress != nullptr ? m_progress->maximum() : 0;
}

QString CQuillaDlgLogo::Status() const
{
    return ItemText(kIdStatus);
}

void CQuillaDlgLogo::DestroyWindow()
{
    if (m_destroyed) {
        return;
    }
    m_destroyed = true;
    app::SplashShown = false;
    OpeningAnimation::ShrinkToCentre(this);
}

void CQuillaDlgLogo::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (!m_destroyed) {
        app::SplashShown = true;
    }
}

void CQuillaDlgLogo::keyPressEvent(QKeyEvent* event)
{
    // Escape would close a dialog; the splash goes only when start-up says so.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CCustomDialog::keyPressEvent(event);
}

void CQuillaDlgLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, QColor(0xE8, 0xED, 0xF3));
    painter.drawPixmap(LogoRect().topLeft(), m_logo);
    // The thin edge.
    painter.setPen(QColor(0x5E, 0x6A, 0x7A));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}
