/*
 * Animates a window's appearing and disappearing with centred masks that a QVariantAnimation grows
 * or shrinks, and positions small windows over their owner. Grower and Shrinker are QObjects
 * parented to the window they animate and named so that a second request finds them and backs off;
 * each restores the window's own mask and deletes itself when its animation ends. The switch
 * g_enabled is read only when an animation is requested.
 */
#include "platform/OpeningAnimation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariantAnimation>
#include <QWidget>

namespace quilla::platform {
namespace {

bool g_enabled = true;
const char* const kGrowerName = "quilla-opening-grower";
const char* const kShrinkerName = "quilla-closing-shrinker";

// Reveals its window from the centre and removes itself when done.
class Grower : public QObject
{
public:
    // Parented to the window, so it is deleted with it; the animation is its child and goes with
    // it.
    Grower(QWidget* window, int durationMs) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kGrowerName));
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        animation_->setDuration(durationMs);
        connect(animation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { Reveal(value.toDouble()); });
        connect(animation_, &QVariantAnimation::finished, this, [this] { Finish(); });
        if (window->isVisible()) {
            Start();
        } else {
            window->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped, so the first frame is masked.
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            Start();
        }
        return false;
    }

private:
    void Start()
    {
        original_ = window_->mask();
        // Reveal(0.0) sets a 1x1 mask at the centre before the first tick, since qMax keeps both
        // sides at least 1.
        Reveal(0.0);
        animation_->start();
    }

    void Reveal(double fraction)
    {
        // Someone else (a skinned window) changed the mask: that is the one to keep.
        if (window_->mask() != lastSet_) {
            original_ = window_->mask();
        }
        const QRect full = window_->rect();
        // A 300x200 window at fraction 0.5 gets a 150x100 rectangle centred in it; at 0 the
        // rectangle is 1x1, never empty.
        const int width = qMax(1, static_cast<int>(full.width() * fraction));
        const int height = qMax(1, static_cast<int>(full.height() * fraction));
        QRect part(0, 0, width, height);
        part.moveCenter(full.center());
        // Intersecting with the window's own mask keeps a skinned outline while it grows.
        QRegion region = original_.isEmpty() ? QRegion(part) : original_.intersected(part);
        if (region.isEmpty()) {
            region = QRegion(part); // an empty mask would show everything at once
        }
        // Remembered so the next step can tell its own mask from one set by someone else.
        lastSet_ = region;
        window_->setMask(region);
    }

    void Finish()
    {
        if (window_->mask() != lastSet_) {
            original_ = window_->mask();
        }
        if (original_.isEmpty()) {
            window_->clearMask();
        } else {
            window_->setMask(original_);
        }
        // Finish runs inside the finished signal of an animation owned by this object, so deletion
        // is deferred.
        deleteLater();
    }

    QWidget* window_;
    QVariantAnimation* animation_ = nullptr;
    QRegion original_;
    QRegion lastSet_;
};

// Covers its window with ever smaller masks, then hides it and gives the mask back.
class Shrinker : public QObject
{
public:
    Shrinker(QWidget* window, std::function<void()> done, int durationMs)
        : QObject(window), window_(window), done_(std::move(done)), original_(window->mask())
    {
        setObjectName(QLatin1String(kShrinkerName));
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        animation->setDuration(durationMs);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { Cover(value.toDouble()); });
        connect(animation, &QVariantAnimation::finished, this, [this] { Finish(); });
        animation->start();
    }

private:
    void Cover(double fraction)
    {
        const QRect full = window_->rect();
        QRect part(0, 0, qMax(1, static_cast<int>(full.width() * fraction)),
                   qMax(1, static_cast<int>(full.height() * fraction)));
        part.moveCenter(full.center());
        const QRegion region = original_.isEmpty() ? QRegion(part) : original_.intersected(part);
        window_->setMask(region.isEmpty() ? QRegion(part) : region);
    }

    void Finish()
    {
        // Hiding before restoring the mask keeps the full window from showing for a moment and
        // leaves it whole for its next show.
        window_->hide();
        if (original_.isEmpty()) {
            window_->clearMask();
        } else {
            window_->setMask(original_);
        }
        deleteLater();
        if (done_) {
            done_();
        }
    }

    QWidget* window_;
    std::function<void()> done_;
    QRegion original_;
};

} // namespace

void OpeningAnimation::CentreOver(QWidget* window, QWidget* over)
{
    if (window == nullptr) {
        return;
    }
    // A window never sized yet takes its size hint first, so the frame size used below is its real
    // one.
    if (!window->testAttribute(Qt::WA_Resized)) {
        window->adjustSize();
    }
    QScreen* screen = over != nullptr ? over->window()->screen() : window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect frame(QPoint(0, 0), window->frameGeometry().size());
    frame.moveCenter(over != nullptr ? over->window()->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // Right and bottom are pulled in first and left and top last, so a window larger than the
        // screen area keeps its top-left corner visible; a frame ending at x 2000 on an area
        // ending at 1919 moves 81 to the left.
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    window->move(frame.topLeft());
}

void OpeningAnimation::GrowFromCentre(QWidget* window, int durationMs)
{
    if (window == nullptr || !g_enabled || durationMs <= 0 ||
        window->findChild<QObject*>(QLatin1String(kGrowerName), Qt::FindDirectChildrenOnly)) {
        return;
    }
    new Grower(window, durationMs);
}

void OpeningAnimation::CentreAndGrow(QWidget* window, QWidget* over)
{
    CentreOver(window, over);
    GrowFromCentre(window);
}

void OpeningAnimation::ShrinkToCentre(QWidget* window, std::function<void()> done, int durationMs)
{
    if (window == nullptr) {
        if (done) {
            done();
        }
        return;
    }
    if (window->findChild<QObject*>(QLatin1String(kShrinkerName), Qt::FindDirectChildrenOnly)) {
        return; // already going; its own done runs at the end
    }
    if (!g_enabled || durationMs <= 0 || !window->isVisible()) {
        window->hide();
        if (done) {
            done();
        }
        return;
    }
    new Shrinker(window, std::move(done), durationMs);
}

void OpeningAnimation::SetEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool OpeningAnimation::Enabled()
{
    return g_enabled;
}

} // namespace quilla::platform
