#pragma once

// The edit box a report list opens over a free-text cell. Enter keeps the text and gives the
// focus back to the list, Escape cancels; the edit ends when the box loses the focus, and the
// box then goes away. Number boxes admit digits, "-", "." and the decimal separator of the
// user's locale (typed as "."); other characters are refused with a hint beside the box. A
// number box that ends holding a text its field cannot store ("64.5" in a whole-number field,
// "1.2.3") keeps the cell's old value and says so, rather than storing part of the number.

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
    // Whether a finished text is a number the filter's field can store (blank: yes, it is 0).
    static bool Storable(Filter filter, const QString& text);
    // Ends the edit now (keeping the text unless Escape cancelled it). Once only.
    void Finish();

signals:
    // The edit ended: with the box's text, or without one (hasText false) when cancelled.
    void finished(bool hasText, const QString& text, int value);
    // A character or the finished text was refused; the hint is shown beside the box.
    void refused(const QString& hint);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void InsertFiltered(const QString& text);
    // The locale's decimal separator as ".", which is how the fields store it.
    static QString Normalised(const QString& text);
    void Refuse(const QString& hint);

    Filter m_filter;
    bool m_cancelled = false;
    bool m_finished = false;
};
