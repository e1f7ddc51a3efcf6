/*
 * Binds each button id to one CalculatorEngine call through Bind, which calls ShowEngine
 * afterwards so the display and history follow the engine after every press. Keys reach the same
 * ids through accelerators, F1 opens help, and picking a history row moves the engine's selection.
 * Copy puts the selected history line on the clipboard.
 */
#include "toolwindows/CQuillaDlgExtCalculator.h"

#include "modulekit/ShellServices.h"
#include "platform/AppIdentity.h"
#include "platform/Attention.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>

CQuillaDlgExtCalculator::CQuillaDlgExtCalculator(QWidget* parent)
    : CCustomDialog(kTemplate, SkinBackground::kBackAll, parent)
{
    EmbedIn(parent);
    // The engine calls this when it must signal a problem, for example "=" with no operation
    // pending.
    m_engine.SetBeep([] { quilla::platform::Attention::Beep(); });
    using E = CalculatorEngine;
    for (int d = 0; d <= 9; ++d) {
        Bind(kIdDigit0 + d, [this, d] { m_engine.Digit(d); });
    }
    const std::pair<int, E::Operation> twoOperand[] = {{kIdAdd, E::kAdd},
                                                       {kIdSubtract, E::kSubtract},
                                                       {kIdDivide, E::kDivide},
                                                       {kIdMultiply, E::kMultiply}};
    for (const auto& [id, op] : twoOperand) {
        // `op = op` copies the structured binding into the lambda, because a structured binding
        // cannot be captured by name before C++20.
        Bind(id, [this, op = op] { m_engine.TwoOperand(op); });
    }
    const std::pair<int, E::Operation> oneOperand[] = {{kIdSquare, E::kSquare},
                                                       {kIdSquareRoot, E::kSquareRoot},
                                                       {kIdReciprocal, E::kReciprocal},
                                                       {kIdMinutesToHours, E::kMinutesToHours},
                                                       {kIdHoursToMinutes, E::kHoursToMinutes},
                                                       {kIdKmToMiles, E::kKmToMiles},
                                                       {kIdMilesToKm, E::kMilesToKm}};
    for (const auto& [id, op] : oneOperand) {
        Bind(id, [this, op = op] { m_engine.OneOperand(op); });
    }
    Bind(kIdPercent, [this] { m_engine.Percent(); });
    Bind(kIdPoint, [this] { m_engine.Point(); });
    Bind(kIdEquals, [this] { m_engine.Equals(); });
    Bind(kIdNegate, [this] { m_engine.Negate(); });
    Bind(kIdClearEntry, [this] { m_engine.ClearEntry(); });
    Bind(kIdClear, [this] { m_engine.Clear(); });
    // Copy uses OnCommand rather than Bind because it changes nothing the window shows.
    OnCommand(kIdCopy, [this] { OnCopy(); });

    // The keyboard, while the calculator has the focus.
    for (int d = 0; d <= 9; ++d) {
        AddAccelerator(QKeySequence(Qt::Key_0 + d), kIdDigit0 + d);
    }
    AddAccelerator(QKeySequence(Qt::Key_Plus), kIdAdd);
    AddAccelerator(QKeySequence(Qt::Key_Minus), kIdSubtract);
    AddAccelerator(QKeySequence(Qt::Key_Slash), kIdDivide);
    AddAccelerator(QKeySequence(Qt::Key_Asterisk), kIdMultiply);
    AddAccelerator(QKeySequence(Qt::Key_Percent), kIdPercent);
    // Both comma and period type the decimal point.
    AddAccelerator(QKeySequence(Qt::Key_Comma), kIdPoint);
    AddAccelerator(QKeySequence(Qt::Key_Period), kIdPoint);
    AddAccelerator(QKeySequence(Qt::Key_Escape), kIdClear);
    AddAccelerator(QKeySequence(Qt::Key_Return), kIdEquals);
    AddAccelerator(QKeySequence(Qt::Key_Enter), kIdEquals);
    // 9001 is a command id of its own for F1, outside the button ids 2 to 29.
    AddAccelerator(QKeySequence(Qt::Key_F1), 9001);
    OnCommand(9001, [] { ShellServices::ShowHelp(QStringLiteral("HIDD_ROOT_DIALOG.htm")); });

    // A row picked by mouse or keyboard becomes the engine's selection, which Copy then uses.
    connect(History(), &QListWidget::currentRowChanged, this,
            [this](int row) { m_engine.Select(row); });
    ShowEngine();
}

QLineEdit* CQuillaDlgExtCalculator::Display() const
{
    return Control<QLineEdit>(kDisplayId);
}

QListWidget* CQuillaDlgExtCalculator::History() const
{
    return Control<QListWidget>(kHistoryId);
}

void CQuillaDlgExtCalculator::Bind(int id, std::function<void()> action)
{
    OnCommand(id, [this, action = std::move(action)] {
        action();
        ShowEngine();
    });
}

void CQuillaDlgExtCalculator::ShowEngine()
{
    Display()->setText(m_engine.Display());
    QListWidget* history = History();
    // The blocker keeps clear, addItems and setCurrentRow from emitting currentRowChanged, which
    // would otherwise send rows from the half-built list back into the engine.
    const QSignalBlocker quiet(history);
    history->clear();
    history->addItems(m_engine.History());
    history->setCurrentRow(m_engine.Selected());
}

void CQuillaDlgExtCalculator::OnCopy()
{
    const int line = m_engine.Selected();
    // Selected is -1 after Clear, and is also checked against the history's length before at() is
    // used.
    if (line < 0 || line >= m_engine.History().size()) {
        quilla::platform::MessageBox::Inform(
            this, QStringLiteral("You must have a line selected to copy it!"),
            quilla::platform::AppIdentity::AppTitle());
        return;
    }
    QApplication::clipboard()->setText(m_engine.History().at(line));
}
