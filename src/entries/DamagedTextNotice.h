#pragma once

// A strip over an entry's text saying that what is shown is not all that was stored: "This
// entry's text is damaged", what is wrong in quillactl check's words, and that only what can
// still be read is shown. While it shows, the text control yields it the top of its place, so
// no line of the text hides under it. The viewer and the editor each keep one over their text.

#include <QLabel>
#include <QRect>

class DamagedTextNotice : public QLabel
{
    Q_OBJECT
public:
    static constexpr const char* kHeading = "This entry's text is damaged";

    // Placed over `text`, in the same parent; hidden at first.
    explicit DamagedTextNotice(QWidget* text, bool editing);

    // For one of the entry's texts as stored (`which`: 0 the main text, 1..5 the diary types):
    // when it is damaged, shows the notice and gives what can still be read of it; otherwise
    // withdraws the notice and gives the text as it is.
    QString Review(const QString& stored, int which);
    void Withdraw();
    bool Showing() const { return m_showing; }

private:
    QWidget* m_text;
    QRect m_place;         // the text control's own place
    QString m_description; // and its own accessible description
    bool m_editing;
    bool m_showing = false;
};
