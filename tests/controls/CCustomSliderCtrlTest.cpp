/*
 * Tests that the custom slider turns moves made with Shift held, by keyboard or by mouse drag,
 * into range selections anchored where Shift was first held. Each range is reported twice: as a
 * rangeSelected signal carrying low end, high end and control id, and as a SliderRangeEvent posted
 * to the parent. Values and selections set by the program report nothing. The fixture builds a
 * slider ranged 0 to 6 at value 2 with id 2618, inside a Parent that records posted events. Key
 * sends one key click with or without Shift.
 */
#include "controls/CCustomSliderCtrl.h"

#include "controls/ControlId.h"
#include "messages/SliderRangeEvent.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Keeps the range notifications posted to it.
class Parent : public QWidget
{
public:
    // Records the two parameters of each range event and consumes the event. All other events go
    // to QWidget, so showing and painting still work.
    bool event(QEvent* event) override
    {
        if (event->type() == SliderRangeEvent::Type()) {
            const auto* range = static_cast<SliderRangeEvent*>(event);
            received.push_back({range->WParam(), range->LParam()});
            return true;
        }
        return QWidget::event(event);
    }
    // Holds (WParam, LParam) pairs in arrival order. It fills only once the posted events have
    // been processed.
    std::vector<std::pair<int, int>> received;
};

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slider = new CCustomSliderCtrl(&parent);
        // With range 0..6 and page step 1, each arrow press moves one step, so the expected ends
        // are 2 plus or minus the number of presses.
        slider->setRange(0, 6);
        slider->setPageStep(1);
        slider->resize(200, 24);
        // This id travels as the third signal argument and as LParam of the posted event.
        ControlId::Set(slider, 2618);
        slider->setValue(2);
        parent.show();
    }

    void Key(Qt::Key key, bool shift)
    {
        QTest::keyClick(slider, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    }

    // The slider is a child of parent, so destroying parent deletes it and the raw pointer needs
    // no cleanup.
    Parent parent;
    CCustomSliderCtrl* slider = nullptr;
};

} // namespace

TEST_F(SliderTest, MovingWithShiftSelectsFromWhereShiftWasFirstHeld)
{
    QSignalSpy ranges(slider, &CCustomSliderCtrl::rangeSelected);
    Key(Qt::Key_Right, true);
    Key(Qt::Key_Right, true);

    // From the anchor 2, the first press reaches 3, giving (2, 3), and the second reaches 4,
    // giving (2, 4).
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0], (QList<QVariant>{2, 3, 2618}));
    EXPECT_EQ(ranges[1], (QList<QVariant>{2, 4, 2618}));
    EXPECT_EQ(slider->SelectionStart(), 2);
    EXPECT_EQ(slider->SelectionEnd(), 4);

    // Back across the anchor: the smaller end always comes first.
    Key(Qt::Key_Left, true);
    Key(Qt::Key_Left, true);
    Key(Qt::Key_Left, true);
    // Three presses go 4, 3, 2, 1, and 1 lies below the anchor 2, so the last range is (1, 2).
    EXPECT_EQ(ranges.last(), (QList<QVariant>{1, 2, 2618}));

    // The range events are posted, so they arrive only once the event loop runs: five Shift
    // presses give five events.
    QCoreApplication::processEvents();
    ASSERT_EQ(parent.received.size(), 5u);
    // WParam packs the low end into the low byte and the high end shifted by 8: for (2, 4) that is
    // 2 | 1024 = 1026.
    EXPECT_EQ(parent.received[1].first, 2 | (4 << 8));
    EXPECT_EQ(parent.received[1].second, 2618);
}

TEST_F(SliderTest, MovingWithoutShiftClearsTheSelectionAndForgetsTheAnchor)
{
    Key(Qt::Key_Right, true);
    // The spies start after the first Shift move, so they count only what the plain move causes.
    QSignalSpy cleared(slider, &CCustomSliderCtrl::selectionCleared);
    QSignalSpy ranges(slider, &CCustomSliderCtrl::rangeSelected);

    Key(Qt::Key_Right, false);
    EXPECT_FALSE(slider->HasSelection());
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_TRUE(ranges.isEmpty());

    // A new anchor where Shift is held again.
    Key(Qt::Key_Right, true);
    ASSERT_EQ(ranges.size(), 1);
    // The plain move took the value from 3 to 4 and dropped the anchor, so the new anchor is 4 and
    // Shift+Right gives (4, 5).
    EXPECT_EQ(ranges[0], (QList<QVariant>{4, 5, 2618}));
}

TEST_F(SliderTest, ValuesAndRangesSetByTheProgramTellNobody)
{
    QSignalSpy ranges(slider, &CCustomSliderCtrl::rangeSelected);
    QSignalSpy cleared(slider, &CCustomSliderCtrl::selectionCleared);
    // The ends are given high first, and the slider stores them in order as start 1 and end 5.
    slider->SetSelection(5, 1);
    slider->setValue(6);
    EXPECT_EQ(slider->SelectionStart(), 1);
    EXPECT_EQ(slider->SelectionEnd(), 5);
    EXPECT_TRUE(ranges.isEmpty());
    EXPECT_TRUE(cleared.isEmpty());
    QCoreApplication::processEvents();
    // Even after the queue is processed, no range event was posted.
    EXPECT_TRUE(parent.received.empty());
}

TEST_F(SliderTest, DraggingWithShiftSelectsToo)
{
    QSignalSpy ranges(slider, &CCustomSliderCtrl::rangeSelected);
    // Starting from 0, a drag to the far right should cover the whole range.
    slider->setValue(0);
    const QPoint start(6, 12);
    QTest::mousePress(slider, Qt::LeftButton, Qt::ShiftModifier, start);
    // The move event is built by hand so it carries both the held left button and the Shift
    // modifier.
    QMouseEvent move(QEvent::MouseMove, QPointF(190, 12), slider->mapToGlobal(QPointF(190, 12)),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(slider, &move);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(190, 12));

    ASSERT_FALSE(ranges.isEmpty());
    // x = 190 on a 200-pixel slider is expected to land on the maximum, so the last range is (0,
    // 6).
    EXPECT_EQ(ranges.last(), (QList<QVariant>{0, 6, 2618}));
}
