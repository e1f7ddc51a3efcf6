#pragma once

// The edit box a report list opens over a free-text cell. Enter keeps the text and gives the
// focus back to the list, Escape cancels; the edit ends when the box loses the focus, and the
// box then goes away. Integer-only boxes admit digits and "-", decimal-only boxes digits,
// "-" and "."; typed or pasted characters outside the set are refused.

#include <QLineEdit>

class CInPlaceEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Filter { None, IntegerOnly, DecimalOnly };

    CInPlaceEdit(QWidget* parent, const QString& text, Filter filter);

    Filter CharacterFilter() const { return m_filter; }
    // Whether the filter lets the character through.
    static bool Admits(Filter filter, QChar c);
    // Ends the edit now (keeping the text unless Escape cancelled it). Once only.
    void Finish();

signals:
    // The edit ended: with the box's text, or without one (hasText false) when cancelled.
    void finished(bool hasText, const QString& text, int value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void InsertFiltered(const QString& text);

    Filter m_filter;
    bool m_cancelled = false;
    bool m_finished = false;
};
