/*
 * Draws a tab bar with skinned tabs over a framed display area, holding the tab texts and the
 * current index. Mouse clicks and the arrow keys go through SetCurrentIndex, which the filter may
 * veto and which emits currentChanged. All geometry comes from the font metrics and the same
 * constants, so ItemRect, DisplayRect and SizeForDisplay agree.
 */
#include "controls/CCustomTabCtrl.h"

#include "controls/SkinBackground.h"
#include "skin/Skin.h"
#include "skin/SkinReporter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kFirstTabLeft = 2;
constexpr int kTabsTop = 2;
constexpr int kTextRoom = 10; // the text starts 3 pixels in; the rest is room on the right

} // namespace

CCustomTabCtrl::CCustomTabCtrl(QWidget* parent, SkinReporter* reporter)
    : QWidget(parent), m_background(SkinBackground::kBackAll), m_reporter(reporter)
{
    // Focus arrives by the Tab key only, not by clicking.
    setFocusPolicy(Qt::TabFocus);
}

int CCustomTabCtrl::InsertItem(int index, const QString& text)
{
    // Clamped: -5 becomes 0, and 99 with three tabs becomes 3, appending.
    index = qBound(0, index, static_cast<int>(m_items.size()));
    m_items.insert(index, text);
    // The first tab becomes current without asking the filter; inserting at or before the current
    // tab shifts the index so the same tab stays current.
    if (m_current < 0) {
        m_current = 0;
        emit currentChanged(0);
    } else if (index <= m_current) {
        ++m_current;
    }
    update();
    return index;
}

void CCustomTabCtrl::SetItemText(int index, const QString& text)
{
    if (index >= 0 && index < m_items.size()) {
        m_items[index] = text;
        update();
    }
}

QString CCustomTabCtrl::ItemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : QString();
}

bool CCustomTabCtrl::SetCurrentIndex(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return false;
    }
    // Selecting the current tab again succeeds without asking the filter or emitting.
    if (index == m_current) {
        return true;
    }
    // The filter gets the old and new index and may refuse.
    if (m_filter && !m_filter(m_current, index)) {
        return false;
    }
    m_current = index;
    update();
    emit currentChanged(index);
    return true;
}

int CCustomTabCtrl::TabHeight() const
{
    return fontMetrics().height() + 7;
}

QRect CCustomTabCtrl::ItemRect(int index) const
{
    int left = kFirstTabLeft;
    for (int i = 0; i < m_items.size(); ++i) {
        // Tabs sit side by side, each its text's advance plus kTextRoom; an index outside the
        // items gives an empty rect.
        const int width = fontMetrics().horizontalAdvance(m_items[i]) + kTextRoom;
        if (i == index) {
            return QRect(left, kTabsTop, width, TabHeight());
        }
        left += width;
    }
    return QRect();
}

QRect CCustomTabCtrl::DisplayRect() const
{
    const int top = kTabsTop + TabHeight();
    // Two pixels inside the pane. SizeForDisplay is its inverse: for a 300 by 200 display and
    // 20-pixel tabs it gives 304 by 226, and DisplayRect then starts at 24 with a height of 200.
    return QRect(2, top + 2, width() - 4, height() - top - 4);
}

QSize CCustomTabCtrl::SizeForDisplay(const QSize& display) const
{
    return QSize(display.width() + 4, display.height() + kTabsTop + TabHeight() + 4);
}

QSize CCustomTabCtrl::sizeHint() const
{
    return QSize(200, kTabsTop + TabHeight() + 100);
}

void CCustomTabCtrl::PaintTab(QPainter& painter, const QRect& rect, int index, bool selected) const
{
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    // Outer left and top in highlight, inner in light; right edge in dark shadow and shadow.
    painter.setPen(Skin::Colour(SkinColour::BorderHighlight));
    painter.drawLine(l, b, l, t + 2);
    painter.drawLine(l, t + 2, l + 2, t);
    painter.drawLine(l + 2, t, r - 2, t);
    painter.setPen(Skin::Colour(SkinColour::BorderLight));
    painter.drawLine(l + 1, b, l + 1, t + 2);
    painter.drawLine(l + 2, t + 1, r - 2, t + 1);
    painter.setPen(Skin::Colour(SkinColour::BorderDarkShadow));
    painter.drawLine(r - 1, t + 1, r, t + 2);
    painter.drawLine(r, t + 2, r, b);
    painter.setPen(Skin::Colour(SkinColour::BorderShadow));
    painter.drawLine(r - 1, t + 2, r - 1, b);

    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // The selected tab's text sits one pixel lower.
    const int textTop = t + 3 + (selected ? 1 : 0);
    painter.drawText(QRect(l + 3, textTop, rect.width() - 3, fontMetrics().height()),
                     Qt::AlignLeft | Qt::AlignTop, m_items[index]);
}

void CCustomTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SkinBackground& background = m_background;
    if (background.IsNull()) {
        // Reported once per control: a message box from every repaint would never end. And
        // after painting, not during it: a modal box inside a paint event repaints the
        // windows below it while this painter is still open.
        if (!m_missingReported) {
            m_missingReported = true;
            QTimer::singleShot(0, this, [this] {
                SkinMessage message;
                message.text = QStringLiteral("Unable to load back_all.qls");
                message.caption = SkinCaption::AppName;
                (m_reporter != nullptr ? *m_reporter : SkinReporter::Current()).Report(message);
            });
        }
    } else {
        background.Paint(painter, rect());
    }

    // The display area's raised frame.
    const int paneTop = kTabsTop + TabHeight();
    SkinBackground::PaintFrame(painter, QRect(0, paneTop, width(), height() - paneTop));

    // Unselected tabs are drawn right to left and two pixels taller, reaching the pane's frame;
    // the selected one comes last so it overlaps its neighbours.
    for (int i = static_cast<int>(m_items.size()) - 1; i >= 0; --i) {
        if (i != m_current) {
            PaintTab(painter, ItemRect(i).adjusted(0, 0, 0, 2), i, false);
        }
    }
    if (m_current >= 0) {
        // The selected tab stands higher and wider and opens into the display area.
        const QRect selected = ItemRect(m_current).adjusted(-2, -2, 2, 1);
        if (!background.IsNull()) {
            painter.save();
            // Repainting the background inside the selected tab covers the pane's top frame line
            // below it.
            painter.setClipRect(selected.adjusted(2, 2, -1, 1));
            background.Paint(painter, rect());
            painter.restore();
        }
        PaintTab(painter, selected, m_current, true);
    }
    if (hasFocus() && m_current >= 0) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(ItemRect(m_current).adjusted(2, 1, -3, -3));
    }
}

void CCustomTabCtrl::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_items.size(); ++i) {
        // The selected tab's hit area matches its larger drawn shape above and to the sides.
        const QRect r = i == m_current ? ItemRect(i).adjusted(-2, -2, 2, 0) : ItemRect(i);
        if (r.contains(event->position().toPoint())) {
            SetCurrentIndex(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void CCustomTabCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left) {
        // No wrapping: past either end the index is out of range and SetCurrentIndex refuses it.
        SetCurrentIndex(m_current - 1);
    } else if (event->key() == Qt::Key_Right) {
        SetCurrentIndex(m_current + 1);
    } else {
        QWidget::keyPressEvent(event);
    }
}
