#pragma once

// A tab control drawn by the program over the skin's "back_all" picture: raised tabs in the
// skin's border colours, the selected one larger, and a framed display area below them in
// which a property sheet puts its pages.

#include "controls/SkinBackground.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class SkinReporter;

class CCustomTabCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit CCustomTabCtrl(QWidget* parent = nullptr, SkinReporter* reporter = nullptr);

    int InsertItem(int index, const QString& text);
    void SetItemText(int index, const QString& text);
    QString ItemText(int index) const;
    int ItemCount() const { return m_items.size(); }

    int CurrentIndex() const { return m_current; }
    // Selects a tab, asking the change filter first; false when refused or out of range.
    bool SetCurrentIndex(int index);
    // Asked before the selection changes (from, to); false keeps the current tab.
    void SetChangeFilter(std::function<bool(int, int)> filter) { m_filter = std::move(filter); }

    // A tab's rectangle while it is not selected.
    QRect ItemRect(int index) const;
    // The area below the tabs, inside the frame, for the pages.
    QRect DisplayRect() const;
    int TabHeight() const;
    // The control's size that gives a display area of the given size.
    QSize SizeForDisplay(const QSize& display) const;

    QSize sizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintTab(QPainter& painter, const QRect& rect, int index, bool selected) const;

    SkinBackground m_background;
    QStringList m_items;
    int m_current = -1;
    std::function<bool(int, int)> m_filter;
    SkinReporter* m_reporter;
    bool m_missingReported = false;
};
