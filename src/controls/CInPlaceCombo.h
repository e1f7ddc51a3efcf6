#pragma once

// The drop-down list a report list opens over a choice cell, already dropped down. Each
// choice is told to the list at once (the box stays); when the box loses the focus it tells
// the choice once more and goes away. Any key first drops the list down; Escape cancels and
// Enter gives the focus back to the list.

#include <QComboBox>

class CInPlaceCombo : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kVisibleChoices = 9;

    CInPlaceCombo(QWidget* parent, const QStringList& labels, int choice);

    // Ends the edit now with the current choice (none when cancelled). Once only.
    void Finish();

signals:
    // A choice was made; the box stays open.
    void chosen(bool hasText, const QString& text, int value);
    // The edit ended: with the chosen label and its index, or without (cancelled).
    void finished(bool hasText, const QString& text, int value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReturnFocus();

    bool m_cancelled = false;
    bool m_finished = false;
};
